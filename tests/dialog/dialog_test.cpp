// The main dialog driven like a user: start-up state, keyboard and closing paths, help, the
// clock with Pause and Step, Apply, the layout and numbers under comma-decimal locales.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "model/animation_clock.h"
#include "platform/window/help_viewer.h"
#include "platform/window/qt/dialog_look.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"
#include "res/texts.h"
#include "tests/texts/scoped_user_languages.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"

namespace {

// Drives a real CFeederDlg with synthesised keys and clicks, and checks what it leaves in a
// FeederState. The fixture owns one state and one app; Run puts a fresh dialog on that state, runs
// it modally, calls the test's script while the modal loop is alive and returns the modal result.
// The state outlives the dialog, so checks can stand inside the script or after Run, and a test
// that needs start values for a further dialog must reset the state itself. Help requests go to a
// launcher installed in SetUp, which records them as HelpCall entries until TearDown puts the
// previous launcher back.
struct HelpCall {
  std::string file;
  UINT command;
  DWORD data;
};

class FeederDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousLauncher_ = SetHelpLauncher([this](const std::string& file, UINT command, DWORD data) {
      helpCalls.push_back(HelpCall{file, command, data});
      return launcherSucceeds;
    });
  }
  // The recording launcher holds this fixture's address, so it has to be replaced before the
  // fixture is destroyed. GoogleTest calls TearDown even after a failed ASSERT.
  void TearDown() override { SetHelpLauncher(previousLauncher_); }

  // Runs a fresh dialog on `state` as the application's main window.
  INT_PTR Run(const std::function<void(CFeederDlg&)>& script) {
    CFeederDlg dlg(state);
    // The dialog lives just for this call, so the pointer must not outlast it; the closing-path
    // test checks that it is null again after Run.
    app.m_pMainWnd = &dlg;
    return RunModal(dlg, [&script](CDialog& d) { script(static_cast<CFeederDlg&>(d)); });
  }

  static QWidget* Item(CWnd& dlg, int id) { return ControlWidget(dlg, id); }
  static void Key(CWnd& dlg, int id, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Item(dlg, id)->setFocus();
    QTest::keyClick(Item(dlg, id), key, mods);
  }
  static void Click(CWnd& dlg, int id) { QTest::mouseClick(Item(dlg, id), Qt::LeftButton); }
  static std::string Text(CWnd& dlg, int id) {
    CString text;
    dlg.GetDlgItemText(id, text);
    return text.str();
  }
  // Runs one more paint and waits for it, so that no frame a tick asked for is still to come.
  bool Settled(CFeederDlg& d) {
    return RepaintAndWait(d, [this] { return state.history.frameCounter; });
  }
  // The model as the data-exchange hook leaves it: threshold from the current parameters.
  static float ExpectedThreshold(WaveModel model) {
    model.UpdateReversalThreshold();
    return model.reversalThreshold;
  }
  // Something the hook would undo, to see whether it ran.
  void Disturb() {
    state.redrawRect = RECT{1, 2, 3, 4};
    state.model.reversalThreshold = -12345.0f;
  }
  bool HookRanSinceDisturb() const {
    return state.redrawRect == RECT{0, 0, 600, 400} && state.model.reversalThreshold != -12345.0f;
  }

  // The program's own language, whatever the environment's.
  const ScopedUserLanguages russian_{{"ru"}};
  FeederState state;
  CFeederApp app{state};
  std::vector<HelpCall> helpCalls;
  // What the recording launcher reports back to the code that asked for help.
  bool launcherSucceeds = true;

 private:
  HelpLauncher previousLauncher_;
};

