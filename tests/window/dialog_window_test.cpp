// The dialog's rules, once, against the window layer's core with a fake back end (no toolkit,
// no browser): the modal run, message routing, the keyboard, the closing paths, help, timers,
// the paint sequence and which parts of the picture are presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/texts/string_table.h"
#include "platform/window/dialog_template.h"
#include "platform/window/help_viewer.h"
#include "platform/window/winapp.h"
#include "platform/window/window_backend.h"
#include "platform/window/wnd.h"
#include "res/resource.h"
#include "tests/window/installed_help.h"
#include "tests/window/probe_dialog.h"

// ---- the fake back end and platform

namespace {

struct FakeControl {
  DialogItemTemplate item;
  RECT rect;
  bool tabStop;
  std::string text;
  bool checked = false;
  std::string name;
};

class FakeBackend final : public WindowBackend {
 public:
  FakeBackend(CWnd& owner, std::string caption) : window(owner), title(std::move(caption)) {
    current = this;
  }
  ~FakeBackend() override {
    if (current == this) {
      current = nullptr;
    }
  }

  void CreateControl(int index, const DialogItemTemplate& item, const char* caption,
                     const RECT& rect, bool tabStop) override {
    EXPECT_EQ(index, static_cast<int>(controls.size()));
    controls.push_back(FakeControl{item, rect, tabStop, caption, false, {}});
  }
  int StartTimer(int ms) override {
    if (failTimers) {
      return 0;
    }
    timers[++lastHandle] = ms;
    return lastHandle;
  }
  void StopTimer(int handle) override { EXPECT_EQ(timers.erase(handle), 1u) << handle; }
  void RequestPaint(const RECT& /*rect*/) override { ++paintRequests; }
  void Present(std::span<const RECT> rects) override {
    presented.assign(rects.begin(), rects.end());
    ++presents;
  }
  void Show(int focusIndex, WindowBackend* besideBackend, bool activating) override {
    shown = true;
    focus = focusIndex;
    beside = besideBackend;
    activated = activating;
  }
  void Hide() override { shown = false; }
  void Raise() override { ++raised; }
  void RunModalLoop() override {
    if (script) {
      script();
    }
  }
  void EndModalLoop() override { ++loopsEnded; }
  void Disable() override { disabled = true; }
  void SetFocus(int index) override { focus = index; }
  std::string Text(int index) const override { return controls.at(index).text; }
  void SetText(int index, const char* text) override { controls.at(index).text = text; }
  bool Checked(int index) const override { return controls.at(index).checked; }
  void SetChecked(int index, bool checked) override { controls.at(index).checked = checked; }
  void SetAccessibleText(int index, const char* name, const char* /*description*/) override {
    controls.at(index).name = name;
  }
  void SetPaintedArea(const RECT& rect, const char* name, const char* /*description*/) override {
    paintedArea = rect;
    paintedAreaName = name;
  }

  // The user's side.
  int Index(int id) const { return window.ControlIndex(id); }
  bool Key(DialogKey key, int focusId, bool shift = false, bool repeat = false) {
    return window.OnKey(KeyPress{key, shift, false, false, false, repeat, Index(focusId)});
  }
  void Click(int id) { window.OnClick(Index(id)); }
  // The timer of a running SetTimer: its native handle.
  void Expire(int handle) { window.OnNativeTimer(handle); }

  static FakeBackend* current;
  static std::function<void()> script;  // what the user does while the dialog runs
  static bool failTimers;

  CWnd& window;
  std::string title;
  std::vector<FakeControl> controls;
  std::map<int, int> timers;  // handle -> ms
  int lastHandle = 0;
  int paintRequests = 0;
  std::vector<RECT> presented;  // the last present
  int presents = 0;
  bool shown = false;
  int focus = -2;
  int loopsEnded = 0;
  bool disabled = false;
  WindowBackend* beside = nullptr;
  bool activated = false;
  int raised = 0;
  RECT paintedArea{};
  std::string paintedAreaName;
};
FakeBackend* FakeBackend::current = nullptr;
std::function<void()> FakeBackend::script;
bool FakeBackend::failTimers = false;

struct Platform {
  std::vector<std::pair<std::string, std::string>> messageBoxes;
  std::vector<std::string> details;  // each message box's detail
};
Platform g_platform;

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend(CWnd& window, const char* caption,
                                                   DWORD /*style*/) {
  return std::make_unique<FakeBackend>(window, caption);
}

std::string DefaultAppName() {
  return "probe";
}
std::string DefaultHelpFilePath() {
  return "/opt/probe/bin/probe.HLP";
}
bool HasIconResource(UINT resourceId) {
  return resourceId == 128;
}
void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail) {
  g_platform.messageBoxes.emplace_back(title, text);
  g_platform.details.push_back(detail);
}

// ---- a small dialog

