// The desktop back end under a small dialog of its own: the real window and widgets, what Qt's
// input does to the dialog's rules, Qt timers, the back buffer on the screen, the help
// document, viewer and failure box. The rules themselves are tested against the core
// (dialog_window_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/dialog_template.h"
#include "platform/window/help_viewer.h"
#include "platform/window/qt/application.h"
#include "platform/window/winapp.h"
#include "platform/window/window_backend.h"
#include "platform/window/wnd.h"
#include "res/resource.h"
#include "tests/window/installed_help.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/probe_dialog.h"
#include "tests/window/qt_widgets.h"

namespace {

using namespace probe;

struct Log {
  int paints = 0;
  int ddxLoad = 0;
  int ddxSave = 0;
  int pressClicks = 0;
  std::vector<UINT_PTR> timers;
  std::vector<std::string> events;
  COLORREF probeAtPaintStart = 0;
};

class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(kTemplateId) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    log.events.push_back("init");
    if (onInit) {
      onInit(*this);
    }
    return TRUE;
  }

  Log log;
  std::function<void(TestDialog&)> onInit;
  COLORREF paintColour = RGB(10, 20, 30);
  bool checkerboard = false;  // a one-pixel checkerboard instead of one colour
  bool sparse = false;        // a few short lines that move with each paint, nothing else
  int probeX = 20;
  int probeY = 20;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    ++(dx->m_bSaveAndValidate ? log.ddxSave : log.ddxLoad);
    log.events.push_back(dx->m_bSaveAndValidate ? "save" : "load");
  }

  // Paints every pixel of the client area; the layer's clip decides what really changes.
  void OnPaint() {
    ++log.paints;
    log.probeAtPaintStart = GetBackBuffer()->Colour(probeX, probeY);
    CPaintDC dc(this);
    CDC* context = dc.BeginPaint();
    if (context == nullptr) {
      return;
    }
    if (sparse) {
      CPen pen;
      dc.CreatePen(pen, PS_SOLID, 2, RGB(200, 0, 0));
      context->SelectObject(&pen);
      const int shift = 7 * log.paints % 200;
      context->MoveTo(20 + shift, 30);
      context->LineTo(40 + shift, 200);
      context->MoveTo(10, 10);
      context->LineTo(290, 12);  // the same in every paint
      dc.DeleteObject(pen);
      dc.EndPaint();
      return;
    }
    if (checkerboard) {
      for (int y = kClient.top; y < kClient.bottom; ++y) {
        for (int x = kClient.left; x < kClient.right; ++x) {
          context->SetPixel(x, y, (x + y) % 2 != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
      }
      dc.EndPaint();
      return;
    }
    FillClient(dc, *context, paintColour);
    dc.EndPaint();
  }
  void OnTimer(UINT_PTR id) { log.timers.push_back(id); }
  void OnPress() {
    ++log.pressClicks;
    log.events.push_back("base press");
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_BN_CLICKED(kPressId, &TestDialog::OnPress)
END_MESSAGE_MAP()

// Waits until the test dialog has run n paints in all.
bool PaintsReach(const TestDialog& t, int n) {
  return WaitFor([&t, n] { return t.log.paints >= n; });
}
// A paint of the whole client area, waited for (RepaintAndWait).
bool Repainted(TestDialog& t) {
  return RepaintAndWait(t, [&t] { return static_cast<std::uint64_t>(t.log.paints); });
}

class TestApp : public CWinApp {
 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

class WindowLayerTest : public ProbeTest {
 protected:
  static QWidget* Item(CWnd& dlg, int id) { return ControlWidget(dlg, id); }
  static void Key(CWnd& dlg, int id, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = id == 0 ? WindowWidget(dlg) : Item(dlg, id);
    target->setFocus();
    QTest::keyClick(target, key, mods);
  }

  TestApp app;
};

TEST_F(WindowLayerTest, ModalRunCreatesInitialisesCentresShowsAndDestroys) {
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  bool visibleDuringInit = true;
  dlg.onInit = [&](TestDialog& d) { visibleDuringInit = WindowWidget(d)->isVisible(); };
  bool scriptRan = false;
  const INT_PTR result = RunModal(dlg, [&](CDialog& d) {
    scriptRan = true;
    QWidget* window = WindowWidget(d);
    EXPECT_EQ(window->windowTitle().toStdString(), "Проба окна");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->size(), QSize(300, 244));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType hint :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
      EXPECT_FALSE(flags.testFlag(hint)) << hint;
    }
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(240, 240, 240));
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint(area.x() + (area.width() - frame.width()) / 2,
                                      area.y() + (area.height() - frame.height()) / 2));
    EXPECT_EQ(d.GetBackBuffer()->Bounds(), kClient);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    }
  });
  EXPECT_TRUE(scriptRan);
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_FALSE(visibleDuringInit);
  EXPECT_EQ(WindowWidget(dlg), nullptr);
}

