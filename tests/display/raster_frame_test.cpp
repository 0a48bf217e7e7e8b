// Whole frames drawn into the raster surface, as a timer frame of the window does them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "display/drawing.h"
#include "display/frame.h"
#include "display/pen_set.h"
#include "fake_buttons.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster.h"
#include "png_file.h"

namespace {

constexpr RECT kRedrawRect{0, 0, 600, 400};
constexpr COLORREF kOutside = RGB(1, 2, 3);

// The animation as the window runs it: a first paint after initialisation, then per tick an
// advance, an erase of the drawing rectangle and a paint clipped to it.
class Animation {
 public:
  explicit Animation(std::int32_t width = 626, std::int32_t height = 556, bool replay = false)
      : bitmap_(width, height, kOutside), device_(bitmap_) {
    if (replay) {
      device_.EnableReplay();  // as the window's device
    }
    model.UpdateReversalThreshold();
    model.ResetPhases();
    device_.SetClip({0, 0, width, height});
  }
  void FirstPaint() { Paint(); }
  void TimerFrame() {
    AdvancePhases(model);
    device_.SetClip(kRedrawRect);
    device_.EraseClip(DIALOG_BACKGROUND);
    Paint();
  }
  void Paint() { ASSERT_EQ(FrameResult::Drawn, PaintFrame(device_, model, history, buttons)); }
  Bitmap& bitmap() { return bitmap_; }
  RasterDevice& device() { return device_; }

  WaveModel model;
  TraceHistory history;
  FakeButtons buttons;