namespace {

using namespace probe;
constexpr int kAppCommand = 4000;
constexpr int kEndedByTest = 0x7E57;

class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT templateId = kTemplateId) : CDialog(templateId) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    events.push_back("init");
    shownDuringInit = FakeBackend::current->shown;
    if (onInit) {
      onInit(*this);
    }
    return TRUE;
  }

  std::vector<std::string> events;
  std::vector<UINT_PTR> timers;
  std::function<void(TestDialog&)> onInit;
  bool shownDuringInit = true;
  int paints = 0;
  COLORREF paintColour = RGB(10, 20, 30);
  COLORREF atPaintStart = 0;  // the pixel at (20, 20) when the handler starts
  bool drawNothing = false;   // open and close the paint context only
  std::function<void()> duringPaint;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    events.push_back(dx->m_bSaveAndValidate ? "save" : "load");
  }
  // Paints every pixel of the client area; the clip decides what really changes.
  void OnPaint() {
    ++paints;
    atPaintStart = GetBackBuffer()->Colour(20, 20);
    if (duringPaint) {
      duringPaint();
    }
    CPaintDC dc(this);
    CDC* context = dc.BeginPaint();
    if (context == nullptr || drawNothing) {
      return;
    }
    FillClient(dc, *context, paintColour);
    dc.EndPaint();
  }
  void OnTimer(UINT_PTR id) { timers.push_back(id); }
  void OnPress() { events.push_back("base press"); }
  void OnBox2() { events.push_back("base box2"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_BN_CLICKED(kPressId, &TestDialog::OnPress)
ON_BN_CLICKED(kBox2Id, &TestDialog::OnBox2)
END_MESSAGE_MAP()

// A class further down the chain: its own entry for kPressId wins over the base class's. The
// handler is private: a class's table reaches all of its members.
class DerivedDialog : public TestDialog {
 private:
  void OnPressHere() { events.push_back("derived press"); }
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
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
ON_COMMAND(kAppCommand, &TestApp::OnAppCommand)
END_MESSAGE_MAP()

class DialogCoreTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    g_platform = Platform{};
    FakeBackend::failTimers = false;
  }
  void TearDown() override {
    FakeBackend::script = nullptr;
    ProbeTest::TearDown();
  }

  // Runs the dialog with script as the user; a dialog the script left running is ended.
  static INT_PTR Run(CDialog& dialog, const std::function<void(FakeBackend&)>& script) {
    FakeBackend::script = [&dialog, &script] {
      script(*FakeBackend::current);
      if (dialog.IsModalLoopRunning()) {
        dialog.EndDialog(kEndedByTest);
      }
    };
    return dialog.DoModal();
  }

  TestApp app;
};

// ---- the modal run and message routing

TEST_F(DialogCoreTest, ModalRunBuildsInitialisesShowsWithTheFocusOnTheFirstTabStopAndDestroys) {
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  bool scriptRan = false;
  const INT_PTR result = Run(dlg, [&](FakeBackend& fake) {
    scriptRan = true;
    ASSERT_EQ(fake.controls.size(), std::size(kItems));
    EXPECT_EQ(fake.controls[0].rect, (RECT{6, 130, 66, 153}));  // dialog units, 6 x 13 base
    EXPECT_EQ(fake.controls[2].text, "");
    EXPECT_EQ(fake.controls[6].text, "Cancel");
    const bool tabStops[] = {true, true, true, false, false, true, true};  // no static text
    for (std::size_t i = 0; i < fake.controls.size(); ++i) {
      EXPECT_EQ(fake.controls[i].tabStop, tabStops[i]) << i;
    }
    EXPECT_EQ(fake.focus, 0);
    EXPECT_EQ(dlg.GetBackBuffer()->Bounds(), kClient);
  });
  EXPECT_TRUE(scriptRan);
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_FALSE(dlg.shownDuringInit);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"load", "init"}));
  EXPECT_EQ(dlg.GetBackend(), nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(dlg.GetHelpContextId(), 0x20000u + kTemplateId);
}

TEST_F(DialogCoreTest, MissingTemplateOrEndDuringInitialisationSkipsTheLoop) {
  CDialog missing(kTemplateId + 1);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(missing.GetBackend(), nullptr);

  TestDialog dlg;
  dlg.onInit = [](TestDialog& d) { d.EndDialog(42); };
  bool scriptRan = false;
  EXPECT_EQ(Run(dlg, [&](FakeBackend&) { scriptRan = true; }), 42);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(dlg.GetBackend(), nullptr);
}

TEST_F(DialogCoreTest, CommandsWalkTheClassChainThenDialogDefaultsThenTheApplication) {
  DerivedDialog dlg;
  const INT_PTR result = Run(dlg, [&](FakeBackend& fake) {
    fake.Click(kPressId);
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kBox2Id, BN_CLICKED)), TRUE);
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kAppCommand, 0)), TRUE);
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(4242, 0)), FALSE);
    EXPECT_EQ(dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)), TRUE);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(app.appCommands, 1);
  EXPECT_EQ(dlg.events,
            (std::vector<std::string>{"load", "init", "derived press", "base box2", "save"}));
}

// ---- the keyboard and the closing paths

