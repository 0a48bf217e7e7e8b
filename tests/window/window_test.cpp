// The window layer under a small dialog of its own: the modal run, message routing, timers,
// the paint path, keyboard rules, closing paths and the help command.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window/help_viewer.h"
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#include "tests/window/modal_test_support.h"

namespace {

constexpr int kTemplateId = 500;
constexpr int kPressId = 100;
constexpr int kBoxId = 101;
constexpr int kEditId = 102;
constexpr int kNoTabButtonId = 103;
constexpr int kBox2Id = 104;
constexpr int kAppCommand = 4000;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DialogItemTemplate kItems[] = {
    {kPressId, ControlKind::PushButton, "Press", 4, 80, 40, 14, kButton},
    {kBoxId, ControlKind::AutoCheckBox, "Box", 50, 80, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kEditId, ControlKind::Edit, "", 96, 80, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {-1, ControlKind::StaticText, "Label", 4, 100, 40, 10, SS_LEFT | WS_GROUP},
    {kNoTabButtonId, ControlKind::PushButton, "NoTab", 50, 100, 40, 14, BS_PUSHBUTTON},
    {kBox2Id, ControlKind::AutoCheckBox, "Box 2", 96, 100, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDCANCEL_COMMAND, ControlKind::PushButton, "Cancel", 140, 120, 40, 14, kButton},
};
// 200 x 150 dialog units: a 300 x 244 pixel client area; the controls start at y = 130.
const DialogTemplate kTemplate{
    kTemplateId, "Проба окна", 0, 0, 200, 150, WS_POPUP | WS_CAPTION, 0, 8, "MS Shell Dlg", kItems};
const DialogTemplate* const kTemplates[] = {&kTemplate};

constexpr RECT kClient{0, 0, 300, 244};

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
    CPen pen;
    dc.CreatePen(pen, PS_SOLID, 1, paintColour);
    context->SelectObject(&pen);
    for (int y = kClient.top; y < kClient.bottom; ++y) {
      context->MoveTo(kClient.left, y);
      context->LineTo(kClient.right, y);
    }
    dc.DeleteObject(pen);
    dc.EndPaint();
  }
  void OnTimer(UINT_PTR id) { log.timers.push_back(id); }
  void OnPress() {
    ++log.pressClicks;
    log.events.push_back("base press");
  }
  void OnBox2() { log.events.push_back("base box2"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_BN_CLICKED(kPressId, &TestDialog::OnPress)
ON_BN_CLICKED(kBox2Id, &TestDialog::OnBox2)
END_MESSAGE_MAP()

// A class further down the chain: its own entry for kPressId wins over the base class's.
class DerivedDialog : public TestDialog {
 protected:
  void OnPressHere() { log.events.push_back("derived press"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedDialog, TestDialog)
ON_BN_CLICKED(kPressId, &DerivedDialog::OnPressHere)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  int appCommands = 0;

 protected:
  void OnAppCommand() { ++appCommands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_HELP_COMMAND, &CWinApp::OnHelp)
ON_COMMAND(kAppCommand, &TestApp::OnAppCommand)
END_MESSAGE_MAP()

struct HelpCall {
  std::string file;
  UINT command;
  DWORD data;
};

class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDialogTemplates();
    RegisterDialogTemplates(kTemplates);
    previousLauncher_ = SetHelpLauncher([this](const std::string& file, UINT command, DWORD data) {
      helpCalls.push_back(HelpCall{file, command, data});
      return launcherSucceeds;
    });
  }
  void TearDown() override {
    SetHelpLauncher(previousLauncher_);
    ClearDialogTemplates();
  }

  static QWidget* Item(CWnd& dlg, int id) { return dlg.GetDlgItemWidget(id); }
  static void Key(CWnd& dlg, int id, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = id == 0 ? dlg.GetSafeWidget() : Item(dlg, id);
    target->setFocus();
    QTest::keyClick(target, key, mods);
  }

  TestApp app;
  std::vector<HelpCall> helpCalls;
  bool launcherSucceeds = true;

 private:
  HelpLauncher previousLauncher_;
};

TEST_F(WindowLayerTest, ModalRunCreatesInitialisesCentresShowsAndDestroys) {
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  bool visibleDuringInit = true;
  dlg.onInit = [&](TestDialog& d) { visibleDuringInit = d.GetSafeWidget()->isVisible(); };
  bool scriptRan = false;
  const INT_PTR result = RunModal(dlg, [&](CDialog& d) {
    scriptRan = true;
    QWidget* window = d.GetSafeWidget();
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
    RECT client{};
    d.GetClientRect(&client);
    EXPECT_EQ(client, kClient);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    }
  });
  EXPECT_TRUE(scriptRan);
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_FALSE(visibleDuringInit);
  EXPECT_EQ(dlg.log.events.front(), "load");  // the base initialisation exchanged data first
  EXPECT_EQ(dlg.log.ddxLoad, 1);
  EXPECT_EQ(dlg.log.ddxSave, 0);
  EXPECT_EQ(dlg.GetSafeWidget(), nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(WindowLayerTest, MissingTemplateOrEndDuringInitialisationSkipsTheLoop) {
  CDialog missing(kTemplateId + 1);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(missing.GetSafeWidget(), nullptr);

  TestDialog dlg;
  dlg.onInit = [](TestDialog& d) { d.EndDialog(42); };
  bool scriptRan = false;
  EXPECT_EQ(RunModal(dlg, [&](CDialog&) { scriptRan = true; }), 42);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(dlg.GetSafeWidget(), nullptr);
}

TEST_F(WindowLayerTest, CommandsWalkTheClassChainThenDialogDefaultsThenTheApplication) {
  DerivedDialog dlg;
  const INT_PTR result = RunModal(dlg, [&](CDialog& d) {
    QTest::mouseClick(Item(d, kPressId), Qt::LeftButton);
    EXPECT_EQ(d.SendMessage(WM_COMMAND, MAKEWPARAM(kBox2Id, BN_CLICKED)), TRUE);
    EXPECT_EQ(d.SendMessage(WM_COMMAND, MAKEWPARAM(kAppCommand, 0)), TRUE);
    EXPECT_EQ(d.SendMessage(WM_COMMAND, MAKEWPARAM(4242, 0)), FALSE);
    EXPECT_EQ(d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK_COMMAND, BN_CLICKED)), TRUE);
  });
  EXPECT_EQ(result, IDOK_COMMAND);
  EXPECT_EQ(dlg.log.pressClicks, 0);
  EXPECT_EQ(app.appCommands, 1);
  EXPECT_EQ(dlg.log.events,
            (std::vector<std::string>{"load", "init", "derived press", "base box2", "save"}));
}

TEST_F(WindowLayerTest, EveryCancelPathEndsWithIdCancelWithoutExchangingData) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
  };
  const Case cases[] = {
      {"IDCANCEL command", [](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL_COMMAND); }},
      {"close request", [](CDialog& d) { d.GetSafeWidget()->close(); }},
      {"Escape in the edit field", [](CDialog& d) { Key(d, kEditId, Qt::Key_Escape); }},
      {"Escape on a check box", [](CDialog& d) { Key(d, kBoxId, Qt::Key_Escape); }},
      {"Escape on a push button", [](CDialog& d) { Key(d, kPressId, Qt::Key_Escape); }},
      {"click on Cancel",
       [](CDialog& d) { QTest::mouseClick(Item(d, IDCANCEL_COMMAND), Qt::LeftButton); }},
      {"Space on Cancel", [](CDialog& d) { Key(d, IDCANCEL_COMMAND, Qt::Key_Space); }},
      {"Enter on Cancel", [](CDialog& d) { Key(d, IDCANCEL_COMMAND, Qt::Key_Return); }},
  };
  for (const Case& c : cases) {
    TestDialog dlg;
    EXPECT_EQ(RunModal(dlg, c.act), IDCANCEL_COMMAND) << c.name;
    EXPECT_EQ(dlg.log.ddxSave, 0) << c.name;
  }
}

