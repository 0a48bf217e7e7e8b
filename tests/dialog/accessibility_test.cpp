// The main dialog as assistive technology sees it, read through Qt's accessibility interface:
// the name of every control, the drawing area as a described picture that changes nothing of
// what the dialog shows or does, and the application id that desktops match the window by.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "platform/texts/string_table.h"
#include "platform/window/qt/application.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"
#include "tests/res/original_texts.h"
#include "tests/texts/scoped_user_languages.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"

namespace {

class FeederAccessibilityTest : public ::testing::Test {
 protected:
  // As when a screen reader listens: Qt then also builds interfaces for its change events.
  void SetUp() override { QAccessible::setActive(true); }

  INT_PTR Run(const std::function<void(CFeederDlg&)>& script) {
    CFeederDlg dlg(state);
    app.m_pMainWnd = &dlg;
    return RunModal(dlg, [&script](CDialog& d) { script(static_cast<CFeederDlg&>(d)); });
  }

  // The controls in template order with their ids; the two static texts share id -1, so they
  // are told apart by their place, not looked up by id.
  static std::vector<std::pair<int, QWidget*>> Controls(CWnd& dlg) {
    std::vector<std::pair<int, QWidget*>> controls;
    for (QWidget* w : WindowWidget(dlg)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (const int id = ControlIdOf(dlg, w); id != 0) {
        controls.emplace_back(id, w);
      }
    }
    return controls;
  }

  static std::string Text(QAccessibleInterface* iface, QAccessible::Text kind) {
    return iface != nullptr ? iface->text(kind).toStdString() : std::string("<no interface>");
  }

  // The program's own language, whatever the environment's.
  const ScopedUserLanguages russian_{{"ru"}};
  FeederState state;
  CFeederApp app{state};
};

TEST_F(FeederAccessibilityTest, EveryControlHasANameAndTheCaptionsAreUnchanged) {
  struct Row {
    int id;
    QAccessible::Role role;
    const char* caption;
    const char* name;
  };
  using original::kAnimationText;
  using original::kPhaseText;
  const Row rows[] = {
      {IDCANCEL, QAccessible::Button, "Exit", "Exit"},
      {IDC_APPLY, QAccessible::Button, "Применить", "Применить"},
      {IDC_SHOW_U, QAccessible::CheckBox, "U", "U"},
      {IDC_SHOW_UR, QAccessible::CheckBox, "Ur - отраж.", "Ur - отраж."},
      {IDC_SHOW_UF, QAccessible::CheckBox, "Uf - падающ.", "Uf - падающ."},
      {IDC_SHOW_US, QAccessible::CheckBox, "Us - стоячая", "Us - стоячая"},
      {IDC_SHOW_UB, QAccessible::CheckBox, "Ub - бегущая", "Ub - бегущая"},
      {IDC_DIRECTION, QAccessible::CheckBox, "Направл.вращ", "Направл.вращ"},
      // The edit fields: named after what labels them on screen.
      {IDC_EDIT_UF, QAccessible::EditableText, "", "Амплитуда Uf - падающ."},
      {IDC_EDIT_UR, QAccessible::EditableText, "", "Амплитуда Ur - отраж."},
      {IDC_EDIT_PHASE, QAccessible::EditableText, "", kPhaseText},
      {IDC_PAUSE, QAccessible::CheckBox, "Пауза", "Пауза"},
      {IDC_STATIC, QAccessible::StaticText, kPhaseText, kPhaseText},
      {IDC_STEP, QAccessible::Button, "Шаг", "Шаг"},
      {IDC_STATIC, QAccessible::StaticText, kAnimationText, kAnimationText},
  };
  const auto items = kFeederDialogTemplate.items;
  ASSERT_EQ(items.size(), std::size(rows));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, rows[i].id) << i;
    const char* caption = items[i].caption != 0 ? LoadStringResource(items[i].caption) : "";
    EXPECT_STREQ(caption, rows[i].caption) << i;
  }

  Run([&](CFeederDlg& d) {
    const auto controls = Controls(d);
    ASSERT_EQ(controls.size(), std::size(rows));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WindowWidget(d));
    ASSERT_NE(window, nullptr);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const Row& row = rows[i];
      const auto [id, widget] = controls[i];
      ASSERT_EQ(id, row.id) << i;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
      ASSERT_NE(iface, nullptr) << row.name;
      EXPECT_EQ(iface->role(), row.role) << row.name;
      EXPECT_EQ(Text(iface, QAccessible::Name), row.name) << i;
      EXPECT_EQ(iface->parent(), window) << row.name;
      EXPECT_FALSE(iface->state().invisible) << row.name;

      // What is on screen is still the caption, character for character.
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_EQ(button->text().toStdString(), row.caption);
      } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        EXPECT_EQ(label->text().toStdString(), row.caption);
      } else {
        // An edit field says its value, the number it holds, besides its name.
        auto* edit = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr) << row.name;
        EXPECT_FALSE(edit->text().isEmpty()) << row.name;
        EXPECT_EQ(Text(iface, QAccessible::Value), edit->text().toStdString()) << row.name;
      }
    }
  });
}