// Qt's input, from every kind of widget, reaches the dialog's rules: the window manager's close
// request, Escape, Enter and Return (and keypad Enter), clicks, and Space, which the native
// push button and check box handle themselves.
TEST_F(WindowLayerTest, QtInputReachesTheDialogsClosingPaths) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"close request", [](CDialog& d) { WindowWidget(d)->close(); }, IDCANCEL},
      {"Escape in the edit field", [](CDialog& d) { Key(d, kEditId, Qt::Key_Escape); }, IDCANCEL},
      {"Escape on a check box", [](CDialog& d) { Key(d, kBoxId, Qt::Key_Escape); }, IDCANCEL},
      {"Escape on a push button", [](CDialog& d) { Key(d, kPressId, Qt::Key_Escape); }, IDCANCEL},
      {"Escape on the window", [](CDialog& d) { Key(d, 0, Qt::Key_Escape); }, IDCANCEL},
      {"click on Cancel", [](CDialog& d) { QTest::mouseClick(Item(d, IDCANCEL), Qt::LeftButton); },
       IDCANCEL},
      {"Space on Cancel", [](CDialog& d) { Key(d, IDCANCEL, Qt::Key_Space); }, IDCANCEL},
      {"Return on Cancel", [](CDialog& d) { Key(d, IDCANCEL, Qt::Key_Return); }, IDCANCEL},
      {"Return on Cancel, delivered to the window as the window system does",
       [](CDialog& d) {
         Item(d, IDCANCEL)->setFocus();
         QTest::keyClick(WindowWidget(d)->windowHandle(), Qt::Key_Return);
       },
       IDCANCEL},
      {"keypad Enter in the edit field",
       [](CDialog& d) { Key(d, kEditId, Qt::Key_Enter, Qt::KeypadModifier); }, IDOK},
      {"Return on a check box", [](CDialog& d) { Key(d, kBoxId, Qt::Key_Return); }, IDOK},
  };
  for (const Case& c : cases) {
    TestDialog dlg;
    EXPECT_EQ(RunModal(dlg, c.act), c.result) << c.name;
    EXPECT_EQ(dlg.log.ddxSave, c.result == IDOK ? 1 : 0) << c.name;
  }

  TestDialog dlg;
  const INT_PTR result = RunModal(dlg, [](CDialog& d) {
    Key(d, kPressId, Qt::Key_Return);
    Key(d, kPressId, Qt::Key_Enter);
    Key(d, kPressId, Qt::Key_Space);
    EXPECT_TRUE(d.IsModalLoopRunning());
    Key(d, kBoxId, Qt::Key_Space);
    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_CHECKED);
    QTest::mouseClick(Item(d, kBoxId), Qt::LeftButton);
    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_UNCHECKED);
  });
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_EQ(dlg.log.pressClicks, 3);
  EXPECT_EQ(dlg.log.ddxSave, 0);
}

// A dialog beside others that has ended stays on the screen until it is destroyed, greyed: no
// click, key or close request reaches it.
TEST_F(WindowLayerTest, AnEndedDialogBesideOthersIsHiddenAndTakesNoInput) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.Create());
  QWidget* window = WindowWidget(dlg);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isEnabled());
  dlg.EndDialog(IDOK);
  EXPECT_FALSE(window->isVisible());
  for (const int id : {kPressId, kBoxId, kEditId, IDCANCEL}) {
    EXPECT_FALSE(Item(dlg, id)->isEnabled()) << id;
  }
  QTest::mouseClick(Item(dlg, kPressId), Qt::LeftButton);
  QTest::mouseClick(Item(dlg, kBoxId), Qt::LeftButton);
  QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
  window->close();
  EXPECT_EQ(dlg.log.pressClicks, 0);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kBoxId), BST_UNCHECKED);
  EXPECT_FALSE(window->isVisible());
  dlg.DestroyWindow();
  EXPECT_EQ(WindowWidget(dlg), nullptr);
}