TEST_F(WindowLayerTest, EnterIssuesIdOkUnlessAPushButtonHasTheFocus) {
  for (const int id : {kEditId, kBoxId}) {
    TestDialog dlg;
    bool boxBefore = false;
    EXPECT_EQ(RunModal(dlg,
                       [&](CDialog& d) {
                         boxBefore = d.IsDlgButtonChecked(kBoxId) != 0;
                         Key(d, id, Qt::Key_Enter);
                       }),
              IDOK_COMMAND)
        << id;
    EXPECT_EQ(dlg.log.ddxSave, 1) << id;
    EXPECT_EQ(dlg.log.events.back(), "save");
  }

  TestDialog dlg;
  const INT_PTR result = RunModal(dlg, [](CDialog& d) {
    Key(d, kPressId, Qt::Key_Return);
    Key(d, kPressId, Qt::Key_Enter);
    Key(d, kPressId, Qt::Key_Space);
    EXPECT_TRUE(d.IsModalLoopRunning());
    Key(d, kBoxId, Qt::Key_Space);
    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_CHECKED);
    Key(d, kBoxId, Qt::Key_Space);
    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_UNCHECKED);
  });
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_EQ(dlg.log.pressClicks, 3);
  EXPECT_EQ(dlg.log.ddxSave, 0);
}