TEST_F(DialogCoreTest, ClosingPathsEndWithTheirResultAndOnlyIdOkExchangesData) {
  struct Case {
    const char* name;
    std::function<void(FakeBackend&, CDialog&)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"IDCANCEL command", [](FakeBackend&, CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); },
       IDCANCEL},
      {"close request", [](FakeBackend& f, CDialog&) { f.window.OnClose(); }, IDCANCEL},
      {"Escape in the edit field",
       [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Escape, kEditId); }, IDCANCEL},
      {"Escape on a check box", [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Escape, kBoxId); },
       IDCANCEL},
      {"Escape on a push button",
       [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Escape, kPressId); }, IDCANCEL},
      {"Escape with nothing focused", [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Escape, 0); },
       IDCANCEL},
      {"click on Cancel", [](FakeBackend& f, CDialog&) { f.Click(IDCANCEL); }, IDCANCEL},
      {"Enter on Cancel", [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Enter, IDCANCEL); },
       IDCANCEL},
      {"Enter in the edit field",
       [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Enter, kEditId); }, IDOK},
      {"Enter on a check box", [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Enter, kBoxId); },
       IDOK},
      {"Enter with nothing focused", [](FakeBackend& f, CDialog&) { f.Key(DialogKey::Enter, 0); },
       IDOK},
  };
  for (const Case& c : cases) {
    TestDialog dlg;
    EXPECT_EQ(Run(dlg, [&](FakeBackend& f) { c.act(f, dlg); }), c.result) << c.name;
    const bool saved = std::count(dlg.events.begin(), dlg.events.end(), "save") == 1;
    EXPECT_EQ(saved, c.result == IDOK) << c.name;
  }
}

TEST_F(DialogCoreTest, EnterPressesTheFocusedPushButtonAndEndsNothing) {
  TestDialog dlg;
  const INT_PTR result = Run(dlg, [&](FakeBackend& f) {
    EXPECT_TRUE(f.Key(DialogKey::Enter, kPressId));
    EXPECT_TRUE(f.Key(DialogKey::Enter, kPressId, false, true));  // held: again
    EXPECT_TRUE(f.Key(DialogKey::Enter, kNoTabButtonId));         // no handler, no end
    EXPECT_TRUE(dlg.IsModalLoopRunning());
  });
  EXPECT_EQ(result, kEndedByTest);
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "base press"), 2);
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "save"), 0);
}

// A window that comes forward while a key is held (another closed on its press) gets only the
// key's repeats: they do nothing there, until the key is pressed in it.
TEST_F(DialogCoreTest, RepeatsOfAKeyPressedElsewhereDoNothing) {
  TestDialog dlg;
  const INT_PTR result = Run(dlg, [&](FakeBackend& f) {
    f.focus = -2;
    for (const DialogKey key : {DialogKey::Escape, DialogKey::Enter, DialogKey::Tab}) {
      EXPECT_TRUE(f.Key(key, kEditId, false, true));
    }
    EXPECT_TRUE(f.Key(DialogKey::Enter, kPressId, false, true));
    EXPECT_EQ(f.focus, -2);
    EXPECT_TRUE(dlg.IsModalLoopRunning());
    f.Key(DialogKey::Escape, kEditId);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "base press"), 0);
}

TEST_F(DialogCoreTest, TabAndShiftTabGoRoundTheTabStopsInTemplateOrder) {
  TestDialog dlg;
  Run(dlg, [](FakeBackend& f) {
    const auto idAfter = [&f](int fromId, bool shift) {
      f.focus = -2;
      EXPECT_TRUE(f.Key(DialogKey::Tab, fromId, shift));
      return f.window.ControlId(f.focus);
    };
    // The static text and the push button without a tab stop are passed over.
    const std::vector<int> order{kPressId, kBoxId, kEditId, kBox2Id, IDCANCEL, kPressId};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      EXPECT_EQ(idAfter(order[i], false), order[i + 1]) << order[i];
      EXPECT_EQ(idAfter(order[i + 1], true), order[i]) << order[i + 1];
    }
    // From a control that got the focus by a click, and from nowhere.
    EXPECT_EQ(idAfter(kNoTabButtonId, false), kBox2Id);
    EXPECT_EQ(idAfter(kNoTabButtonId, true), kEditId);
    EXPECT_EQ(idAfter(0, false), kPressId);
    EXPECT_EQ(idAfter(0, true), IDCANCEL);
    // Tab with Ctrl, Alt or Meta is the platform's.
    for (const int chord : {0, 1, 2}) {
      KeyPress key{DialogKey::Tab};
      key.focus = f.Index(kPressId);
      (chord == 0 ? key.control : chord == 1 ? key.alt : key.meta) = true;
      f.focus = -2;
      EXPECT_FALSE(f.window.OnKey(key)) << chord;
      EXPECT_EQ(f.focus, -2);
    }
  });
}

