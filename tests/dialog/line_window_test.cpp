// The program's classroom additions driven like a user: the line window opened with F2 or
// --line beside the dialog and closed alone, its picture feeder-export's line picture pixel for
// pixel and its numbers; slow motion changes only the timer's period, so that every frame is
// feeder-export's frame of the same number; Pause and Step hold at any speed; another
// background is painted under the drawings only; a wrong command line ends with status 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <string>
#include <vector>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "model/animation_clock.h"
#include "platform/window/dialog_template.h"
#include "res/resource.h"
#include "tests/texts/scoped_user_languages.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"
#include "tools/export/animation.h"

namespace {

constexpr COLORREF kProjectorGrey = RGB(0xA9, 0xA9, 0xA9);

class ClassroomTest : public ::testing::Test {
 protected:
  INT_PTR Run(const std::function<void(CFeederDlg&)>& script) {
    CFeederDlg dlg(state);
    app.m_pMainWnd = &dlg;
    return RunModal(dlg, [&script](CDialog& d) { script(static_cast<CFeederDlg&>(d)); });
  }
  static void Key(CWnd& dlg, int id, Qt::Key key) {
    ControlWidget(dlg, id)->setFocus();
    QTest::keyClick(ControlWidget(dlg, id), key);
  }

  // feeder-export's animation after as many frames as the dialog has painted (its own frames:
  // one tick before each but the first), on the same background.
  static void RunExport(feeder_export::HeadlessAnimation& animation, const FeederState& state) {
    for (std::uint32_t i = 0; i < state.history.frameCounter; ++i) {
      animation.RunFrame(false);
    }
    EXPECT_EQ(animation.model().incidentPhase, state.model.incidentPhase);
    EXPECT_EQ(animation.model().reflectedPhase, state.model.reflectedPhase);
  }
  static feeder_export::AnimationSetup ExportSetup(const FeederState& state) {
    feeder_export::AnimationSetup setup;
    setup.background = state.background;
    return setup;
  }
  // The pixels of picture that differ from the window's back buffer at the same places.
  static int PixelsUnlike(const Bitmap& picture, const CWnd& window) {
    const Bitmap& mine = *window.GetBackBuffer();
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        differ += mine.Pixel(x, y) != picture.Pixel(x, y) ? 1 : 0;
      }
    }
    return differ;
  }
  static std::string Text(CWnd& wnd, int id) {
    CString text;
    wnd.GetDlgItemText(id, text);
    return text.str();
  }

  const ScopedUserLanguages english_{{"en"}};
  FeederState state;
  CFeederApp app{state};
};

struct SpeedCase {
  std::size_t index;       // into kAnimationSpeeds
  double framesPerSecond;  // what its timer gives
  std::uint32_t atLeast;   // frames in the second however loaded the machine is
};

TEST_F(ClassroomTest, QuarterAndTwiceTheSpeedShowTheirRatesEachFrameTheExportsFrame) {
  state.background = kProjectorGrey;
  Run([this](CFeederDlg& d) {
    // 1/4: ten frames a second, never the forty of the normal speed. 2: eighty; a loaded machine
    // may deliver fewer, so only the most is checked: more would be a timer that runs too fast or
    // makes up for late ticks with a burst.
    for (const SpeedCase c : {SpeedCase{1, 10.0, 4}, SpeedCase{4, 80.0, 0}}) {
      SCOPED_TRACE(c.index);
      d.CheckDlgButton(IDC_PAUSE, BST_UNCHECKED);
      d.SetSpeed(c.index);
      EXPECT_EQ(state.speedIndex, c.index);
      Pump(100);
      const std::uint32_t before = state.history.frameCounter;
      const auto start = std::chrono::steady_clock::now();
      Pump(1000);
      const double elapsedMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      // One more for where it started; at 2x one more for due times rounded to the millisecond.
      const double most = std::floor(elapsedMs * c.framesPerSecond / 1000.0) + 1.0 +
                          (HasWholePeriod(kAnimationSpeeds[c.index]) ? 0.0 : 1.0);
      const std::uint32_t frames = state.history.frameCounter - before;
      EXPECT_LE(frames, most);
      EXPECT_GE(frames, c.atLeast);

      // Pause holds and Step gives one frame at this speed too.
      Key(d, IDC_PAUSE, Qt::Key_Space);
      Pump(250);
      const std::uint32_t paused = state.history.frameCounter;
      Pump(300);
      EXPECT_EQ(state.history.frameCounter, paused);
      QTest::mouseClick(ControlWidget(d, IDC_STEP), Qt::LeftButton);
      Pump(300);
      EXPECT_EQ(state.history.frameCounter, paused + 1);

      feeder_export::HeadlessAnimation animation(ExportSetup(state));
      RunExport(animation, state);
      EXPECT_EQ(PixelsUnlike(animation.picture(), d), 0);
    }
    // The background is the drawing's only: the controls' part of the dialog keeps its face.
    EXPECT_EQ(d.GetBackBuffer()->Colour(599, 1), kProjectorGrey);
    EXPECT_EQ(d.GetBackBuffer()->Colour(2, 401), kDialogBackground);

    // Back at normal speed the timer runs at 25 ms again.
    d.SetSpeed(kNormalSpeedIndex);
    d.SetSpeed(kAnimationSpeeds.size());  // out of range: nothing changes
    EXPECT_EQ(state.speedIndex, kNormalSpeedIndex);
  });
}