TEST_F(WindowLayerTest, TabOrderIsTemplateOrderStartingAtTheFirstTabStop) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    std::vector<int> order{d.GetDlgCtrlID(FocusWidget())};
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(FocusWidget(), Qt::Key_Tab);
      order.push_back(d.GetDlgCtrlID(FocusWidget()));
    }
    EXPECT_EQ(order,
              (std::vector<int>{kPressId, kBoxId, kEditId, kBox2Id, IDCANCEL_COMMAND, kPressId}));
    QTest::keyClick(FocusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.GetDlgCtrlID(FocusWidget()), IDCANCEL_COMMAND);
  });
}

TEST_F(WindowLayerTest, TimersDeliverEveryExpiryAndTheSameIdReplaces) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& log = static_cast<TestDialog&>(d).log;
    EXPECT_EQ(d.SetTimer(7, 5), 7u);
    EXPECT_EQ(d.SetTimer(8, 5), 8u);
    Pump(150);
    const auto count = [&log](UINT_PTR id) {
      return std::count(log.timers.begin(), log.timers.end(), id);
    };
    EXPECT_GE(count(7), 5);
    EXPECT_GE(count(8), 5);
    // A new period for id 7: the old 5 ms timer is gone.
    d.SetTimer(7, 60000);
    const auto sevens = count(7);
    EXPECT_TRUE(d.KillTimer(8));
    EXPECT_FALSE(d.KillTimer(9));
    const auto eights = count(8);
    Pump(100);
    EXPECT_EQ(count(7), sevens);
    EXPECT_EQ(count(8), eights);
  });
}

// The paint path: what is invalidated is erased (when asked), repainted through the clip and
// copied to the screen; nothing else changes.
TEST_F(WindowLayerTest, PaintsRedrawOnlyTheInvalidatedRegion) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    Pump(50);
    EXPECT_EQ(t.log.paints, 1);  // first show
    const Bitmap& image = *d.GetBackBuffer();
    EXPECT_EQ(image.Colour(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(image.Colour(299, 243), RGB(10, 20, 30));
    // Controls are not part of the dialog's own paint.
    const QRect button = Item(d, kPressId)->geometry();
    EXPECT_EQ(image.Colour(button.center().x(), button.center().y()), kDialogBackground);

    const RECT rect{10, 10, 50, 40};
    t.paintColour = RGB(200, 0, 0);
    d.InvalidateRect(&rect, TRUE);
    d.InvalidateRect(&rect, TRUE);  // two requests, one paint
    Pump(50);
    EXPECT_EQ(t.log.paints, 2);
    EXPECT_EQ(t.log.probeAtPaintStart, kDialogBackground);  // erased before the handler ran
    EXPECT_EQ(image.Colour(10, 10), RGB(200, 0, 0));
    EXPECT_EQ(image.Colour(49, 39), RGB(200, 0, 0));
    EXPECT_EQ(image.Colour(50, 39), RGB(10, 20, 30));
    EXPECT_EQ(image.Colour(49, 40), RGB(10, 20, 30));
    EXPECT_EQ(image.Colour(9, 10), RGB(10, 20, 30));

    t.paintColour = RGB(0, 200, 0);
    d.InvalidateRect(&rect, FALSE);
    Pump(50);
    EXPECT_EQ(t.log.paints, 3);
    EXPECT_EQ(t.log.probeAtPaintStart, RGB(200, 0, 0));  // not erased
    EXPECT_EQ(image.Colour(20, 20), RGB(0, 200, 0));

    // A rectangle reaching far outside the client area is clipped to it.
    const RECT huge{-2147483647 - 1, -5, 2147483647, 5};
    t.paintColour = RGB(0, 0, 200);
    d.InvalidateRect(&huge, TRUE);
    Pump(50);
    EXPECT_EQ(t.log.paints, 4);
    EXPECT_EQ(image.Colour(299, 4), RGB(0, 0, 200));
    EXPECT_EQ(image.Colour(299, 5), RGB(10, 20, 30));

    // What reached the screen is the back buffer.
    QWidget* window = d.GetSafeWidget();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.pixelColor(20, 20), QColor(0, 200, 0));
    EXPECT_EQ(screen.pixelColor(5, 3), QColor(0, 0, 200));
    EXPECT_EQ(screen.pixelColor(100, 100), QColor(10, 20, 30));
  });
}