// A second window beside the first, each from its own template: one modal, one made with
// Create under the same loop. Each has its own controls, timers, keyboard, paints and end.
TEST_F(DialogCoreTest, TwoWindowsRunSideBySideEachFromItsOwnTemplate) {
  constexpr UINT kSideTemplateId = kTemplateId + 1;
  const DialogItemTemplate sideItems[] = {
      {kBoxId, ControlKind::AutoCheckBox, kBoxText, 4, 4, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
      {IDCANCEL, ControlKind::PushButton, kCancelText, 4, 20, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
  };
  const DialogTemplate side{kSideTemplateId, kBoxText, 0, 0, 100, 60, WS_POPUP | WS_CAPTION, 0, 8,
                            "MS Shell Dlg",  sideItems};
  const DialogTemplate* const both[] = {&kTemplate, &side};
  SetDialogTemplates(both);

  TestDialog main;
  TestDialog beside(kSideTemplateId);
  const INT_PTR result = Run(main, [&](FakeBackend& first) {
    ASSERT_TRUE(beside.Create(&main));
    FakeBackend& second = *FakeBackend::current;
    ASSERT_NE(&second, &first);
    EXPECT_TRUE(second.shown);
    EXPECT_EQ(second.beside, &first);  // placed beside the window it was made for
    EXPECT_TRUE(second.activated);
    beside.BringToFront();
    EXPECT_EQ(second.raised, 1);
    EXPECT_EQ(second.title, "Box");
    EXPECT_EQ(second.controls.size(), 2u);
    EXPECT_EQ(second.focus, 0);
    EXPECT_EQ(beside.GetBackBuffer()->Bounds(), (RECT{0, 0, 150, 98}));
    EXPECT_FALSE(beside.SetDlgItemText(kEditId, "x"));  // none in its template

    // Timers with the same id, each delivered to its own window.
    main.SetTimer(1, 25);
    beside.SetTimer(1, 40);
    first.Expire(first.lastHandle);
    second.Expire(second.lastHandle);
    second.Expire(second.lastHandle);
    EXPECT_EQ(main.timers, (std::vector<UINT_PTR>{1}));
    EXPECT_EQ(beside.timers, (std::vector<UINT_PTR>{1, 1}));

    // Each paints its own pending region into its own picture.
    first.window.PaintPending();
    second.window.PaintPending();
    beside.paintColour = RGB(0, 0, 255);
    beside.InvalidateRect(nullptr, TRUE);
    EXPECT_FALSE(first.window.HasPendingPaint());
    second.window.PaintPending();
    EXPECT_EQ(main.GetBackBuffer()->Colour(20, 20), RGB(10, 20, 30));
    EXPECT_EQ(beside.GetBackBuffer()->Colour(20, 20), RGB(0, 0, 255));

    // Tab goes round one window's controls; Escape ends that window alone.
    EXPECT_TRUE(second.Key(DialogKey::Tab, kBoxId));
    EXPECT_EQ(second.focus, 1);
    EXPECT_EQ(first.focus, 0);
    second.Key(DialogKey::Escape, kBoxId);
    EXPECT_TRUE(beside.ended());
    EXPECT_FALSE(second.shown);  // an ended dialog beside another goes out of sight
    beside.BringToFront();
    EXPECT_EQ(second.raised, 1);
    EXPECT_FALSE(main.ended());
    EXPECT_TRUE(main.IsModalLoopRunning());
    EXPECT_TRUE(second.timers.empty());
    EXPECT_EQ(first.timers.size(), 1u);
    second.Click(kBoxId);
    EXPECT_EQ(beside.events, (std::vector<std::string>{"load", "init"}));
    beside.DestroyWindow();
    EXPECT_EQ(beside.GetBackend(), nullptr);
    // Made without activating, it leaves the keyboard to the window it stands beside.
    ASSERT_TRUE(beside.Create(&main, FALSE));
    EXPECT_TRUE(FakeBackend::current->shown);
    EXPECT_FALSE(FakeBackend::current->activated);
    beside.DestroyWindow();
    first.Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // Made again, it starts afresh.
  Run(beside, [&](FakeBackend& f) {
    EXPECT_FALSE(beside.ended());
    EXPECT_EQ(f.controls.size(), 2u);
  });
}

TEST_F(DialogCoreTest, AcceleratorsTurnTheirKeyAloneIntoACommandOnce) {
  TestDialog dlg;
  const Accelerator keys[] = {{DialogKey::F2, kPressId}};
  Run(dlg, [&](FakeBackend& fake) {
    EXPECT_FALSE(fake.Key(DialogKey::F2, kEditId));  // none bound yet: the control gets it
    dlg.SetAccelerators(keys);
    EXPECT_TRUE(fake.Key(DialogKey::F2, kEditId));
    EXPECT_TRUE(fake.Key(DialogKey::F2, kEditId, false, true));  // held: no second command
    EXPECT_FALSE(fake.Key(DialogKey::F2, kEditId, true));        // Shift+F2 is not F2
    EXPECT_FALSE(dlg.OnKey(KeyPress{DialogKey::F2, false, true, false, false, false, -1}));
    EXPECT_EQ(dlg.events, (std::vector<std::string>{"load", "init", "base press"}));
  });
}

TEST_F(DialogCoreTest, AnEndedDialogTakesNoMoreInput) {
  TestDialog dlg;
  EXPECT_EQ(Run(dlg,
                [&](FakeBackend& f) {
                  dlg.SetTimer(7, 25);
                  const int handle = f.lastHandle;
                  f.Key(DialogKey::Escape, kEditId);
                  EXPECT_TRUE(f.timers.empty());  // stopped with the dialog
                  EXPECT_TRUE(f.disabled);
                  EXPECT_EQ(f.loopsEnded, 1);
                  EXPECT_FALSE(f.Key(DialogKey::Enter, kEditId));
                  f.Click(kPressId);
                  f.Expire(handle);
                  f.window.OnClose();
                  EXPECT_EQ(dlg.SetTimer(8, 25), 0u);
                  const int paints = dlg.paints;
                  dlg.InvalidateRect(nullptr, TRUE);
                  f.window.PaintPending();
                  EXPECT_EQ(dlg.paints, paints);
                }),
            IDCANCEL);
  EXPECT_TRUE(dlg.timers.empty());
  EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "base press"), 0);
}

// ---- help

TEST_F(DialogCoreTest, F1WithoutModifiersAsksForTheDialogsTopicOnceHoweverItIsHeld) {
  const InstalledHelp help{"ru"};
  app.m_pszHelpFilePath = help.HelpFile();
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  Run(dlg, [this](FakeBackend& f) {
    // Chords belong to the platform.
    for (int chord = 0; chord < 4; ++chord) {
      KeyPress key{DialogKey::F1};
      key.focus = f.Index(kEditId);
      (chord == 0 ? key.shift : chord == 1 ? key.control : chord == 2 ? key.alt : key.meta) = true;
      EXPECT_FALSE(f.window.OnKey(key)) << chord;
    }
    // Held down before it counts as pressed: the repeats alone ask for nothing.
    for (int i = 0; i < 20; ++i) {
      EXPECT_TRUE(f.Key(DialogKey::F1, kEditId, false, true));
    }
    EXPECT_TRUE(helpCalls.empty());
    // Pressed, held, and pressed again a hundred times: the viewer that just started is enough.
    EXPECT_TRUE(f.Key(DialogKey::F1, kEditId));
    for (int i = 0; i < 100; ++i) {
      f.Key(DialogKey::F1, i % 2 == 0 ? kBoxId : 0, false, i % 3 == 0);
    }
  });
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].file, help.Page("ru"));
  EXPECT_EQ(helpCalls[0].command, HELP_CONTEXT);
  EXPECT_EQ(helpCalls[0].data, 0x20000u + kTemplateId);
  EXPECT_TRUE(g_platform.messageBoxes.empty());

  // A viewer that has said it closed is started again at once.
  HelpViewerClosed();
  TestDialog again;
  app.m_pMainWnd = &again;
  Run(again, [](FakeBackend& f) { f.Key(DialogKey::F1, kEditId); });
  EXPECT_EQ(helpCalls.size(), 2u);

  // The same launcher set again has started nothing, so the next request reaches it; without a
  // main window there is nobody to ask.
  SetHelpLauncher(SetHelpLauncher(nullptr));
  app.m_pMainWnd = nullptr;
  TestDialog other;
  Run(other, [](FakeBackend& f) { f.Key(DialogKey::F1, kEditId); });
  EXPECT_EQ(helpCalls.size(), 2u);
}