TEST_F(WindowLayerTest, TabAndShiftTabMoveTheFocusBetweenTheWidgets) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    std::vector<int> order{ControlIdOf(d, FocusWidget())};
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(FocusWidget(), Qt::Key_Tab);
      order.push_back(ControlIdOf(d, FocusWidget()));
    }
    EXPECT_EQ(order, (std::vector<int>{kPressId, kBoxId, kEditId, kBox2Id, IDCANCEL, kPressId}));
    QTest::keyClick(FocusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ControlIdOf(d, FocusWidget()), IDCANCEL);
    // As the window system delivers keys: to the window, which hands them to the focus.
    QTest::keyClick(WindowWidget(d)->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(ControlIdOf(d, FocusWidget()), kPressId);
    QTest::keyClick(WindowWidget(d)->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(ControlIdOf(d, FocusWidget()), kBoxId);
    // From the window itself, and with a focus that a click gave.
    WindowWidget(d)->setFocus();
    QTest::keyClick(WindowWidget(d), Qt::Key_Tab);
    EXPECT_EQ(ControlIdOf(d, FocusWidget()), kPressId);
    QTest::mouseClick(Item(d, kNoTabButtonId), Qt::LeftButton);
    EXPECT_EQ(FocusWidget(), Item(d, kNoTabButtonId));
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ControlIdOf(d, FocusWidget()), kBox2Id);
  });
}

TEST_F(WindowLayerTest, TimersDeliverEveryExpiryAndTheSameIdReplaces) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& log = static_cast<TestDialog&>(d).log;
    EXPECT_EQ(d.SetTimer(7, 5), 7u);
    EXPECT_EQ(d.SetTimer(8, 5), 8u);
    const auto count = [&log](UINT_PTR id) {
      return std::count(log.timers.begin(), log.timers.end(), id);
    };
    EXPECT_TRUE(WaitFor([&count] { return count(7) >= 5 && count(8) >= 5; }))
        << count(7) << " and " << count(8) << " expiries";
    // A new period for id 7: the old 5 ms timer is gone.
    d.SetTimer(7, 60000);
    const auto sevens = count(7);
    Pump(100);
    EXPECT_EQ(count(7), sevens);
  });
}

// Qt runs the paint the layer asks for, once however often it is asked before, and what it
// painted reaches the screen; the controls are not part of it.
TEST_F(WindowLayerTest, InvalidatedPartsArePaintedOnceAndReachTheScreen) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    ASSERT_TRUE(PaintsReach(t, 1));
    Pump(50);
    EXPECT_EQ(t.log.paints, 1);  // first show
    const Bitmap& image = *d.GetBackBuffer();
    EXPECT_EQ(image.Colour(299, 243), RGB(10, 20, 30));
    const QRect button = Item(d, kPressId)->geometry();
    EXPECT_EQ(image.Colour(button.center().x(), button.center().y()), kDialogBackground);

    const RECT rect{10, 10, 50, 40};
    t.paintColour = RGB(200, 0, 0);
    d.InvalidateRect(&rect, TRUE);
    d.InvalidateRect(&rect, TRUE);
    ASSERT_TRUE(PaintsReach(t, 2));
    Pump(50);
    EXPECT_EQ(t.log.paints, 2);
    EXPECT_EQ(t.log.probeAtPaintStart, kDialogBackground);  // erased before the handler ran
    t.paintColour = RGB(0, 200, 0);
    const RECT top{0, 0, 300, 5};
    d.InvalidateRect(&top, TRUE);
    ASSERT_TRUE(PaintsReach(t, 3));
    EXPECT_EQ(t.log.paints, 3);

    QWidget* window = WindowWidget(d);
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixelColor(20, 20), QColor(200, 0, 0));
    EXPECT_EQ(screen.pixelColor(5, 3), QColor(0, 200, 0));
    EXPECT_EQ(screen.pixelColor(100, 100), QColor(10, 20, 30));
  });
}