TEST_F(FeederDialogTest, StartsWithTheParametersWaveBoxesAndFocusOnExit) {
  // The rectangle is still empty here and is 600 x 400 inside the script, so it is opening the
  // dialog that fills it.
  EXPECT_EQ(state.redrawRect, RECT{});
  Run([this](CFeederDlg& d) {
    EXPECT_EQ(Text(d, IDC_EDIT_UF), "120");
    EXPECT_EQ(Text(d, IDC_EDIT_UR), "80");
    EXPECT_EQ(Text(d, IDC_EDIT_PHASE), "0.14");
    for (const int box : {IDC_SHOW_U, IDC_SHOW_UF, IDC_SHOW_UR, IDC_SHOW_US, IDC_SHOW_UB}) {
      EXPECT_EQ(d.IsDlgButtonChecked(box), BST_CHECKED) << box;
    }
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DIRECTION), BST_UNCHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_PAUSE), BST_UNCHECKED);
    EXPECT_EQ(FocusWidget(), Item(d, IDCANCEL));
    EXPECT_EQ(state.redrawRect, (RECT{0, 0, 600, 400}));
    EXPECT_EQ(std::string(state.formatBuffer), "0.14");  // the last text formatted

    // The icon is loaded and answers the drag-icon query, and is never set on the window.
    EXPECT_NE(d.m_hIcon, nullptr);
    EXPECT_EQ(d.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(d.m_hIcon));
    EXPECT_TRUE(WindowWidget(d)->windowIcon().isNull());
    EXPECT_EQ(WindowWidget(d)->windowTitle().toStdString(), "Модель процесса в фидере.");
  });
}

TEST_F(FeederDialogTest, TabOrderIsTheTemplateOrder) {
  Run([](CFeederDlg& d) {
    const std::vector<int> expected{IDCANCEL,    IDC_APPLY,   IDC_SHOW_U,     IDC_SHOW_UR,
                                    IDC_SHOW_UF, IDC_SHOW_US, IDC_SHOW_UB,    IDC_DIRECTION,
                                    IDC_EDIT_UF, IDC_EDIT_UR, IDC_EDIT_PHASE, IDC_PAUSE,
                                    IDC_STEP,    IDCANCEL};
    // The first entry is the control focused before any Tab. The 13 presses that follow walk the
    // 13 controls and come back to Exit, hence 14 entries with IDCANCEL at both ends.
    std::vector<int> order{ControlIdOf(d, FocusWidget())};
    for (std::size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(FocusWidget(), Qt::Key_Tab);
      order.push_back(ControlIdOf(d, FocusWidget()));
    }
    EXPECT_EQ(order, expected);
  });
}

TEST_F(FeederDialogTest, EveryClosingPathEndsWithItsResult) {
  struct Case {
    const char* name;
    std::function<void(CFeederDlg&)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Enter at start (Exit has the focus)",
       [](CFeederDlg&) { QTest::keyClick(FocusWidget(), Qt::Key_Return); }, IDCANCEL},
      {"Space at start", [](CFeederDlg&) { QTest::keyClick(FocusWidget(), Qt::Key_Space); },
       IDCANCEL},
      {"click on Exit", [](CFeederDlg& d) { Click(d, IDCANCEL); }, IDCANCEL},
      {"Escape in an edit field", [](CFeederDlg& d) { Key(d, IDC_EDIT_PHASE, Qt::Key_Escape); },
       IDCANCEL},
      {"Escape on a check box", [](CFeederDlg& d) { Key(d, IDC_PAUSE, Qt::Key_Escape); }, IDCANCEL},
      {"Escape on Apply", [](CFeederDlg& d) { Key(d, IDC_APPLY, Qt::Key_Escape); }, IDCANCEL},
      {"close request", [](CFeederDlg& d) { WindowWidget(d)->close(); }, IDCANCEL},
      {"Enter in the Uf field after typing",
       [](CFeederDlg& d) {
         // The field starts with "120"; clearing it makes the typed "5" its whole text. The
         // amplitude must still be 120 afterwards, which shows that ending with IDOK does not read
         // the field.
         d.SetDlgItemText(IDC_EDIT_UF, "");
         QTest::keyClicks(Item(d, IDC_EDIT_UF), "5");
         Key(d, IDC_EDIT_UF, Qt::Key_Return);
       },
       IDOK},
      {"Enter in the d field", [](CFeederDlg& d) { Key(d, IDC_EDIT_PHASE, Qt::Key_Enter); }, IDOK},
      {"Enter on a wave box", [](CFeederDlg& d) { Key(d, IDC_SHOW_UR, Qt::Key_Return); }, IDOK},
      {"Enter on Pause", [](CFeederDlg& d) { Key(d, IDC_PAUSE, Qt::Key_Return); }, IDOK},
  };
  for (const Case& c : cases) {
    // Each case starts afresh, because the previous one may have left Disturb's values in the
    // state.
    state = FeederState{};
    const INT_PTR result = Run([&](CFeederDlg& d) {
      // Done inside the script, after opening has already filled in the rectangle, so a later
      // repair of these values comes from the closing path.
      Disturb();
      c.act(d);
    });
    EXPECT_EQ(result, c.result) << c.name;
    // IDOK runs the data-exchange hook once more; no path applies the fields.
    EXPECT_EQ(HookRanSinceDisturb(), c.result == IDOK) << c.name;
    // After IDCANCEL the threshold is still Disturb's -12345, so there is nothing to compare.
    if (c.result == IDOK) {
      EXPECT_EQ(state.model.reversalThreshold, ExpectedThreshold(state.model)) << c.name;
    }
    EXPECT_EQ(state.model.incidentAmplitude, 120.0f) << c.name;
    EXPECT_EQ(app.m_pMainWnd, nullptr) << c.name;
  }
}