// Below the message, the pages looked for or the one the viewer did not start for; a help file
// that is no path (the page's) is handed over as it is, and a failure names nothing.
TEST_F(DialogCoreTest, AMissingDocumentOrAViewerThatCannotStartIsReported) {
  const InstalledHelp help{"ru"};
  const InstalledHelp none{};
  const struct {
    const char* name;
    std::string helpFile;
    std::vector<std::string> handedOver;  // to the launcher
    std::string detail;
  } cases[] = {
      {"document missing", none.HelpFile(), {}, "There is no help file " + none.Page("ru") + "."},
      {"viewer does not start",
       help.HelpFile(),
       {help.Page("ru")},
       "The help viewer did not start for " + help.Page("ru") + "."},
      {"the page's help does not start", "probe.HLP", {"probe.HLP"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    helpCalls.clear();
    g_platform = Platform{};
    app.m_pszHelpFilePath = c.helpFile;
    launcherSucceeds = false;
    TestDialog dlg;
    app.m_pMainWnd = &dlg;
    EXPECT_EQ(Run(dlg,
                  [&](FakeBackend& f) {
                    f.Key(DialogKey::F1, kEditId);
                    EXPECT_TRUE(dlg.IsModalLoopRunning());
                  }),
              kEndedByTest);
    std::vector<std::string> handedOver;
    for (const HelpCall& call : helpCalls) {
      handedOver.push_back(call.file);
    }
    EXPECT_EQ(handedOver, c.handedOver);
    EXPECT_EQ(
        g_platform.messageBoxes,
        (std::vector<std::pair<std::string, std::string>>{{"probe", "Failed to launch help."}}));
    EXPECT_EQ(g_platform.details, std::vector<std::string>{c.detail});
  }
  // The message is a text of the program's tables where they have it, in its language, and the
  // pages are looked for in that language first.
  const ScopedUserLanguages english({"en-US"});
  g_platform = Platform{};
  app.m_pszHelpFilePath = none.HelpFile();
  TestDialog dlg;
  app.m_pMainWnd = &dlg;
  Run(dlg, [](FakeBackend& f) { f.Key(DialogKey::F1, kEditId); });
  EXPECT_EQ(g_platform.messageBoxes, (std::vector<std::pair<std::string, std::string>>{
                                         {"probe", "The help viewer did not start."}}));
  EXPECT_EQ(g_platform.details,
            std::vector<std::string>{"There is no help file " + none.Page("en") + " or " +
                                     none.Page("ru") + "."});
}

// ---- texts and their language

TEST_F(DialogCoreTest, TheWindowShowsItsTextsInTheProgramsLanguage) {
  const struct {
    std::vector<std::string> languages;
    const char* title;
    const char* press;
    const char* box2;
  } cases[] = {
      // English has no text for the second box: the program's own language stands in.
      {{"en-GB", "ru"}, "Window probe", "Push", "Box 2"},
      {{"ru"}, "Проба окна", "Press", "Box 2"},
      {{"de-DE", "en"}, "Проба окна", "Press", "Box 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.front());
    const ScopedUserLanguages user(c.languages);
    TestDialog dlg;
    Run(dlg, [&](FakeBackend& f) {
      EXPECT_EQ(f.title, c.title);
      EXPECT_EQ(f.controls[0].text, c.press);
      EXPECT_EQ(f.controls[2].text, "");  // the edit field has no caption
      EXPECT_EQ(f.controls[5].text, c.box2);
    });
  }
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

  // A viewer that says when it has closed is one viewer until then, however long it stays open.
  gate.SetViewerReportsClose(true);
  gate.NoteStarted(t0);
  EXPECT_TRUE(gate.StartedRecently(t0 + 1h));
  gate.Reset();
  EXPECT_FALSE(gate.StartedRecently(t0 + 1h));
}

// ---- timers

TEST_F(DialogCoreTest, TimersDeliverEveryExpiryAndTheSameIdReplaces) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    EXPECT_EQ(dlg.SetTimer(7, 5), 7u);
    const int seven = f.lastHandle;
    EXPECT_EQ(dlg.SetTimer(8, 5), 8u);
    const int eight = f.lastHandle;
    EXPECT_EQ(f.timers, (std::map<int, int>{{seven, 5}, {eight, 5}}));
    f.Expire(seven);
    f.Expire(eight);
    f.Expire(seven);
    f.Expire(999);  // not ours
    // A new period for id 7 stops the old native timer; the longest period is what an int holds.
    EXPECT_EQ(dlg.SetTimer(7, 0xFFFFFFFFu), 7u);
    EXPECT_EQ(f.timers.count(seven), 0u);
    EXPECT_EQ(f.timers[f.lastHandle], std::numeric_limits<int>::max());
    f.Expire(seven);
    f.Expire(f.lastHandle);
    // A platform that cannot start one.
    FakeBackend::failTimers = true;
    EXPECT_EQ(dlg.SetTimer(10, 5), 0u);
  });
  EXPECT_EQ(dlg.timers, (std::vector<UINT_PTR>{7, 8, 7, 7}));
}