 private:
  Bitmap bitmap_;
  RasterDevice device_;
};

TEST(RasterFrame, TimerFramesChangeNothingOutsideTheRedrawRectangle) {
  Animation a(700, 500);
  for (int i = 0; i < 1100; ++i) {  // a full history: the last segment reaches x = 604
    a.TimerFrame();
  }
  for (std::int32_t y = 0; y < 500; ++y) {
    for (std::int32_t x = 0; x < 700; ++x) {
      if (x >= 600 || y >= 400) {
        ASSERT_EQ(kOutside, a.bitmap().Colour(x, y)) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(0, a.device().livePens());
}

TEST(RasterFrame, TipsFarOutsideAreClippedAndFinish) {
  const float amplitudes[] = {1e9f, 1e12f, 3e38f, std::numeric_limits<float>::infinity()};
  for (float amplitude : amplitudes) {
    Animation a;
    a.model.incidentAmplitude = amplitude;
    a.model.reflectedAmplitude = amplitude / 3.0f;
    a.model.ResetPhases();
    a.FirstPaint();
    for (int i = 0; i < 50; ++i) {
      a.TimerFrame();
    }
    // The axes are always there.
    EXPECT_EQ(RGB(255, 255, 255), a.bitmap().Colour(10, 200)) << amplitude;
    EXPECT_EQ(RGB(255, 255, 255), a.bitmap().Colour(350, 390)) << amplitude;
  }
}

// The window's device replays: between two stored points it finds the whole sweep in the image
// already and does not make it again. Its pictures are still those of drawing everything, also
// when a box changes or a point is stored.
TEST(RasterFrame, ReplayedFramesSkipTheRepeatedSweepAndKeepEveryPixel) {
  Animation plain(600, 400);
  Animation replayed(600, 400, true);
  plain.FirstPaint();
  replayed.FirstPaint();
  for (int i = 1; i < 400; ++i) {
    if (i == 150 || i == 153 || i == 290) {
      const bool on = i != 153;
      for (Animation* a : {&plain, &replayed}) {
        a->buttons.Set(kWaveBoxIds[static_cast<std::size_t>(i % 5)], on);
      }
    }
    if (i == 200 || i == 240) {
      for (Animation* a : {&plain, &replayed}) {
        a->buttons.SetAllWaves(i == 240);
      }
    }
    plain.TimerFrame();
    replayed.TimerFrame();
    const std::uint32_t* a = std::as_const(plain.bitmap()).data();
    const std::uint32_t* b = std::as_const(replayed.bitmap()).data();
    ASSERT_TRUE(std::equal(a, a + 600 * 400, b)) << "frame " << i;
  }
  // Seven frames in eight, less those after a change of the boxes.
  EXPECT_GT(replayed.device().skippedBlocks(), 300u);
  EXPECT_LT(replayed.device().skippedBlocks(), 350u);
}

// A sweep found in the image leaves the context as drawing it does: the last wave pen it
// selected, at the end of the last segment it drew.
TEST(RasterFrame, ASkippedSweepLeavesThePenAndPositionOfADrawnOne) {
  struct Case {
    int frames;  // frames before the sweep under test: how much history there is
    std::array<bool, kWaveCount> shown;
  };
  const Case cases[] = {
      {1100, {true, true, true, true, true}},     // a full history
      {1100, {true, false, true, false, false}},  // the last box off
      {1100, {false, false, false, false, false}},
      {20, {true, true, true, true, true}},  // three stored points: segments near the start only
      {3, {true, true, true, true, true}},   // one stored point: no segment at all
  };
  for (const Case& c : cases) {
    Animation a(600, 400, true);
    a.FirstPaint();
    for (int i = 1; i < c.frames; ++i) {
      a.TimerFrame();
    }
    for (std::size_t k = 0; k < kWaveCount; ++k) {
      a.buttons.Set(kWaveBoxIds[k], c.shown[k]);
    }
    struct State {
      int pen;  // wave index, -1 for none, -2 for another pen
      std::int32_t x, y;
      bool operator==(const State&) const = default;
    };
    // Two paints of just the sweep, from a context that starts elsewhere.
    const auto sweep = [&] {
      RasterDevice& device = a.device();
      device.SetClip(kRedrawRect);
      device.EraseClip(DIALOG_BACKGROUND);
      auto* dc = static_cast<RasterDC*>(device.BeginPaint());
      PenSet pens;
      EXPECT_TRUE(CreatePens(device, pens));
      dc->SelectObject(&pens.axisPen);
      dc->MoveTo(-7, 9);
      DrawTimeSweep(*dc, a.buttons, pens, a.history);
      State state{-2, dc->currentX(), dc->currentY()};
      if (dc->selectedPen() == &pens.axisPen) {
        state.pen = -1;
      }
      for (std::size_t k = 0; k < kWaveCount; ++k) {
        if (dc->selectedPen() == &pens.wavePens[k]) {
          state.pen = static_cast<int>(k);
        }
      }
      ReleasePens(device, pens);
      device.EndPaint();
      return state;
    };
    const State drawn = sweep();
    const std::uint64_t skipped = a.device().skippedBlocks();
    const State found = sweep();
    EXPECT_EQ(a.device().skippedBlocks(), skipped + 1) << c.frames;
    EXPECT_TRUE(found == drawn) << c.frames << ": pen " << found.pen << " at " << found.x << ", "
                                << found.y << " instead of pen " << drawn.pen << " at " << drawn.x
                                << ", " << drawn.y;
  }
}

std::string GoldenPath() {
  return std::string(FEEDER_TEST_DATA_DIR) + "/golden-frame-400.png";
}

// The picture after 400 frames with the defaults, compared pixel for pixel with the committed
// image. FEEDER_UPDATE_GOLDEN=1 writes the image instead (then look at it before committing).
TEST(RasterFrame, GoldenPictureAfterFourHundredFrames) {
  Animation a(600, 400);
  a.FirstPaint();
  for (int i = 1; i < 400; ++i) {
    a.TimerFrame();
  }
  if (std::getenv("FEEDER_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(GoldenPath(), a.bitmap()));
    GTEST_SKIP() << "golden picture written to " << GoldenPath();
  }
  Bitmap golden;
  ASSERT_TRUE(ReadPng(GoldenPath(), golden)) << GoldenPath();
  ASSERT_EQ(600, golden.width());
  ASSERT_EQ(400, golden.height());
  int differing = 0;
  for (std::int32_t y = 0; y < 400; ++y) {
    for (std::int32_t x = 0; x < 600; ++x) {
      if (golden.Colour(x, y) != a.bitmap().Colour(x, y) && ++differing <= 5) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
      }
    }
  }
  EXPECT_EQ(0, differing);
}

}  // namespace