TEST_F(FeederDialogTest, EnterOnApplyOrStepPressesItAndEndsNothingSpaceTogglesABox) {
  const INT_PTR result = Run([this](CFeederDlg& d) {
    // Paused, so that Step has a held animation to act on.
    d.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
    d.SetDlgItemText(IDC_EDIT_UF, "33");
    Key(d, IDC_APPLY, Qt::Key_Return);
    EXPECT_EQ(state.model.incidentAmplitude, 33.0f);
    Key(d, IDC_STEP, Qt::Key_Enter);
    // No Pump comes between the key and this check, so the request is still waiting for a tick to
    // consume it.
    EXPECT_EQ(state.model.stepRequested, 1);
    EXPECT_TRUE(d.IsModalLoopRunning());

    Key(d, IDC_DIRECTION, Qt::Key_Space);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DIRECTION), BST_CHECKED);
    // This box starts checked and Direction starts unchecked, so the two together show Space
    // switching in both directions.
    Key(d, IDC_SHOW_U, Qt::Key_Space);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_SHOW_U), BST_UNCHECKED);
    EXPECT_TRUE(d.IsModalLoopRunning());
  });
  // This is the result when the script finishes with the dialog still open; IDOK or IDCANCEL would
  // mean that a key had closed it.
  EXPECT_EQ(result, kEndedByTest);
}

// The program's help file as it is named beside the program in the build tree, whose help
// document the build generates.
const std::string kBuiltHelpFile = std::string(FEEDER_PROGRAM_DIR) + "/feeder.HLP";

TEST_F(FeederDialogTest, F1OpensTheBuiltHelpDocumentOrReportsFailure) {
  // The program's help file is named after the executable, beside it.
  const std::string ownHelpFile = app.m_pszHelpFilePath;
  const std::string exe = QApplication::applicationFilePath().toStdString();
  EXPECT_EQ(ownHelpFile, exe.substr(0, exe.rfind('/')) + "/dialog_tests.HLP");

  app.m_pszHelpFilePath = kBuiltHelpFile;
  Run([](CFeederDlg& d) {
    // Shift+F1 must do nothing: two keys are pressed but a single help call is expected below.
    Key(d, IDC_EDIT_UR, Qt::Key_F1, Qt::ShiftModifier);
    Key(d, IDC_EDIT_UR, Qt::Key_F1);
  });
  // The path is normalised because it is compared as text with the one the launcher received.
  const std::string document =
      std::filesystem::path(std::string(FEEDER_BUILD_DIR) + "/share/feeder/help/ru/index.html")
          .lexically_normal()
          .string();
  // Fatal on failure, because the lines below index the first call.
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].file, document);
  EXPECT_EQ(helpCalls[0].command, HELP_CONTEXT);
  EXPECT_EQ(helpCalls[0].data, 0x20066u);

  // No document for this executable's name: the failure box, titled with the program's name.
  app.m_pszHelpFilePath = ownHelpFile;
  SetHelpLauncher(SetHelpLauncher(nullptr));  // set again: no viewer started by it yet
  std::string text;
  std::string title;
  const INT_PTR result = Run([&](CFeederDlg& d) {
    // Queued before F1 is pressed, because the failure box runs its own event loop and Key does
    // not return until the box is closed. The timer fires inside that loop, records the texts and
    // accepts the box.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text().toStdString();
        title = box->windowTitle().toStdString();
        box->accept();
      }
    });
    Key(d, IDC_PAUSE, Qt::Key_F1);
  });
  EXPECT_EQ(result, kEndedByTest);
  // Still the one call from the first dialog: with no document to open, the launcher is not
  // called.
  EXPECT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(text, "Failed to launch help.");
  EXPECT_EQ(title, "dialog_tests");
}