// ---- paints and what is presented

// Whether the union of rects holds every pixel of rect, and whether every one of rects lies in
// box.
bool Covers(const std::vector<RECT>& rects, const RECT& rect) {
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x < rect.right; ++x) {
      if (std::none_of(rects.begin(), rects.end(), [x, y](const RECT& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          })) {
        return false;
      }
    }
  }
  return true;
}
bool AllWithin(const std::vector<RECT>& rects, const RECT& box) {
  return std::all_of(rects.begin(), rects.end(), [&box](const RECT& r) {
    return r.left >= box.left && r.top >= box.top && r.right <= box.right &&
           r.bottom <= box.bottom && r.left < r.right && r.top < r.bottom;
  });
}

TEST_F(DialogCoreTest, AHeldWindowTakesNoInputAndPresentsItsPaintsWhenAsked) {
  TestDialog dlg;
  const INT_PTR result = Run(dlg, [&](FakeBackend& f) {
    f.window.PaintPending();
    int beforePaint = 0;
    f.window.SetBeforePaint([&] { ++beforePaint; });
    dlg.SetTimer(7, 25);
    const int handle = f.lastHandle;
    f.window.Hold(true);
    const std::vector<std::string> events = dlg.events;
    EXPECT_TRUE(f.Key(DialogKey::Escape, kEditId));  // swallowed, and ends nothing
    f.Click(kPressId);
    f.Expire(handle);
    EXPECT_EQ(f.loopsEnded, 0);
    EXPECT_EQ(dlg.events, events);
    EXPECT_TRUE(dlg.timers.empty());

    // The host's own paints draw, and reach the screen only when it asks.
    const int presents = f.presents;
    const RECT first{10, 10, 20, 20};
    const RECT second{100, 100, 120, 110};
    dlg.paintColour = RGB(200, 0, 0);
    dlg.InvalidateRect(&first, TRUE);
    f.window.PaintPending();
    dlg.InvalidateRect(&second, TRUE);
    f.window.PaintPending();
    EXPECT_EQ(dlg.paints, 3);
    EXPECT_EQ(beforePaint, 2);
    EXPECT_EQ(f.presents, presents);
    f.window.PresentHeld();
    EXPECT_EQ(f.presents, presents + 1);
    EXPECT_TRUE(Covers(f.presented, first));
    EXPECT_TRUE(Covers(f.presented, second));
    EXPECT_TRUE(AllWithin(f.presented, RECT{0, 8, 128, 112}));

    // The release shows what was painted since, and input counts again.
    dlg.InvalidateRect(&first, TRUE);
    f.window.PaintPending();
    f.window.Hold(false);
    EXPECT_EQ(f.presents, presents + 2);
    EXPECT_TRUE(Covers(f.presented, first));
    f.Expire(handle);
    EXPECT_EQ(dlg.timers, std::vector<UINT_PTR>{7});
    f.Key(DialogKey::Escape, kEditId);
    EXPECT_EQ(f.loopsEnded, 1);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogCoreTest, APaintErasesRedrawsAndPresentsOnlyTheInvalidatedTiles) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    // The first paint: the whole client area, erased, all of it presented.
    EXPECT_TRUE(f.window.HasPendingPaint());
    f.window.PaintPending();
    EXPECT_EQ(dlg.paints, 1);
    EXPECT_EQ(dlg.atPaintStart, kDialogBackground);
    EXPECT_TRUE(Covers(f.presented, kClient));
    const Bitmap& image = *dlg.GetBackBuffer();
    EXPECT_EQ(image.Colour(299, 243), RGB(10, 20, 30));

    // Asked for twice, painted once: erased first, drawn through the clip, and only the tiles
    // (16 x 8 pixels) that the paint changed are presented.
    const RECT rect{10, 10, 50, 40};
    dlg.paintColour = RGB(200, 0, 0);
    dlg.InvalidateRect(&rect, TRUE);
    dlg.InvalidateRect(&rect, TRUE);
    f.window.PaintPending();
    f.window.PaintPending();
    EXPECT_EQ(dlg.paints, 2);
    EXPECT_EQ(dlg.atPaintStart, kDialogBackground);
    EXPECT_EQ(image.Colour(10, 10), RGB(200, 0, 0));
    EXPECT_EQ(image.Colour(49, 39), RGB(200, 0, 0));
    for (const auto& [x, y] : {std::pair{50, 39}, {49, 40}, {9, 10}}) {
      EXPECT_EQ(image.Colour(x, y), RGB(10, 20, 30)) << x << "," << y;
    }
    EXPECT_TRUE(Covers(f.presented, rect));
    EXPECT_TRUE(AllWithin(f.presented, RECT{0, 8, 64, 40}));

    // A rectangle reaching far outside the client area is clipped to it.
    const RECT huge{std::numeric_limits<std::int32_t>::min(), -5,
                    std::numeric_limits<std::int32_t>::max(), 5};
    dlg.paintColour = RGB(0, 0, 200);
    dlg.InvalidateRect(&huge, TRUE);
    f.window.PaintPending();
    EXPECT_EQ(image.Colour(299, 4), RGB(0, 0, 200));
    EXPECT_EQ(image.Colour(299, 5), RGB(10, 20, 30));
    EXPECT_TRUE(AllWithin(f.presented, RECT{0, 0, 300, 8}));
  });
}

