// The program's classroom additions driven like a user: slow motion changes only the timer's
// period, so that every frame is feeder-export's frame of the same number; Pause and Step hold
// at any speed; another background is painted under the drawing only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "model/animation_clock.h"
#include "platform/window/dialog_background.h"
#include "res/resource.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"
#include "tests/window/user_languages.h"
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

  // The count of pixels of the drawing area that differ from feeder-export's picture after as
  // many frames as the dialog has painted (its own frames: one tick before each but the first).
  static int PixelsUnlikeTheExport(const CWnd& dlg, const FeederState& state) {
    feeder_export::AnimationSetup setup;
    setup.background = state.background;
    feeder_export::HeadlessAnimation animation(setup);
    for (std::uint32_t i = 0; i < state.history.frameCounter; ++i) {
      animation.RunFrame(false);
    }
    EXPECT_EQ(animation.model().incidentPhase, state.model.incidentPhase);
    EXPECT_EQ(animation.model().reflectedPhase, state.model.reflectedPhase);
    const Bitmap& mine = *dlg.GetBackBuffer();
    const Bitmap& theirs = animation.picture();
    int differ = 0;
    for (int y = 0; y < theirs.height(); ++y) {
      for (int x = 0; x < theirs.width(); ++x) {
        differ += mine.Pixel(x, y) != theirs.Pixel(x, y) ? 1 : 0;
      }
    }
    return differ;
  }

  const ScopedUserLanguages english_{{"en"}};
  FeederState state;
  CFeederApp app{state};
};

TEST_F(ClassroomTest, QuarterSpeedShowsTenFramesASecondEachTheExportsFrame) {
  state.background = kProjectorGrey;
  Run([this](CFeederDlg& d) {
    d.SetSpeed(1);  // 1/4
    EXPECT_EQ(state.speedIndex, 1u);
    Pump(100);
    const std::uint32_t before = state.history.frameCounter;
    Pump(1000);
    // A 100 ms timer: at most ten frames in the second (one more for where it started), and a
    // loaded machine may deliver fewer, never the forty of the normal speed.
    const std::uint32_t frames = state.history.frameCounter - before;
    EXPECT_LE(frames, 11u);
    EXPECT_GE(frames, 4u);

    // Pause holds and Step gives one frame at this speed too.
    Key(d, IDC_PAUSE, Qt::Key_Space);
    Pump(250);
    const std::uint32_t paused = state.history.frameCounter;
    Pump(300);
    EXPECT_EQ(state.history.frameCounter, paused);
    QTest::mouseClick(ControlWidget(d, IDC_STEP), Qt::LeftButton);
    Pump(300);
    EXPECT_EQ(state.history.frameCounter, paused + 1);

    EXPECT_EQ(PixelsUnlikeTheExport(d, state), 0);
    // The background is the drawing's only: the controls' part of the dialog keeps its face.
    EXPECT_EQ(d.GetBackBuffer()->Colour(599, 1), kProjectorGrey);
    EXPECT_EQ(d.GetBackBuffer()->Colour(2, 401), kDialogBackground);

    // Back at normal speed the timer runs at 25 ms again.
    d.SetSpeed(kNormalSpeedIndex);
    d.SetSpeed(kAnimationSpeeds.size());  // out of range: nothing changes
    EXPECT_EQ(state.speedIndex, kNormalSpeedIndex);
  });
}

}  // namespace