TEST_F(ClassroomTest, F2OpensTheLineWindowBesideTheDialogAndEscapeClosesItAlone) {
  Run([this](CFeederDlg& d) {
    CLineDlg& line = d.lineWindow();
    EXPECT_FALSE(line.IsOpen());
    // F2 in a number field opens the window and leaves the field's text alone.
    QTest::keyClick(ControlWidget(d, IDC_EDIT_UF), Qt::Key_F2);
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(Text(d, IDC_EDIT_UF), "120");
    QWidget* window = WindowWidget(line);
    ASSERT_NE(window, nullptr);
    Pump(100);
    EXPECT_TRUE(window->isVisible());
    // To the right of the dialog, tops level, where the screen has room for both; else as far
    // right as the screen allows.
    const QRect mine = window->frameGeometry();
    const QRect dialog = WindowWidget(d)->frameGeometry();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(mine.top(), dialog.top());
    if (dialog.width() + 8 + mine.width() <= screen.width()) {
      EXPECT_EQ(mine.left(), dialog.right() + 1 + 8);
      EXPECT_TRUE(screen.contains(dialog) && screen.contains(mine));
    } else {
      EXPECT_EQ(mine.right(), screen.right());
    }
    EXPECT_EQ(window->windowTitle().toStdString(), "Feeder: the voltage along the line");
    // A second F2 brings the same window forward.
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_F2);
    EXPECT_EQ(WindowWidget(line), window);

    QTest::keyClick(ControlWidget(line, IDC_SPEED_1_4), Qt::Key_Escape);
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(d.IsModalLoopRunning());
    const std::uint32_t frames = state.history.frameCounter;
    Pump(200);
    EXPECT_GT(state.history.frameCounter, frames);  // the dialog runs on

    QTest::keyClick(ControlWidget(d, IDCANCEL), Qt::Key_F2);
    EXPECT_TRUE(line.IsOpen());
    // Closing the dialog ends the program, whatever the line window does.
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_Escape);
    EXPECT_FALSE(d.IsModalLoopRunning());
  });
}

