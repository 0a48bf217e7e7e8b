// Whole frames drawn into the raster surface, as a timer frame of the window does them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "display/background.h"
#include "display/drawing.h"
#include "display/frame.h"
#include "display/pen_set.h"
#include "fake_buttons.h"
#include "layerless_device.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"
#include "png_file.h"

namespace {

constexpr RECT kRedrawRect{0, 0, 600, 400};
constexpr COLORREF kOutside = RGB(1, 2, 3);

// The animation as the window runs it: a first paint after initialisation, then per tick an
// advance, an erase of the drawing rectangle and a paint clipped to it. Without layers, every
// frame erases and draws everything.
class Animation {
 public:
  explicit Animation(std::int32_t width = 626, std::int32_t height = 556, bool layers = true)
      : bitmap_(width, height, kOutside), device_(bitmap_), layerless_(device_), layers_(layers) {
    model.UpdateReversalThreshold();
    model.ResetPhases();
    device_.SetClip({0, 0, width, height});
  }
  void FirstPaint() { Paint(); }
  void TimerFrame() {
    AdvancePhases(model);
    device_.SetClip(kRedrawRect);
    device_.EraseClip(kDrawingBackground);
    Paint();
  }
  void Paint() {
    PaintDevice& device = layers_ ? static_cast<PaintDevice&>(device_) : layerless_;
    ASSERT_EQ(FrameResult::Drawn, PaintFrame(device, model, history, buttons));
  }
  Bitmap& bitmap() { return bitmap_; }
  RasterDevice& device() { return device_; }

  WaveModel model;
  TraceHistory history;
  FakeButtons buttons;

 private:
  Bitmap bitmap_;
  RasterDevice device_;
  LayerlessDevice layerless_;
  bool layers_;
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

// Between two stored points the sweep and the axes repeat: the device keeps them and puts
// back only what the last frame drew over them. Its pictures are still those of drawing
// everything, also when a box changes or a point is stored, and for the amplitudes that put
// the tips far outside.
TEST(RasterFrame, LayeredFramesKeepEveryPixel) {
  const float amplitudes[] = {120.0f, 0.0f,  1e9f,
                              1e12f,  3e38f, std::numeric_limits<float>::infinity()};
  for (const float amplitude : amplitudes) {
    Animation plain(600, 400, false);
    Animation layered(600, 400, true);
    for (Animation* a : {&plain, &layered}) {
      a->model.incidentAmplitude = amplitude;
      a->model.reflectedAmplitude = amplitude == 0.0f ? 80.0f : amplitude * 2.0f / 3.0f;
      a->model.UpdateReversalThreshold();
      a->model.ResetPhases();
      a->FirstPaint();
    }
    for (int i = 1; i < 400; ++i) {
      if (i == 150 || i == 153 || i == 290) {
        const bool on = i != 153;
        for (Animation* a : {&plain, &layered}) {
          a->buttons.Set(kWaveBoxIds[static_cast<std::size_t>(i % 5)], on);
        }
      }
      if (i == 200 || i == 240) {
        for (Animation* a : {&plain, &layered}) {
          a->buttons.SetAllWaves(i == 240);
        }
      }
      plain.TimerFrame();
      layered.TimerFrame();
      const std::uint32_t* a = std::as_const(plain.bitmap()).data();
      const std::uint32_t* b = std::as_const(layered.bitmap()).data();
      ASSERT_TRUE(std::equal(a, a + 600 * 400, b)) << "amplitude " << amplitude << ", frame " << i;
    }
    if (amplitude == 120.0f) {
      // Seven frames in eight, less those after a change of the boxes.
      EXPECT_GT(layered.device().layersKept(), 300u);
      EXPECT_LT(layered.device().layersKept(), 350u);
    }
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