// The built help has a page in each language the program has texts in, in that language, and
// every picture they show was drawn by the build.
TEST(BuiltHelp, HasEveryLanguageAndEveryPictureItShows) {
  for (const StringTable* table : FeederStringTables()) {
    const char* language = table->language;
    SCOPED_TRACE(language);
    const std::string page =
        HelpDocumentPath(HelpDocumentCandidates(kBuiltHelpFile, {std::string(language)}));
    ASSERT_TRUE(page.ends_with(std::string("/") + language + "/index.html")) << page;
    QFile file(QString::fromStdString(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("http"), Qt::CaseInsensitive));
    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& match : image.globalMatch(html)) {
      const QString picture =
          QFileInfo(QFileInfo(file).dir(), match.captured(1)).absoluteFilePath();
      QImage drawn(picture);
      EXPECT_EQ(drawn.size(), QSize(600, 400)) << picture.toStdString();
      ++pictures;
    }
    EXPECT_EQ(pictures, 9);
  }
}

TEST_F(FeederDialogTest, TicksAdvanceWhileRunningPauseHoldsAndTwoStepsGiveOneFrame) {
  Run([this](CFeederDlg& d) {
    const float start = state.model.incidentPhase;
    // The dialog's own timer runs the frames.
    ASSERT_TRUE(WaitFor([this] { return state.history.frameCounter > 1u; }));
    EXPECT_GT(state.model.incidentPhase, start);
    EXPECT_LT(state.model.reflectedPhase, start);  // rotation sign -1

    Key(d, IDC_PAUSE, Qt::Key_Space);
    ASSERT_TRUE(Settled(d));
    const WaveModel paused = state.model;
    const std::uint32_t frames = state.history.frameCounter;
    Pump(150);
    EXPECT_EQ(state.model.incidentPhase, paused.incidentPhase);
    EXPECT_EQ(state.history.frameCounter, frames);

    // Two presses before a tick, then two ticks (the clicks run no event loop in between, so
    // no tick of the timer can come between them either).
    Click(d, IDC_STEP);
    Click(d, IDC_STEP);
    d.SendMessage(WM_TIMER, ANIMATION_TIMER_ID);
    d.SendMessage(WM_TIMER, ANIMATION_TIMER_ID);
    ASSERT_TRUE(WaitFor([this, frames] { return state.history.frameCounter != frames; }));
    EXPECT_EQ(state.model.incidentPhase,
              static_cast<float>(static_cast<double>(paused.incidentPhase) + PHASE_STEP));
    EXPECT_EQ(state.model.stepRequested, 0);
    EXPECT_EQ(state.history.frameCounter, frames + 1);

    // With the animation held, controls repainting themselves run no frame.
    QTest::mouseMove(Item(d, IDC_SHOW_US));
    QTest::keyClick(Item(d, IDC_SHOW_US), Qt::Key_Space);
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    Item(d, IDC_EDIT_UR)->setFocus();
    QTest::keyClicks(Item(d, IDC_EDIT_UR), "1");
    Pump(QApplication::cursorFlashTime() + 100);
    EXPECT_EQ(state.history.frameCounter, frames + 1);
  });
}