TEST_F(DialogCoreTest, WhatThePlatformRepaintsByItselfIsErasedAndPresentedWhole) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    f.window.PaintPending();
    const RECT asked{0, 0, 100, 50};
    const RECT exposed{144, 96, 208, 144};  // whole tiles
    dlg.paintColour = RGB(1, 1, 1);
    dlg.InvalidateRect(&asked, TRUE);
    // One paint of both, as a platform merges them: both parts are erased, and the whole region
    // is presented.
    const RECT region[] = {asked, exposed};
    f.window.Paint(region, true);
    EXPECT_EQ(dlg.atPaintStart, kDialogBackground);
    EXPECT_TRUE(Covers(f.presented, asked));
    EXPECT_TRUE(Covers(f.presented, exposed));
    EXPECT_FALSE(f.window.HasPendingPaint());
    // Asked for with erase, on a screen that may have lost the picture: all of it again.
    dlg.paintColour = RGB(2, 2, 2);
    dlg.InvalidateRect(&exposed, TRUE);
    f.window.Paint(std::span(&exposed, 1), false);
    EXPECT_EQ(dlg.atPaintStart, RGB(1, 1, 1));  // (20, 20) lies outside this paint
    EXPECT_TRUE(Covers(f.presented, exposed));
    // A paint we asked for presents everything where the screen may have lost it.
    dlg.drawNothing = true;
    dlg.InvalidateRect(&exposed, TRUE);
    f.window.Paint(std::span(&exposed, 1), false);
    EXPECT_TRUE(Covers(f.presented, exposed));
    // A repaint that holds parts nobody asked for presents all of its region.
    dlg.InvalidateRect(&asked, TRUE);
    f.window.Paint(region, true);
    EXPECT_TRUE(Covers(f.presented, asked));
  });
}

TEST_F(DialogCoreTest, AFailedPaintContextEndsThePaintAndTheRegionCountsAsPainted) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    f.window.PaintPending();
    const RECT rect{0, 0, 100, 100};
    dlg.paintColour = RGB(1, 2, 3);
    dlg.GetRasterDevice()->FailNextPaintContext();
    dlg.InvalidateRect(&rect, TRUE);
    f.window.PaintPending();
    EXPECT_EQ(dlg.paints, 2);
    EXPECT_FALSE(f.window.HasPendingPaint());
    EXPECT_EQ(dlg.GetBackBuffer()->Colour(20, 20), kDialogBackground);
    dlg.InvalidateRect(&rect, TRUE);
    f.window.PaintPending();
    EXPECT_EQ(dlg.GetBackBuffer()->Colour(20, 20), RGB(1, 2, 3));
  });
}

TEST_F(DialogCoreTest, InvalidationsDuringAPaintBelongToTheNext) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    f.window.PaintPending();
    const RECT rect{0, 0, 40, 40};
    dlg.duringPaint = [&] { dlg.InvalidateRect(&rect, TRUE); };
    dlg.InvalidateRect(&rect, TRUE);
    f.window.PaintPending();
    EXPECT_TRUE(f.window.HasPendingPaint());
    dlg.duringPaint = nullptr;
    f.window.PaintPending();
    EXPECT_FALSE(f.window.HasPendingPaint());
    EXPECT_EQ(dlg.paints, 3);
  });
}

