// The layer's edit fields under long editing: what they keep for undo stays bounded, and undo
// still takes back the latest edit.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "platform/window/wnd.h"
#include "res/resource.h"
#include "tests/window/live_heap.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"

namespace {

constexpr int kTemplateId = 510;
constexpr int kEditId = 100;
constexpr DialogItemTemplate kItems[] = {
    {kEditId, ControlKind::Edit, 0, 4, 4, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, 0, 4, 30, 40, 14, WS_TABSTOP},
};
const DialogTemplate kTemplate{kTemplateId,    0,     0, 0, 120, 60, WS_POPUP | WS_CAPTION, 0, 8,
                               "MS Shell Dlg", kItems};
const DialogTemplate* const kTemplates[] = {&kTemplate};

class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDialogTemplates({});
    SetDialogTemplates(kTemplates);
  }
  void TearDown() override { SetDialogTemplates({}); }

  // Runs the dialog with the field focused and holding "120".
  static void WithField(const std::function<void(CDialog&, QLineEdit&)>& script) {
    CDialog dlg(kTemplateId);
    RunModal(dlg, [&](CDialog& d) {
      auto* edit = qobject_cast<QLineEdit*>(ControlWidget(d, kEditId));
      ASSERT_NE(edit, nullptr);
      d.SetDlgItemText(kEditId, "120");
      edit->setFocus();
      script(d, *edit);
    });
  }
  static void Keys(QLineEdit& edit, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&edit, key, mods);
  }
  static void ReplaceAllByPasting(QLineEdit& edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Keys(edit, Qt::Key_A, Qt::ControlModifier);
    Keys(edit, Qt::Key_V, Qt::ControlModifier);
  }
  static void ReplaceAllByTyping(QLineEdit& edit, const char* text) {
    Keys(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, text);
  }
};

// A person who pastes a long text over the field and types a short number over it again, over
// and over, leaves the field as it was; the memory behind it must not keep growing. Qt alone
// keeps every character of it for undo, about 3 MB a round here.
TEST_F(EditFieldTest, LongEditingKeepsTheMemoryBehindTheFieldBounded) {
  const QString longText(50000, QLatin1Char('7'));
  WithField([&](CDialog& d, QLineEdit& edit) {
    const auto round = [&] {
      ReplaceAllByPasting(edit, longText);
      ReplaceAllByTyping(edit, "-1e39");
    };
    for (int i = 0; i < 3; ++i) {
      round();
    }
    const std::size_t before = LiveHeapBytes();
    for (int i = 0; i < 20; ++i) {
      round();
    }
    const std::size_t after = LiveHeapBytes();
    EXPECT_LE(after, before + 64 * 1024) << "grew by " << (after - before) << " bytes";
    CString text;
    d.GetDlgItemText(kEditId, text);
    EXPECT_EQ(std::string(text.GetString()), "-1e39");
  });
}

// A paste of megabytes is cut at the field's 32767 characters, and what is left is what the
// program reads: the desktop's line edit would otherwise redraw millions of them all the time.
TEST_F(EditFieldTest, APasteIsCutAtTheFieldsLimit) {
  WithField([](CDialog& d, QLineEdit& edit) {
    ReplaceAllByPasting(edit, QStringLiteral("0.25") + QString(3'000'000, QLatin1Char('0')));
    CString text;
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32767);
    EXPECT_EQ(std::string(text.GetString()), "0.25" + std::string(32763, '0'));
    // Pasted at the end of a shorter text, only what fits goes in.
    d.SetDlgItemText(kEditId, "12");
    edit.end(false);
    QGuiApplication::clipboard()->setText(QString(40000, QLatin1Char('3')));
    Keys(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 32767);
    EXPECT_EQ(std::string(text.GetString()), "12" + std::string(32765, '3'));
  });
}

// Undo takes back the latest edit, whether the record started again for it (a long paste) or
// not (a few characters typed).
TEST_F(EditFieldTest, UndoTakesBackTheLatestEdit) {
  WithField([](CDialog&, QLineEdit& edit) {
    edit.end(false);
    QTest::keyClicks(&edit, "45");
    ASSERT_EQ(edit.text(), "12045");
    Keys(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "120");

    const QString longText(20000, QLatin1Char('x'));
    ReplaceAllByPasting(edit, longText);
    ASSERT_EQ(edit.text(), longText);
    Keys(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "120");
    // Redo puts it back, then typing at the cursor goes on from the end of the paste.
    Keys(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), longText);
    QTest::keyClicks(&edit, "5");
    EXPECT_EQ(edit.text(), longText + "5");
  });
}

}  // namespace