TEST_F(FeederDialogTest, ApplyReadsEachFieldAsPercentF) {
  struct Row {
    const char* text;
    // False where scanning finds no number at all; Apply must then leave the member as it was.
    bool converts;
    float value;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // As with %f, leading blanks are skipped and scanning stops at the first character that cannot
  // continue the number: "12abc" gives 12, "1.5.3" gives 1.5 and "0,14" gives 0. Overflow gives
  // infinity and underflow zero, while "inf" and "nan" count as no number.
  const Row rows[] = {
      {"  42", true, 42.0f},  {"-3.5e2", true, -350.0f}, {".5", true, 0.5f},
      {"5.", true, 5.0f},     {"12abc", true, 12.0f},    {"1.5.3", true, 1.5f},
      {"1e", true, 1.0f},     {"0,14", true, 0.0f},      {"1e39", true, kInf},
      {"-1e39", true, -kInf}, {"1e-50", true, 0.0f},     {"0.14", true, 0.14f},
      {"", false, 0},         {"   ", false, 0},         {"abc", false, 0},
      {".", false, 0},        {"-", false, 0},           {"e5", false, 0},
      {"inf", false, 0},      {"nan", false, 0},
  };
  struct Field {
    int id;
    // A pointer to member lets one loop test all three fields against the same rows.
    float WaveModel::*member;
  };
  const Field fields[] = {{IDC_EDIT_UF, &WaveModel::incidentAmplitude},
                          {IDC_EDIT_UR, &WaveModel::reflectedAmplitude},
                          {IDC_EDIT_PHASE, &WaveModel::antinodeDistance}};
  Run([&](CFeederDlg& d) {
    d.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
    for (const Field& field : fields) {
      for (const Row& row : rows) {
        state.model = WaveModel{};
        // No row converts to 77, so finding 77 afterwards means that Apply did not write the
        // member.
        state.model.*field.member = 77.0f;
        d.SetDlgItemText(field.id, row.text);
        Click(d, IDC_APPLY);
        const float expected = row.converts ? row.value : 77.0f;
        // Compared bit by bit, because a float comparison would take -0 and 0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(state.model.*field.member),
                  std::bit_cast<std::uint32_t>(expected))
            << field.id << " \"" << row.text << "\"";
        EXPECT_EQ(Text(d, field.id), row.text);  // the field keeps what was typed
      }
      // Puts the start text back before the next field's turn, since Apply reads the other fields
      // as well.
      d.SetDlgItemText(field.id, field.id == IDC_EDIT_PHASE ? "0.14"
                                 : field.id == IDC_EDIT_UF  ? "120"
                                                            : "80");
    }
  });
}

TEST_F(FeederDialogTest, ApplyResetsPhasesAndThresholdAndNothingElse) {
  Run([this](CFeederDlg& d) {
    Key(d, IDC_PAUSE, Qt::Key_Space);
    ASSERT_TRUE(Settled(d));
    // Apply without editing reads back exactly the start values.
    WaveModel before = state.model;
    before.incidentPhase = 5.0f;
    before.reflectedPhase = -3.0f;
    before.rotationSign = 1.0f;
    before.reversalArmed = 1;
    before.previousMagnitude = 9.0f;
    before.stepRequested = 0;
    state.model = before;
    const TraceHistory history = state.history;
    Click(d, IDC_APPLY);
    Pump(100);  // paused: Apply asks for no repaint

    WaveModel expected = before;
    expected.ResetPhases();
    expected.UpdateReversalThreshold();
    EXPECT_EQ(state.model.incidentAmplitude, 120.0f);
    EXPECT_EQ(state.model.reflectedAmplitude, 80.0f);
    EXPECT_EQ(state.model.antinodeDistance, 0.14f);
    EXPECT_EQ(state.model.incidentPhase, expected.incidentPhase);
    EXPECT_EQ(state.model.reflectedPhase, expected.reflectedPhase);
    EXPECT_EQ(state.model.reversalThreshold, expected.reversalThreshold);
    EXPECT_EQ(state.model.rotationSign, 1.0f);
    EXPECT_EQ(state.model.reversalArmed, 1);
    EXPECT_EQ(state.model.previousMagnitude, 9.0f);
    EXPECT_EQ(state.model.stepRequested, 0);
    EXPECT_EQ(state.history.frameCounter, history.frameCounter);
    EXPECT_EQ(state.history.head, history.head);

    // "0,14" in the d field: the comma ends the number, so phases and threshold become 0.
    d.SetDlgItemText(IDC_EDIT_PHASE, "0,14");
    Click(d, IDC_APPLY);
    EXPECT_EQ(state.model.antinodeDistance, 0.0f);
    EXPECT_EQ(state.model.incidentPhase, 0.0f);
    EXPECT_EQ(state.model.reflectedPhase, 0.0f);
    EXPECT_EQ(state.model.reversalThreshold, 0.0f);
  });
}

