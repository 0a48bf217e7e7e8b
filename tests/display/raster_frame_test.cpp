// Whole frames drawn into the raster surface, as a timer frame of the window does them.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "display/frame.h"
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
  explicit Animation(std::int32_t width = 626, std::int32_t height = 556)
      : bitmap_(width, height, kOutside), device_(bitmap_) {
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