TEST_F(ClassroomTest, TheLineViewIsTheExportsLinePictureAndItsNumbersAreTheFrames) {
  state.background = kProjectorGrey;
  Run([this](CFeederDlg& d) {
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_F2);
    CLineDlg& line = d.lineWindow();
    ASSERT_TRUE(line.IsOpen());
    // Running, the window may leave frames out; paused (without a paint of the dialog), it
    // shows the last one.
    Pump(300);
    d.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
    Pump(150);
    {
      feeder_export::HeadlessAnimation animation(ExportSetup(state));
      RunExport(animation, state);
      EXPECT_EQ(PixelsUnlike(animation.LinePicture(), line), 0);
    }
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(ControlWidget(d, IDC_STEP), Qt::LeftButton);
      Pump(80);
    }
    Pump(100);
    feeder_export::HeadlessAnimation animation(ExportSetup(state));
    RunExport(animation, state);
    EXPECT_EQ(PixelsUnlike(animation.LinePicture(), line), 0);
    EXPECT_EQ(line.GetBackBuffer()->Colour(379, 1), kProjectorGrey);
    EXPECT_EQ(line.GetBackBuffer()->Colour(2, 402), kDialogBackground);

    EXPECT_EQ(Text(line, IDC_LINE_REFLECTION), "|Γ| = Ur/Uf = 0.667    SWR = 5.00");
    EXPECT_EQ(Text(line, IDC_LINE_IN_USE), "In use: Uf = 120; Ur = 80; d = 0.14");

    // Apply with "0,25" in d: the values in use say what was not read.
    ControlWidget(d, IDC_EDIT_PHASE)->setProperty("text", QStringLiteral("0,25"));
    QTest::mouseClick(ControlWidget(d, IDC_APPLY), Qt::LeftButton);
    QTest::mouseClick(ControlWidget(d, IDC_STEP), Qt::LeftButton);
    Pump(150);
    EXPECT_EQ(Text(line, IDC_LINE_IN_USE),
              "In use: Uf = 120; Ur = 80; d = 0 (the text after '0' was not read)");
    // Only the texts that change are set again: the static ones keep their widget's text.
    auto* reflection = qobject_cast<QLabel*>(ControlWidget(line, IDC_LINE_REFLECTION));
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->text().toStdString(), "|Γ| = Ur/Uf = 0.667    SWR = 5.00");
  });
}

TEST_F(ClassroomTest, TheSpeedBoxesTickOneSpeedAtATime) {
  Run([this](CFeederDlg& d) {
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_F2);
    CLineDlg& line = d.lineWindow();
    const int boxes[] = {IDC_SPEED_1_8, IDC_SPEED_1_4, IDC_SPEED_1_2, IDC_SPEED_1, IDC_SPEED_2};
    auto ticked = [&] {
      std::vector<int> on;
      for (const int box : boxes) {
        if (line.IsDlgButtonChecked(box) == BST_CHECKED) {
          on.push_back(box);
        }
      }
      return on;
    };
    EXPECT_EQ(ticked(), std::vector<int>{IDC_SPEED_1});
    QTest::mouseClick(ControlWidget(line, IDC_SPEED_1_8), Qt::LeftButton);
    EXPECT_EQ(state.speedIndex, 0u);
    EXPECT_EQ(ticked(), std::vector<int>{IDC_SPEED_1_8});
    // Space on the ticked box keeps it ticked: there is always one speed.
    ControlWidget(line, IDC_SPEED_1_8)->setFocus();
    QTest::keyClick(ControlWidget(line, IDC_SPEED_1_8), Qt::Key_Space);
    EXPECT_EQ(ticked(), std::vector<int>{IDC_SPEED_1_8});
    ControlWidget(line, IDC_SPEED_1_4)->setFocus();
    QTest::keyClick(ControlWidget(line, IDC_SPEED_1_4), Qt::Key_Space);
    EXPECT_EQ(state.speedIndex, 1u);
    // Closed and opened again, the window shows the speed in use.
    QTest::keyClick(ControlWidget(line, IDC_SPEED_2), Qt::Key_Escape);
    QTest::keyClick(ControlWidget(d, IDC_PAUSE), Qt::Key_F2);
    EXPECT_EQ(ticked(), std::vector<int>{IDC_SPEED_1_4});
  });
}

TEST_F(ClassroomTest, TheCommandLineOpensTheLineWindowOrEndsWithStatusTwo) {
  bool sawLineWindow = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* main = dynamic_cast<CFeederDlg*>(app.m_pMainWnd);
    if (main == nullptr || !main->lineWindow().IsOpen()) {
      return;
    }
    sawLineWindow = true;
    QTest::keyClick(WindowWidget(*main), Qt::Key_Escape);
  });
  poll.start(20);
  app.m_arguments = {"--line", "--background", "A9A9A9"};
  EXPECT_EQ(app.InitInstance(), FALSE);
  poll.stop();
  EXPECT_TRUE(sawLineWindow);
  EXPECT_EQ(state.background, kProjectorGrey);
  EXPECT_EQ(app.ExitInstance(), 0);

  app.m_arguments = {"--background", "grey"};
  EXPECT_EQ(app.InitInstance(), FALSE);
  EXPECT_EQ(app.ExitInstance(), 2);
}

}  // namespace