// ---- controls

TEST_F(DialogCoreTest, ControlTextsChecksAndNames) {
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    CString text;
    EXPECT_TRUE(dlg.SetDlgItemText(kEditId, "Фаза 0.14"));
    EXPECT_EQ(dlg.GetDlgItemText(kEditId, text), 13);  // bytes of UTF-8
    EXPECT_EQ(text, "Фаза 0.14");
    EXPECT_TRUE(dlg.SetDlgItemText(kLabelId, nullptr));
    EXPECT_EQ(dlg.GetDlgItemText(kLabelId, text), 0);

    EXPECT_EQ(dlg.IsDlgButtonChecked(kBoxId), BST_UNCHECKED);
    EXPECT_TRUE(dlg.CheckDlgButton(kBoxId, BST_CHECKED));
    EXPECT_TRUE(f.controls[1].checked);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kBoxId), BST_CHECKED);
    f.controls[5].checked = true;  // toggled by the user
    EXPECT_EQ(dlg.IsDlgButtonChecked(kBox2Id), BST_CHECKED);
    // Only check boxes have a check.
    f.controls[0].checked = true;
    EXPECT_EQ(dlg.IsDlgButtonChecked(kPressId), BST_UNCHECKED);
    EXPECT_FALSE(dlg.CheckDlgButton(kPressId, BST_CHECKED));
    EXPECT_FALSE(dlg.CheckDlgButton(kEditId, BST_CHECKED));

    EXPECT_TRUE(dlg.SetDlgItemAccessibleText(kEditId, "Amplitude"));
    EXPECT_EQ(f.controls[2].name, "Amplitude");
    EXPECT_TRUE(dlg.SetPaintedAreaAccessibleText(RECT{-10, -10, 600, 400}, "Picture", ""));
    EXPECT_EQ(f.paintedArea, (RECT{0, 0, 300, 244}));
    EXPECT_FALSE(dlg.SetPaintedAreaAccessibleText(RECT{300, 0, 400, 10}, "Outside", ""));
    EXPECT_EQ(f.paintedAreaName, "Picture");

    for (const int missing : {999, 0}) {
      EXPECT_FALSE(dlg.SetDlgItemText(missing, "x"));
      EXPECT_EQ(dlg.GetDlgItemText(missing, text), 0);
      EXPECT_EQ(dlg.IsDlgButtonChecked(missing), BST_UNCHECKED);
      EXPECT_FALSE(dlg.SetDlgItemAccessibleText(missing, "x"));
    }
  });
  // Without a window.
  CString text;
  EXPECT_FALSE(dlg.SetDlgItemText(kEditId, "x"));
  EXPECT_EQ(dlg.GetDlgItemText(kEditId, text), 0);
  EXPECT_EQ(dlg.SetTimer(1, 1), 0u);
  EXPECT_FALSE(dlg.InvalidateRect(nullptr, TRUE));
  EXPECT_EQ(dlg.GetBackBuffer(), nullptr);
}

// An edit field holds 32767 UTF-16 units: a text set or read beyond is cut there, before a
// character that needs two units and finds one; other controls keep any length.
TEST_F(DialogCoreTest, EditTextsAreCutAtTheLimitNeverInsideACharacter) {
  const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600: a surrogate pair in UTF-16
  const std::string cyrillic = "\xD0\xA4";      // U+0424: one unit, two bytes
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {std::string(32767, 'a'), std::string(32767, 'a')},
      {std::string(32768, 'a'), std::string(32767, 'a')},
      {std::string(32765, 'a') + pair, std::string(32765, 'a') + pair},
      {std::string(32766, 'a') + pair, std::string(32766, 'a')},
      {std::string(32766, 'a') + cyrillic + "b", std::string(32766, 'a') + cyrillic},
      {std::string(32766, 'a') + "\xFF" + "b", std::string(32766, 'a') + "\xFF"},
      {pair + pair, pair + pair},
  };
  TestDialog dlg;
  Run(dlg, [&](FakeBackend& f) {
    const int edit = f.Index(kEditId);
    CString text;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text.size());
      EXPECT_TRUE(dlg.SetDlgItemText(kEditId, c.text.c_str()));
      EXPECT_TRUE(f.controls[edit].text == c.kept);
      // Put there by something outside the program: read back cut.
      f.controls[edit].text = c.text;
      EXPECT_EQ(dlg.GetDlgItemText(kEditId, text), static_cast<int>(c.kept.size()));
      EXPECT_TRUE(text.str() == c.kept);
    }
    const std::string longLabel(40000, 'x');
    dlg.SetDlgItemText(kLabelId, longLabel.c_str());
    EXPECT_EQ(dlg.GetDlgItemText(kLabelId, text), 40000);
  });
}

TEST_F(DialogCoreTest, TheApplicationTakesItsNameAndHelpFileFromThePlatform) {
  TestApp plain;
  EXPECT_EQ(plain.m_pszAppName, "probe");
  EXPECT_EQ(plain.m_pszHelpFilePath, "/opt/probe/bin/probe.HLP");
  EXPECT_NE(LoadIconResource(128), nullptr);
  EXPECT_EQ(LoadIconResource(128), LoadIconResource(128));
  EXPECT_EQ(LoadIconResource(129), nullptr);
}

}  // namespace