// The layout: a 626 x 556 client area, every control below the 600 x 400 drawing area, no two
// controls overlapping, and in every language every caption wholly inside its control, in each
// face the dialog font may be.
TEST_F(FeederDialogTest, LayoutKeepsControlsClearOfTheDrawingAndCaptionsVisible) {
  std::vector<QRect> rects;
  for (const DialogItemTemplate& item : kFeederDialogTemplate.items) {
    const RECT r = ItemRectInPixels(item);
    rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
    EXPECT_GE(r.top, 400) << item.id;
    EXPECT_LE(r.right, 626) << item.id;
    EXPECT_LE(r.bottom, 556) << item.id;
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " / " << j;
    }
  }

  for (const StringTable* table : FeederStringTables()) {
    SCOPED_TRACE(table->language);
    const ScopedUserLanguages user({table->language});
    Run([](CFeederDlg& d) {
      EXPECT_EQ(d.GetBackBuffer()->Bounds(), (RECT{0, 0, 626, 556}));  // the client area
      QWidget* window = WindowWidget(d);
      EXPECT_EQ(window->font(), DialogFont());
      int measured = 0;
      for (const QFont& font : DialogFontChoices()) {
        if (!QFontDatabase::hasFamily(font.family())) {
          continue;  // scripts/setup installs both
        }
        SCOPED_TRACE(font.family().toStdString());
        const QFontMetrics fm(font);
        for (QWidget* w : window->findChildren<QWidget*>()) {
          QString text;
          int room = 0;  // for the caption's width
          int height = 0;
          if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = text = box->text();
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
            height = box->height();
          } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text = button->text();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            room = contents.width();
            height = contents.height();
          } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            const QRect needed =
                fm.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.width(), label->width()) << text.toStdString();
            EXPECT_LE(needed.height(), label->height()) << text.toStdString();
            ++measured;
            continue;
          } else {
            continue;
          }
          EXPECT_LE(fm.horizontalAdvance(text), room) << text.toStdString();
          EXPECT_LE(fm.height(), height) << text.toStdString();
          ++measured;
        }
      }
      EXPECT_GE(measured, 12);  // 3 push buttons, 7 check boxes, 2 static texts
    });
  }
}

// Qt puts the user's locale into the C library at start-up; numbers must not follow it. This
// test is run a second time under ru_RU.UTF-8 and de_DE.UTF-8 (comma decimal separators).
TEST_F(FeederDialogTest, NumbersInTheFieldsIgnoreTheUsersLocale) {
  const char* wanted = std::getenv("FEEDER_EXPECT_COMMA_LOCALE");
  char probe[32];
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  // Printing 0.5 shows which decimal separator is in force. If a comma was wanted but is not
  // there, the test is skipped, because passing would prove nothing.
  if (wanted != nullptr && std::strcmp(probe, "0,5") != 0) {
    GTEST_SKIP() << "locale " << wanted << " is not installed (run scripts/setup)";
  }
  Run([this](CFeederDlg& d) {
    EXPECT_EQ(Text(d, IDC_EDIT_PHASE), "0.14");
    d.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
    // Moved off 0.14 so that finding 0.14 after Apply proves it was read from the field. A reader
    // that followed a comma locale would stop at the point and give 0, and 2 for "2.5".
    state.model.antinodeDistance = 1.0f;
    d.SetDlgItemText(IDC_EDIT_UR, "2.5");
    Click(d, IDC_APPLY);
    EXPECT_EQ(state.model.antinodeDistance, 0.14f);
    EXPECT_EQ(state.model.reflectedAmplitude, 2.5f);
  });
}

TEST_F(FeederDialogTest, InitInstanceRunsTheDialogAsMainWindowAndReturnsFalse) {
  bool sawMainWindow = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr || app.m_pMainWnd == nullptr) {
      return;
    }
    sawMainWindow = WindowWidget(*app.m_pMainWnd) == active;
    QTest::keyClick(active, Qt::Key_Escape);
  });
  poll.start(20);
  EXPECT_EQ(app.InitInstance(), FALSE);
  poll.stop();
  EXPECT_TRUE(sawMainWindow);
  EXPECT_EQ(app.m_pMainWnd, nullptr);

  // Without its template the dialog does not run and InitInstance still returns.
  SetDialogTemplates({});
  EXPECT_EQ(app.InitInstance(), FALSE);
  SetDialogTemplates(FeederDialogTemplates());
}

}  // namespace