// Paints we ask for copy only the tiles that changed to the screen; the screen must still show
// the back buffer everywhere, also after a grab and where a control moved away from.
TEST_F(WindowLayerTest, TheScreenKeepsShowingTheBackBuffer) {
  TestDialog dlg;
  dlg.sparse = true;
  RunModal(dlg, [](CDialog& d) {
    Pump(50);
    QWidget* window = d.GetSafeWidget();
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
      d.InvalidateRect(&kClient, TRUE);
      Pump(20);
      expectScreenShowsBackBuffer("after a paint");
    }
    // A grab paints the window into another image; the next paint still reaches the screen.
    d.InvalidateRect(&kClient, TRUE);
    Pump(20);
    expectShowsBackBuffer(window->grab().toImage(), "in a grab");
    d.InvalidateRect(&kClient, TRUE);
    Pump(20);
    expectScreenShowsBackBuffer("after a grab");
    // A control moves off a part of the picture that this paint leaves as it was.
    QWidget* button = Item(d, kPressId);
    const QPoint home = button->pos();
    button->move(150, 100);
    Pump(20);
    d.InvalidateRect(&kClient, TRUE);
    button->move(home);
    Pump(20);
    expectScreenShowsBackBuffer("after a control moved away");
  });
}

TEST_F(WindowLayerTest, AFailedPaintContextEndsThePaintAndTheRegionCountsAsPainted) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    Pump(50);
    const int paints = t.log.paints;
    const RECT rect{0, 0, 100, 100};
    t.paintColour = RGB(1, 2, 3);
    d.GetRasterDevice()->FailNextPaintContext();
    d.InvalidateRect(&rect, TRUE);
    Pump(100);
    EXPECT_EQ(t.log.paints, paints + 1);  // one paint, and no repeat of it
    EXPECT_EQ(d.GetBackBuffer()->Colour(20, 20), kDialogBackground);
    d.InvalidateRect(&rect, TRUE);
    Pump(50);
    EXPECT_EQ(t.log.paints, paints + 2);
    EXPECT_EQ(d.GetBackBuffer()->Colour(20, 20), RGB(1, 2, 3));
  });
}

TEST_F(WindowLayerTest, AControlRepaintingItselfRunsNoPaint) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    auto& t = static_cast<TestDialog&>(d);
    Pump(50);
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