// Paints we ask for copy only the tiles that changed to the screen; the screen must still show
// the back buffer everywhere, also after a grab and where a control moved away from.
TEST_F(WindowLayerTest, TheScreenKeepsShowingTheBackBuffer) {
  TestDialog dlg;
  dlg.sparse = true;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    ASSERT_TRUE(PaintsReach(t, 1));
    QWidget* window = WindowWidget(d);
    const auto expectShowsBackBuffer = [&](const QImage& screen, const char* when) {
      ASSERT_FALSE(screen.isNull());
      QRegion controls;
      for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
          controls += child->geometry();
        }
      }
      const Bitmap& image = *d.GetBackBuffer();
      int wrong = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (!controls.contains(QPoint(x, y)) &&
              (screen.pixel(x, y) & 0xFFFFFFu) != (image.Pixel(x, y) & 0xFFFFFFu)) {
            ++wrong;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << when;
    };
    const auto expectScreenShowsBackBuffer = [&](const char* when) {
      expectShowsBackBuffer(window->screen()->grabWindow(window->winId()).toImage(), when);
    };
    for (int i = 0; i < 12; ++i) {
      ASSERT_TRUE(Repainted(t));
      expectScreenShowsBackBuffer("after a paint");
    }
    // A grab paints the window into another image; the next paint still reaches the screen.
    ASSERT_TRUE(Repainted(t));
    expectShowsBackBuffer(window->grab().toImage(), "in a grab");
    ASSERT_TRUE(Repainted(t));
    expectScreenShowsBackBuffer("after a grab");
    // A control moves off a part of the picture that this paint leaves as it was.
    QWidget* button = Item(d, kPressId);
    const QPoint home = button->pos();
    const int paints = t.log.paints;
    button->move(150, 100);
    ASSERT_TRUE(PaintsReach(t, paints + 1));  // where it was
    d.InvalidateRect(&kClient, TRUE);
    button->move(home);
    ASSERT_TRUE(PaintsReach(t, paints + 2));
    expectScreenShowsBackBuffer("after a control moved away");
  });
}

TEST_F(WindowLayerTest, AControlRepaintingItselfRunsNoPaint) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    ASSERT_TRUE(PaintsReach(t, 1));
    const int paints = t.log.paints;
    QTest::mouseMove(Item(d, kBoxId));  // hover
    QTest::mouseMove(Item(d, kPressId));
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);      // focus moves
    QTest::keyClick(Item(d, kBoxId), Qt::Key_Space);  // toggle
    Item(d, kEditId)->setFocus();
    QTest::keyClicks(Item(d, kEditId), "12.5");   // typing
    Pump(QApplication::cursorFlashTime() + 200);  // caret blinks
    QTest::mouseClick(Item(d, kPressId), Qt::LeftButton);
    Pump(50);
    EXPECT_EQ(t.log.paints, paints);
  });
}