TEST_F(FeederAccessibilityTest, TheDrawingAreaIsADescribedPictureInTheWindow) {
  Run([&](CFeederDlg& d) {
    QWidget* window = WindowWidget(d);
    QWidget* area = PaintedAreaWidget(d);
    ASSERT_NE(area, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    ASSERT_NE(iface, nullptr);

    // A picture, not a filler that screen readers pass over; reachable from the window.
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    QAccessibleInterface* windowIface = QAccessible::queryAccessibleInterface(window);
    EXPECT_EQ(iface->parent(), windowIface);
    EXPECT_GE(windowIface->indexOfChild(iface), 0);
    EXPECT_FALSE(iface->state().invisible);
    EXPECT_FALSE(iface->state().focusable);
    EXPECT_EQ(iface->rect(), QRect(window->mapToGlobal(QPoint(0, 0)), QSize(600, 400)));

    // Named and described in the program's language, with every wave and the sweep.
    EXPECT_EQ(Text(iface, QAccessible::Name), "Векторная диаграмма и развертка во времени");
    const QString description = iface->text(QAccessible::Description);
    for (const char* word : {"Uf", "Ur", "U", "Us", "Ub", "векторная диаграмма", "развертка"}) {
      const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(word)),
                                     QRegularExpression::UseUnicodePropertiesOption);
      EXPECT_TRUE(description.contains(whole)) << word << " in " << description.toStdString();
    }
  });
}

// The stand-in must leave the dialog as it was: the drawing shows through it, a click on the
// drawing moves no focus and, with the animation paused, nothing done to the area or asked of
// it runs a frame.
TEST_F(FeederAccessibilityTest, TheDrawingAreaChangesNothingSeenOrDone) {
  Run([&](CFeederDlg& d) {
    QWidget* window = WindowWidget(d);
    d.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
    // No frame a tick before the pause asked for is still to come.
    ASSERT_TRUE(RepaintAndWait(d, [this] { return state.history.frameCounter; }));

    // Rendering the window runs one frame and draws it; the drawing area shows exactly the
    // frame's pixels, not a background of the stand-in, and the frame drew there.
    const QImage shown =
        window->grab(QRect(0, 0, 600, 400)).toImage().convertToFormat(QImage::Format_RGB32);
    const Bitmap* frame = d.GetBackBuffer();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(shown.size(), QSize(600, 400));
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 600; ++x) {
        const COLORREF c = frame->Colour(x, y);
        differing += shown.pixel(x, y) != qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0);
    int axis = 0;  // the white zero line of the diagram and the sweep, under the phasors
    for (int x = 0; x < 600; ++x) {
      axis += shown.pixel(x, 200) == qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(axis, 400);

    const std::uint32_t frames = state.history.frameCounter;
    QWidget* focus = FocusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(window->childAt(300, 200), nullptr);  // the mouse goes to the dialog itself
    QTest::mouseMove(window, QPoint(300, 200));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(window, QPoint(10, 10));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(PaintedAreaWidget(d));
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
    EXPECT_FALSE(iface->rect().isEmpty());
    Pump(150);
    EXPECT_EQ(FocusWidget(), focus);
    EXPECT_EQ(state.history.frameCounter, frames);
  });
}

// A rectangle reaching out of the client area, even to the ends of the integers, is clipped to
// it; one wholly outside gives no area.
TEST_F(FeederAccessibilityTest, APaintedAreaIsClippedToTheClientArea) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    RECT rect;
    BOOL result;
    QRect geometry;  // of the stand-in afterwards
  };
  const Case cases[] = {
      {{-20, -30, 100, 50}, TRUE, QRect(0, 0, 100, 50)},
      {{kMin, kMin, kMax, kMax}, TRUE, QRect(0, 0, 626, 556)},
      {{600, 500, 5000, 5000}, TRUE, QRect(600, 500, 26, 56)},
      {{700, 0, 800, 100}, FALSE, QRect(600, 500, 26, 56)},
      {{50, 50, 10, 10}, FALSE, QRect(600, 500, 26, 56)},
  };
  Run([&](CFeederDlg& d) {
    for (const Case& c : cases) {
      EXPECT_EQ(d.SetPaintedAreaAccessibleText(c.rect, "a", "b"), c.result) << c.rect.left;
      EXPECT_EQ(PaintedAreaWidget(d)->geometry(), c.geometry) << c.rect.left;
    }
  });
}

// Desktops match the window to its menu entry by the application id; it must be the name the
// desktop entry is installed under.
TEST_F(FeederAccessibilityTest, StartUpGivesTheToolkitTheDesktopEntryId) {
  const QString previous = QGuiApplication::desktopFileName();
  InitApplicationIdentity(app);
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "io.github.feedermodel.Feeder");
  EXPECT_TRUE(QFile::exists(QStringLiteral(FEEDER_SOURCE_DIR "/data/%1.desktop")
                                .arg(QString::fromUtf8(app.GetDesktopEntryId()))));
  QGuiApplication::setDesktopFileName(previous);

  // A program without a desktop entry leaves the toolkit's id alone.
  CWinApp plain("plain");
  InitApplicationIdentity(plain);
  EXPECT_EQ(QGuiApplication::desktopFileName(), previous);
}

}  // namespace