TEST_F(WindowLayerTest, ControlTextsAndChecks) {
  TestDialog dlg;
  RunModal(dlg, [](CDialog& d) {
    CString text;
    EXPECT_TRUE(d.SetDlgItemText(kEditId, "Фаза 0.14"));
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 13);  // bytes of UTF-8
    EXPECT_EQ(text, "Фаза 0.14");

    // However long the text, all of it comes back, also after typing at its end.
    const std::string longText(100000, '7');
    d.SetDlgItemText(kEditId, longText.c_str());
    auto* edit = static_cast<QLineEdit*>(Item(d, kEditId));
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_8);
    EXPECT_EQ(d.GetDlgItemText(kEditId, text), 100001);
    EXPECT_EQ(text, longText + "8");

    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_UNCHECKED);
    EXPECT_TRUE(d.CheckDlgButton(kBoxId, BST_CHECKED));
    EXPECT_EQ(d.IsDlgButtonChecked(kBoxId), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(kPressId), BST_UNCHECKED);
    EXPECT_FALSE(d.CheckDlgButton(kPressId, BST_CHECKED));
    EXPECT_FALSE(d.SetDlgItemText(999, "x"));
    EXPECT_EQ(d.GetDlgItemText(999, text), 0);
    EXPECT_EQ(d.IsDlgButtonChecked(999), BST_UNCHECKED);
  });
}

// A help document installed for a program "probe" under a scratch prefix: <prefix>/bin is where
// the executable (and so its help file) would be, and the pages are in the given languages.
class InstalledHelp {
 public:
  explicit InstalledHelp(std::initializer_list<const char*> languages) {
    for (const char* language : languages) {
      const QString folder = dir_.filePath(QStringLiteral("share/probe/help/%1").arg(language));
      QDir().mkpath(folder);
      QFile page(folder + QStringLiteral("/index.html"));
      if (page.open(QIODevice::WriteOnly)) {
        page.write("<!DOCTYPE html><title>probe</title>");
      }
    }
  }
  std::string HelpFile(const char* program = "probe") const {
    return dir_.filePath(QStringLiteral("bin/%1.HLP").arg(program)).toStdString();
  }
  std::string Page(const char* language) const {
    return dir_.filePath(QStringLiteral("share/probe/help/%1/index.html").arg(language))
        .toStdString();
  }

 private:
  QTemporaryDir dir_;
};