// Texts and checks are the widgets' own: what the program sets shows in them, and what the user
// types or ticks comes back, however long.
TEST_F(WindowLayerTest, ControlTextsAndChecksAreTheWidgets) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    CString text;
    EXPECT_TRUE(d.SetDlgItemText(kEditId, "Фаза 0.14"));
    EXPECT_EQ(static_cast<QLineEdit*>(Item(d, kEditId))->text(), QStringLiteral("Фаза 0.14"));
    EXPECT_TRUE(d.SetDlgItemText(kPressId, "Нажать"));
    EXPECT_EQ(static_cast<QAbstractButton*>(Item(d, kPressId))->text(), QStringLiteral("Нажать"));
    EXPECT_EQ(d.GetDlgItemText(kLabelId, text), 5);  // the static text's caption
    EXPECT_EQ(text, "Label");

    // All of a text up to the field's 32767 characters comes back, also after typing at its
    // end; a longer one is cut there, and a full field takes no more.
    const std::string longText(32766, '7');
    d.SetDlgItemText(kEditId, longText.c_str());
    auto* edit = static_cast<QLineEdit*>(Item(d, kEditId));
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_8);
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32767);
    EXPECT_EQ(text, longText + "8");
    QTest::keyClick(edit, Qt::Key_9);
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32767);
    d.SetDlgItemText(kEditId, std::string(100000, '6').c_str());
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32767);
    // A character of two UTF-16 units that would end at 32768 is left out whole, set or pasted.
    const std::string pair = "\xF0\x9F\x98\x80";
    d.SetDlgItemText(kEditId, (std::string(32766, '5') + pair).c_str());
    EXPECT_EQ(edit->text().size(), 32766);
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32766);
    d.SetDlgItemText(kEditId, (std::string(32765, '5') + pair).c_str());
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32769);
    EXPECT_TRUE(text == std::string(32765, '5') + pair);
    d.SetDlgItemText(kEditId, std::string(32766, '4').c_str());
    edit->end(false);
    edit->insert(QString::fromStdString(pair));
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32766);
    EXPECT_TRUE(text == std::string(32766, '4'));

    EXPECT_TRUE(d.CheckDlgButton(kBoxId, BST_CHECKED));
    EXPECT_TRUE(static_cast<QCheckBox*>(Item(d, kBoxId))->isChecked());
    static_cast<QCheckBox*>(Item(d, kBox2Id))->setChecked(true);
    EXPECT_EQ(d.IsDlgButtonChecked(kBox2Id), BST_CHECKED);
  });
}

// A key press the keyboard repeats while the key is held.
void AutoRepeatPress(QWidget* target, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(target, &press);
}

TEST_F(WindowLayerTest, F1WithoutModifiersOpensTheHelpDocumentOfTheDialogsTopicOnce) {
  const InstalledHelp help{"ru", "en"};
  const ScopedUserLanguages english({"en-US"});
  app.m_pszHelpFilePath = help.HelpFile();
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  RunModal(dlg, [this](CDialog& d) {
    Key(d, kEditId, Qt::Key_F1, Qt::ShiftModifier);
    Key(d, kEditId, Qt::Key_F1, Qt::ControlModifier);
    Key(d, kEditId, Qt::Key_F1, Qt::AltModifier);
    Key(d, kEditId, Qt::Key_F1, Qt::MetaModifier);
    // Held down before it counts as pressed: the repeats alone open nothing.
    for (int i = 0; i < 20; ++i) {
      AutoRepeatPress(Item(d, kEditId), Qt::Key_F1);
    }
    EXPECT_TRUE(helpCalls.empty());
    Key(d, kEditId, Qt::Key_F1);
    // Pressed a hundred times and held: the viewer that just started is enough.
    for (int i = 0; i < 100; ++i) {
      Key(d, i % 2 == 0 ? kBoxId : kEditId, Qt::Key_F1);
      AutoRepeatPress(Item(d, kBoxId), Qt::Key_F1);
    }
  });
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].file, help.Page("en"));
  EXPECT_EQ(helpCalls[0].command, HELP_CONTEXT);
  EXPECT_EQ(helpCalls[0].data, 0x20000u + kTemplateId);

  // The application's own help file is named after the executable, beside it.
  TestApp plain;
  const std::string exe = QApplication::applicationFilePath().toStdString();
  EXPECT_EQ(plain.m_pszHelpFilePath, exe.substr(0, exe.rfind('/')) + "/window_tests.HLP");
  EXPECT_EQ(plain.m_pszAppName, "window_tests");

  // Without a main window there is nobody to ask (the same launcher set again has started
  // nothing, so a request would reach it).
  SetHelpLauncher(SetHelpLauncher(nullptr));
  app.m_pMainWnd = nullptr;
  TestDialog other;
  RunModal(other, [](CDialog& d) { Key(d, kEditId, Qt::Key_F1); });
  EXPECT_EQ(helpCalls.size(), 1u);
}

// The box a failed help request shows: its text, title and owner, read while it is up, and
// closed.
struct HelpFailureBox {
  std::string text;
  std::string detail;
  std::string title;
  QWidget* owner = nullptr;
  void CloseWhenShown() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text().toStdString();
      detail = box->informativeText().toStdString();
      title = box->windowTitle().toStdString();
      owner = box->parentWidget();
      box->accept();
    });
  }
};

