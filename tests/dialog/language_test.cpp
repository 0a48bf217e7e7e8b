// The language the program shows everything in, under the user's real settings: ctest runs this
// once for each of several environments (LANG, LANGUAGE, none), with FEEDER_EXPECT_LANGUAGE
// naming what that environment must give. Under English no text of the window, of what
// assistive technology is told, of the help failure box or of the page is Cyrillic; under every
// other setting each is the one the program has always shown, byte for byte. The help opens in
// the same language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "platform/texts/string_table.h"
#include "platform/window/help_viewer.h"
#include "platform/window/winapp.h"
#include "res/resource.h"
#include "tests/res/original_texts.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"

namespace {

// What the program showed and announced in one run, in template order where it has one.
struct Shown {
  std::string title;
  std::vector<std::string> captions;  // the edit fields' are empty
  std::vector<std::string> names;     // what assistive technology calls each control
  std::string drawingName;
  std::string drawingDescription;
  std::string helpFailure;
  std::string helpDocument;
};

bool HasCyrillic(const std::string& text) {
  for (const QChar c : QString::fromStdString(text)) {
    if (c.script() == QChar::Script_Cyrillic) {
      return true;
    }
  }
  return false;
}

Shown RunTheDialog() {
  QAccessible::setActive(true);
  FeederState state;
  CFeederApp app{state};
  Shown shown;
  shown.helpDocument = ChooseHelpDocument(std::string(FEEDER_PROGRAM_DIR) + "/feeder.HLP").document;
  // This test program's own help file has no document: F1 shows the failure box.
  const HelpLauncher previous = SetHelpLauncher(nullptr);
  CFeederDlg dlg(state);
  app.m_pMainWnd = &dlg;
  RunModal(dlg, [&shown](CDialog& d) {
    QWidget* window = WindowWidget(d);
    shown.title = window->windowTitle().toStdString();
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (ControlIdOf(d, w) == 0) {
        continue;
      }
      std::string caption;
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        caption = button->text().toStdString();
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        caption = label->text().toStdString();
      }
      shown.captions.push_back(caption);
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
      shown.names.push_back(iface != nullptr ? iface->text(QAccessible::Name).toStdString() : "");
    }
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(PaintedAreaWidget(d));
    if (area != nullptr) {
      shown.drawingName = area->text(QAccessible::Name).toStdString();
      shown.drawingDescription = area->text(QAccessible::Description).toStdString();
    }
    QTimer::singleShot(0, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown.helpFailure = box->text().toStdString();
        box->accept();
      }
    });
    ControlWidget(d, IDC_PAUSE)->setFocus();
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_F1);
  });
  SetHelpLauncher(previous);
  return shown;
}

TEST(FeederLanguage, TheDialogItsHelpAndThePageFollowTheUsersSettings) {
  const char* expected = std::getenv("FEEDER_EXPECT_LANGUAGE");
  if (expected == nullptr) {
    GTEST_SKIP() << "run by ctest under each language setting (FEEDER_EXPECT_LANGUAGE)";
  }
  const Shown shown = RunTheDialog();
  EXPECT_EQ(UiLanguage(), expected);
  EXPECT_TRUE(shown.helpDocument.ends_with(std::string("/") + expected + "/index.html"))
      << shown.helpDocument;
  ASSERT_EQ(shown.captions.size(), original::kCaptions.size());
  const char* pageEnded = LoadStringResource(IDS_PAGE_ENDED);
  ASSERT_NE(pageEnded, nullptr);

  if (std::string(expected) == "en") {
    std::vector<std::string> texts = shown.captions;
    texts.insert(texts.end(), shown.names.begin(), shown.names.end());
    texts.insert(texts.end(), {shown.title, shown.drawingName, shown.drawingDescription,
                               shown.helpFailure, pageEnded});
    for (const std::string& text : texts) {
      EXPECT_FALSE(HasCyrillic(text)) << text;
    }
    for (std::size_t i = 0; i < shown.names.size(); ++i) {
      EXPECT_FALSE(shown.names[i].empty()) << i;
    }
    EXPECT_EQ(shown.captions.front(), "Exit");
    EXPECT_EQ(shown.helpFailure, "Failed to launch help.");
    return;
  }
  EXPECT_EQ(shown.title, original::kTitle);
  for (std::size_t i = 0; i < shown.captions.size(); ++i) {
    EXPECT_EQ(shown.captions[i], original::kCaptions[i]) << i;
  }
  EXPECT_EQ(shown.names[8], original::kEditUfName);
  EXPECT_EQ(shown.names[9], original::kEditUrName);
  EXPECT_EQ(shown.names[10], original::kPhaseText);
  EXPECT_EQ(shown.drawingName, original::kDrawingName);
  EXPECT_EQ(shown.drawingDescription, original::kDrawingDescription);
  EXPECT_EQ(shown.helpFailure, original::kHelpFailed);
  EXPECT_STREQ(pageEnded, original::kPageEnded);
}

}  // namespace