// The user's language for the length of a test.
class UserLanguage {
 public:
  explicit UserLanguage(QLocale::Language language) : saved_(QLocale()) {
    QLocale::setDefault(QLocale(language));
  }
  ~UserLanguage() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// A key press the keyboard repeats while the key is held.
void AutoRepeatPress(QWidget* target, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(target, &press);
}

TEST_F(WindowLayerTest, F1WithoutModifiersOpensTheHelpDocumentOfTheDialogsTopicOnce) {
  const InstalledHelp help{"ru", "en"};
  const UserLanguage english(QLocale::English);
  app.m_pszHelpFilePath = help.HelpFile();
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  RunModal(dlg, [this](CDialog& d) {
    Key(d, kEditId, Qt::Key_F1, Qt::ShiftModifier);
    Key(d, kEditId, Qt::Key_F1, Qt::ControlModifier);
    Key(d, kEditId, Qt::Key_F1, Qt::AltModifier);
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

// The box a failed help request shows: its text and title, read while it is up, and closed.
struct HelpFailureBox {
  std::string text;
  std::string title;
  void CloseWhenShown() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text().toStdString();
      title = box->windowTitle().toStdString();
      box->accept();
    });
  }
};

TEST_F(WindowLayerTest, AMissingDocumentOrAViewerThatCannotStartIsReportedInAMessageBox) {
  const InstalledHelp help{"ru"};
  const struct {
    const char* name;
    std::string helpFile;
    bool launcherSucceeds;
    std::size_t launches;
  } cases[] = {
      {"document missing", InstalledHelp{}.HelpFile(), true, 0},
      {"document of another program only", help.HelpFile("other"), true, 0},
      {"viewer does not start", help.HelpFile(), false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    helpCalls.clear();
    launcherSucceeds = c.launcherSucceeds;
    app.m_pszHelpFilePath = c.helpFile;
    TestDialog dlg;
    app.m_pMainWnd = &dlg;
    HelpFailureBox box;
    const INT_PTR result = RunModal(dlg, [&](CDialog& d) {
      box.CloseWhenShown();
      Key(d, kEditId, Qt::Key_F1);
      EXPECT_TRUE(d.IsModalLoopRunning());
    });
    EXPECT_EQ(result, kEndedByTest);
    EXPECT_EQ(helpCalls.size(), c.launches);
    EXPECT_EQ(box.text, "Failed to launch help.");
    EXPECT_EQ(box.title, "window_tests");
  }
}

// Which page a help file stands for: the first of the user's languages the document has, else
// Russian, the dialogs' language; nothing when neither is there.
TEST(HelpDocumentPath, PicksTheUsersLanguageWhereTheDocumentHasItElseRussian) {
  const InstalledHelp both{"ru", "en"};
  const InstalledHelp russianOnly{"ru"};
  const InstalledHelp englishOnly{"en"};
  const struct {
    const InstalledHelp& help;
    QStringList languages;
    const char* expected;  // null: no page
  } cases[] = {
      {both, {"en-US", "en-Latn-US", "en"}, "en"},
      {both, {"en-GB"}, "en"},
      {both, {"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
      {both, {"de-DE", "de-Latn-DE", "de"}, "ru"},
      {both, {"de", "de-DE", "en", "en-US"}, "en"},  // LANGUAGE=de:en
      {both, {"uk-UA", "uk"}, "ru"},
      {both, {"C"}, "ru"},
      {both, {}, "ru"},
      {russianOnly, {"en-US", "en"}, "ru"},
      {englishOnly, {"en-US"}, "en"},
      {englishOnly, {"de-DE"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(HelpDocumentPath(c.help.HelpFile(), c.languages),
              c.expected != nullptr ? c.help.Page(c.expected) : std::string());
  }
  EXPECT_EQ(HelpDocumentPath(both.HelpFile("other"), {"en"}), "");
  EXPECT_EQ(HelpDocumentPath("probe.HLP", {"en"}), "");

  const UserLanguage english(QLocale::English);
  EXPECT_EQ(HelpDocumentPath(both.HelpFile(), UserHelpLanguages()), both.Page("en"));
  const UserLanguage german(QLocale::German);
  EXPECT_EQ(HelpDocumentPath(both.HelpFile(), UserHelpLanguages()), both.Page("ru"));
}

TEST(HelpViewerGate, HoldsRequestsForAFewSecondsAfterAStart) {
  using namespace std::chrono_literals;
  HelpViewerGate gate;
  const HelpViewerGate::Clock::time_point t0{100s};
  EXPECT_FALSE(gate.StartedRecently(t0));
  gate.NoteStarted(t0);
  EXPECT_TRUE(gate.StartedRecently(t0));
  EXPECT_TRUE(gate.StartedRecently(t0 + 2999ms));
  EXPECT_FALSE(gate.StartedRecently(t0 + 3000ms));
  gate.NoteStarted(t0 + 5s);
  EXPECT_TRUE(gate.StartedRecently(t0 + 7s));
  gate.Reset();
  EXPECT_FALSE(gate.StartedRecently(t0 + 7s));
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
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(out) && waited.elapsed() < 5000) {
    QTest::qWait(20);
  }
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
    QWidget* window = d.GetSafeWidget();
    const qreal ratio = window->devicePixelRatioF();
    if (ratio != 2.0) {
      GTEST_SKIP() << "device pixel ratio " << ratio;
    }
    // A one-pixel checkerboard: any smoothing would blend it.
    static_cast<TestDialog&>(d).checkerboard = true;
    d.InvalidateRect(nullptr, TRUE);
    Pump(50);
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
    QWidget* window = d.GetSafeWidget();
    Pump(200);
    // A top-level window of another colour over part of the drawing area.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    cover.setPalette(palette);
    const QRect covered(40, 30, 120, 80);
    cover.setGeometry(QRect(window->mapToGlobal(covered.topLeft()), covered.size()));
    cover.show();
    Pump(300);
    const int paints = t.log.paints;
    t.paintColour = RGB(0, 150, 0);  // so that the uncovered part shows the new paint
    cover.hide();
    Pump(300);
    EXPECT_GT(t.log.paints, paints);
    // The paint was clipped to what was uncovered: the rest keeps the earlier colour.
    const Bitmap& image = *d.GetBackBuffer();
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