TEST_F(WindowLayerTest, AMissingDocumentOrAViewerThatCannotStartIsReportedInAMessageBox) {
  const InstalledHelp help{"ru"};
  const InstalledHelp none{};
  // Below the message, the file it was about: the program's own language is always looked for.
  std::string otherPage = help.Page("ru");
  otherPage.replace(otherPage.rfind("/probe/"), 7, "/other/");
  const struct {
    const char* name;
    std::string helpFile;
    bool launcherSucceeds;
    std::size_t launches;
    std::string detailStart;
    std::string detailNames;
  } cases[] = {
      {"document missing", none.HelpFile(), true, 0, "There is no help file ", none.Page("ru")},
      {"document of another program only", help.HelpFile("other"), true, 0,
       "There is no help file ", otherPage},
      {"viewer does not start", help.HelpFile(), false, 1, "The help viewer did not start for ",
       help.Page("ru")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    helpCalls.clear();
    launcherSucceeds = c.launcherSucceeds;
    app.m_pszHelpFilePath = c.helpFile;
    TestDialog dlg;
    app.m_pMainWnd = &dlg;
    HelpFailureBox box;
    QWidget* window = nullptr;
    const INT_PTR result = RunModal(dlg, [&](CDialog& d) {
      window = WindowWidget(d);
      box.CloseWhenShown();
      Key(d, kEditId, Qt::Key_F1);
      EXPECT_TRUE(d.IsModalLoopRunning());
    });
    EXPECT_EQ(result, kEndedByTest);
    EXPECT_EQ(helpCalls.size(), c.launches);
    EXPECT_EQ(box.text, "Failed to launch help.");
    EXPECT_TRUE(box.detail.starts_with(c.detailStart)) << box.detail;
    EXPECT_NE(box.detail.find(c.detailNames), std::string::npos) << box.detail;
    EXPECT_EQ(box.title, "window_tests");
    EXPECT_EQ(box.owner, window);  // over the dialog that asked, not the screen
  }
}

// Which page a help file stands for: the first of the languages asked for that the document
// has; nothing when it has none of them. The desktop asks for the program's language, the one
// its dialogs show, then its own.
TEST(HelpDocumentPath, PicksTheFirstLanguageTheDocumentHas) {
  const InstalledHelp both{"ru", "en"};
  const InstalledHelp russianOnly{"ru"};
  const InstalledHelp englishOnly{"en"};
  const struct {
    const InstalledHelp& help;
    std::vector<std::string> languages;
    const char* expected;  // null: no page
  } cases[] = {
      {both, {"en", "ru"}, "en"},
      {both, {"ru", "ru"}, "ru"},
      {both, {"", "ru"}, "ru"},
      {russianOnly, {"en", "ru"}, "ru"},
      {englishOnly, {"en", "ru"}, "en"},
      {englishOnly, {"ru", "ru"}, nullptr},
      {both, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.empty() ? std::string() : c.languages.front());
    EXPECT_EQ(HelpDocumentPath(HelpDocumentCandidates(c.help.HelpFile(), c.languages)),
              c.expected != nullptr ? c.help.Page(c.expected) : std::string());
  }
  EXPECT_EQ(HelpDocumentPath(HelpDocumentCandidates(both.HelpFile("other"), {"en"})), "");
  EXPECT_EQ(HelpDocumentPath(HelpDocumentCandidates("probe.HLP", {"en"})), "");
}

// The help opens in the language the dialog shows: English for a user whose first language is
// English, the program's own for every other, German before English included.
TEST_F(WindowLayerTest, TheHelpAndTheDialogAgreeOnTheLanguage) {
  const InstalledHelp both{"ru", "en"};
  const struct {
    std::vector<std::string> languages;
    const char* title;
    const char* page;
  } cases[] = {
      {{"en-US", "en"}, "Window probe", "en"},
      {{"de-DE", "en"}, "Проба окна", "ru"},
      {{"C"}, "Проба окна", "ru"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.front());
    const ScopedUserLanguages user(c.languages);
    TestDialog dlg;
    std::string title;
    RunModal(dlg, [&](CDialog& d) { title = WindowWidget(d)->windowTitle().toStdString(); });
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(ChooseHelpDocument(both.HelpFile()).document, both.Page(c.page));
  }
}

// The real launcher: the desktop's viewer gets the file as one argument, whatever characters
// it holds, and no viewer on PATH means failure.
TEST(DesktopHelpViewer, GetsTheFileVerbatimAndFailsWhenAbsent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.filePath("args.txt");
  const QString viewer = dir.filePath("xdg-open");
  {
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
            .arg(out)
            .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QByteArray savedPath = qgetenv("PATH");
  const std::string odd = "/tmp/a dir/it's; $(touch x) `y` *.HLP";

  qputenv("PATH", dir.path().toUtf8() + ":" + savedPath);
  EXPECT_TRUE(LaunchDesktopHelpViewer(odd, HELP_CONTEXT, 0x20066));
  EXPECT_TRUE(WaitFor([&out] { return QFile::exists(out); }));
  QFile result(out);
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.readAll().toStdString(), "1\n" + odd + "\n");

  QTemporaryDir empty;
  qputenv("PATH", empty.path().toUtf8());
  EXPECT_FALSE(LaunchDesktopHelpViewer(odd, HELP_CONTEXT, 0x20066));
  qputenv("PATH", savedPath);
}

// At a device pixel ratio of 2 (this test runs again with QT_SCALE_FACTOR=2) every pixel of the
// back buffer reaches the screen as a sharp 2 x 2 block.
TEST_F(WindowLayerTest, HighDensityScreensGetUnsmoothedBlocks) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    QWidget* window = WindowWidget(d);
    const qreal ratio = window->devicePixelRatioF();
    if (ratio != 2.0) {
      GTEST_SKIP() << "device pixel ratio " << ratio;
    }
    // A one-pixel checkerboard: any smoothing would blend it.
    auto& t = static_cast<TestDialog&>(d);
    t.checkerboard = true;
    ASSERT_TRUE(Repainted(t));
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_GE(screen.width(), 32);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QColor expected = ((x / 2) + (y / 2)) % 2 ? QColor(255, 255, 255) : QColor(0, 0, 0);
        ASSERT_EQ(screen.pixelColor(x, y), expected) << x << "," << y;
      }
    }
  });
}

// Uncovering is a paint like any other: the window system's expose of the part another window
// covered runs the paint handler, clipped to that part and erased. Needs a real window system
// (this test runs again under Xvfb with the xcb platform); offscreen, nothing covers anything.
TEST_F(WindowLayerTest, UncoveringRunsThePaintForTheUncoveredPart) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs the xcb platform, not " << QGuiApplication::platformName().toStdString();
  }
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    QWidget* window = WindowWidget(d);
    ASSERT_TRUE(PaintsReach(t, 1));
    // A top-level window of another colour over part of the drawing area.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    cover.setPalette(palette);
    const QRect covered(40, 30, 120, 80);
    cover.setGeometry(QRect(window->mapToGlobal(covered.topLeft()), covered.size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover, kWaitForMs));
    const int paints = t.log.paints;
    t.paintColour = RGB(0, 150, 0);  // so that the uncovered part shows the new paint
    cover.hide();
    const Bitmap& image = *d.GetBackBuffer();
    const auto uncoveredPainted = [&image, &covered] {
      return image.Colour(covered.left() + 5, covered.top() + 5) == RGB(0, 150, 0) &&
             image.Colour(covered.right() - 5, covered.bottom() - 5) == RGB(0, 150, 0);
    };
    EXPECT_TRUE(WaitFor(uncoveredPainted));
    EXPECT_GT(t.log.paints, paints);
    // The paint was clipped to what was uncovered: the rest keeps the earlier colour.
    EXPECT_EQ(image.Colour(covered.left() + 5, covered.top() + 5), RGB(0, 150, 0));
    EXPECT_EQ(image.Colour(covered.right() - 5, covered.bottom() - 5), RGB(0, 150, 0));
    EXPECT_EQ(image.Colour(10, 10), RGB(10, 20, 30));
    // And it reached the screen.
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixelColor(covered.left() + 5, covered.top() + 5), QColor(0, 150, 0));
    EXPECT_EQ(screen.pixelColor(10, 10), QColor(10, 20, 30));
  });
}

}  // namespace
