// The line view on the raster surface, against the phasor diagram of the same frame.
#include "display/line_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "display/background.h"
#include "display/drawing.h"
#include "display/pen_set.h"
#include "fake_buttons.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"
#include "records.h"
#include "tests/support/recording.h"

namespace {

constexpr COLORREF kRed = kWaveColours[static_cast<std::size_t>(WaveKind::U)];

// The seed of the random parameter sets: FEEDER_TEST_SEED when set, else a fresh one; printed so
// that a failure can be run again.
std::uint32_t Seed() {
  static const std::uint32_t seed = [] {
    const char* text = std::getenv("FEEDER_TEST_SEED");
    const auto s = text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                                   : std::random_device{}();
    std::printf("line view seed: FEEDER_TEST_SEED=%u\n", s);
    return s;
  }();
  return seed;
}

class LineViewPicture {
 public:
  LineViewPicture() : bitmap_(kLineViewWidth, kLineViewHeight), device_(bitmap_) {}
  const Bitmap& Paint(const WaveModel& model, const FramePhasors& frame,
                      const ButtonStates& boxes) {
    device_.SetClip({0, 0, kLineViewWidth, kLineViewHeight});
    device_.EraseClip(kDrawingBackground);
    EXPECT_EQ(FrameResult::Drawn, PaintLineView(device_, model, frame, boxes));
    device_.Settle();
    return bitmap_;
  }

 private:
  Bitmap bitmap_;
  RasterDevice device_;
};

// The y of U's tip as the phasor diagram draws it: its last MoveTo goes to tip(U).
std::int32_t DiagramTipY(const FramePhasors& frame) {
  RecordingDevice device;
  CDC* dc = device.BeginPaint();
  PenSet pens;
  CreatePens(device, pens);
  DrawPhasorDiagram(*dc, pens, frame);
  ReleasePens(device, pens);
  device.EndPaint();
  const auto& r = device.records();
  const auto last =
      std::find_if(r.rbegin(), r.rend(), [](const GdiRecord& g) { return g.op == GdiOp::MoveTo; });
  return last->y;
}

struct Box {
  std::int32_t left = std::numeric_limits<std::int32_t>::max(), top = left;
  std::int32_t right = std::numeric_limits<std::int32_t>::min(), bottom = right;
};

Box PixelsOf(const Bitmap& b, COLORREF colour) {
  Box box;
  for (std::int32_t y = 0; y < b.height(); ++y) {
    for (std::int32_t x = 0; x < b.width(); ++x) {
      if (b.Colour(x, y) == colour) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
    }
  }
  return box;
}

// A run of the animation with random amplitudes whose sum fits the picture, the direction box
// ticked from a random frame on.
struct RandomRun {
  explicit RandomRun(std::mt19937& random) {
    std::uniform_real_distribution<float> amplitude(0.0f, 95.0f);
    std::uniform_real_distribution<float> distance(-1.0f, 1.0f);
    model.incidentAmplitude = amplitude(random);
    model.reflectedAmplitude = amplitude(random);
    model.antinodeDistance = distance(random);
    model.UpdateReversalThreshold();
    model.ResetPhases();
    tickFrom = std::uniform_int_distribution<int>(0, 600)(random);
  }
  FramePhasors Frame(int n) {
    if (n > 0) {
      AdvancePhases(model);
    }
    return ComputeFramePhasors(model, n >= tickFrom);
  }
  WaveModel model;
  int tickFrom = 0;
};

TEST(LineView, TheObservedPointStandsAsHighAsTheTipOfU) {
  std::mt19937 random(Seed());
  LineViewPicture picture;
  FakeButtons boxes;
  for (int set = 0; set < 6; ++set) {
    RandomRun run(random);
    const int checkEvery = std::uniform_int_distribution<int>(37, 97)(random);
    for (int n = 0; n < 1200; ++n) {
      const FramePhasors frame = run.Frame(n);
      if (n % checkEvery != 0) {
        continue;
      }
      const Box point = PixelsOf(picture.Paint(run.model, frame, boxes), kObservedPointColour);
      const std::int32_t tipY = DiagramTipY(frame);
      // The centre of the 5 x 5 square, at s moved back onto the axis.
      const double s = (static_cast<double>(run.model.incidentPhase) -
                        static_cast<double>(run.model.reflectedPhase)) /
                       2.0;
      double turns = std::fmod(s / (2.0 * std::numbers::pi), 1.0);
      turns += turns < 0.0 ? 1.0 : 0.0;
      const auto x = static_cast<std::int32_t>(std::lround(turns * 360.0)) + kLineAxisLeft;
      SCOPED_TRACE(testing::Message()
                   << "Uf " << run.model.incidentAmplitude << " Ur " << run.model.reflectedAmplitude
                   << " d " << run.model.antinodeDistance << " frame " << n);
      EXPECT_EQ(tipY, (point.top + point.bottom) / 2);
      EXPECT_EQ(4, point.bottom - point.top);
      EXPECT_EQ(x, (point.left + point.right) / 2);
    }
  }
}

TEST(LineView, TheEnvelopeIsZeroAtTheNodesOfAStandingWave) {
  std::mt19937 random(Seed() + 1);
  FakeButtons boxes;
  for (int set = 0; set < 5; ++set) {
    RandomRun run(random);
    run.model.reflectedAmplitude = run.model.incidentAmplitude =
        10.0f + run.model.incidentAmplitude;
    for (int n = 0; n < 400; n += 53) {
      const FramePhasors frame = run.Frame(n);
      RecordingDevice device;
      PaintLineView(device, run.model, frame, boxes);
      std::vector<std::int32_t> zeros;    // where the dotted envelope meets the zero line
      std::vector<std::int32_t> crosses;  // columns of the node marks' centres
      std::vector<std::int32_t> curveZeros;
      for (const GdiRecord& r : device.records()) {
        if (r.op == GdiOp::LineTo && r.pen.style == PS_DOT && r.y == kLineZeroY) {
          zeros.push_back(r.x);
        }
        if (r.op == GdiOp::LineTo && r.pen.colour == kRed && r.y == kLineZeroY) {
          curveZeros.push_back(r.x);
        }
        if (r.op == GdiOp::SetPixel && r.colour == kConstructionColour && r.y == kLineZeroY) {
          crosses.push_back(r.x);
        }
      }
      // A quarter and three quarters of a wavelength from the antinode, upper and lower half.
      const std::int32_t a = kLineAxisLeft + kLinePixelsPerWavelength / 4;
      const std::int32_t b = kLineAxisLeft + 3 * kLinePixelsPerWavelength / 4;
      EXPECT_EQ((std::vector<std::int32_t>{a, b, a, b}), zeros) << "frame " << n;
      EXPECT_EQ((std::vector<std::int32_t>{a, a, b, b}), crosses);
      // Whatever the instant, the voltage there is zero.
      EXPECT_NE(curveZeros.end(), std::find(curveZeros.begin(), curveZeros.end(), a));
      EXPECT_NE(curveZeros.end(), std::find(curveZeros.begin(), curveZeros.end(), b));
    }
  }
}

// The curve of U as the drawing hands it to CDC: the y of its vertex in each column. The curve is
// measured here and not in pixels because U's pen is 2 px wide: on a steep segment its second
// strand lies in the next column, so one vertex a pixel lower can make that segment shallow and
// move the topmost red pixel of the column after it by two while the curve moved by one.
using Heights = std::array<std::int32_t, static_cast<std::size_t>(kLinePixelsPerWavelength) + 1>;

Heights CurveHeights(const WaveModel& model, const FramePhasors& frame, const ButtonStates& boxes) {
  RecordingDevice device;
  EXPECT_EQ(FrameResult::Drawn, PaintLineView(device, model, frame, boxes));
  Heights heights{};
  std::size_t column = 0;
  for (const GdiRecord& r : device.records()) {
    if ((r.op == GdiOp::MoveTo || r.op == GdiOp::LineTo) && r.pen == WavePen(WaveKind::U)) {
      if (column < heights.size()) {
        EXPECT_EQ(kLineAxisLeft + static_cast<std::int32_t>(column), r.x);
        heights[column] = r.y;
      }
      ++column;
    }
  }
  EXPECT_EQ(heights.size(), column) << "one vertex in every column";
  return heights;
}

std::int32_t LargestMove(const Heights& a, const Heights& b) {
  std::int32_t most = 0;
  for (std::size_t c = 0; c < a.size(); ++c) {
    most = std::max(most, std::abs(a[c] - b[c]));
  }
  return most;
}

TEST(LineView, TheCurveStandsWhileThePointWalksAndMovesOnceTheWalkStops) {
  std::mt19937 random(Seed() + 2);
  FakeButtons boxes;
  boxes.Set(IDC_SHOW_UF, false);
  boxes.Set(IDC_SHOW_UR, false);
  LineViewPicture picture;
  for (int set = 0; set < 4; ++set) {
    RandomRun run(random);
    // A standing part large enough to show, a threshold the walk crosses.
    run.model.incidentAmplitude = 60.0f + 0.5f * run.model.incidentAmplitude;
    run.model.reflectedAmplitude =
        run.model.incidentAmplitude * (0.3f + 0.3f * run.model.reflectedAmplitude / 95.0f);
    run.model.antinodeDistance = 0.14f;
    run.model.UpdateReversalThreshold();
    run.model.ResetPhases();
    run.tickFrom = 300;
    SCOPED_TRACE(testing::Message()
                 << "Uf " << run.model.incidentAmplitude << " Ur " << run.model.reflectedAmplitude);
    Heights before{};
    std::int32_t pointBefore = 0;
    int stoppedAt = -1;
    for (int n = 0; n < 1400; ++n) {
      const FramePhasors frame = run.Frame(n);
      if (stoppedAt < 0 && run.model.rotationSign > 0.0f) {
        stoppedAt = n;
      }
      const bool look = n == 100 || n == 140 || n == stoppedAt + 10 || n == stoppedAt + 50;
      if (!look) {
        continue;
      }
      const Heights heights = CurveHeights(run.model, frame, boxes);
      const Box point = PixelsOf(picture.Paint(run.model, frame, boxes), kObservedPointColour);
      if (n == 140) {
        // The same curve, to the rounding: each step rounds both phases to float, so over 40
        // steps phi moves by under 1e-5 rad and v by under 1/500 px (|dv/dphi| <= Uf + Ur < 200);
        // a vertex truncated from v can still cross to the next pixel, never two.
        EXPECT_LE(LargestMove(before, heights), 1);
        EXPECT_NE(pointBefore, point.left);  // 40 steps walked: 0.48 rad, 27 px
      }
      if (stoppedAt >= 0 && n == stoppedAt + 50) {
        EXPECT_GE(LargestMove(before, heights), 10);  // 40 steps of time at one point
        EXPECT_EQ(pointBefore, point.left);
      }
      before = heights;
      pointBefore = point.left;
    }
    EXPECT_GT(stoppedAt, 300);
  }
}

TEST(LineView, AnyAmplitudeIsDrawnAndClipped) {
  const float odd[] = {
      std::nanf(""), std::numeric_limits<float>::infinity(), -3e38f, 1e12f, 0.0f, -80.0f,
      2147483648.0f};
  FakeButtons boxes;
  LineViewPicture picture;
  for (float uf : odd) {
    for (float ur : odd) {
      WaveModel m;
      m.incidentAmplitude = uf;
      m.reflectedAmplitude = ur;
      m.incidentPhase = 1e5f;
      m.reflectedPhase = -3.0f;
      SCOPED_TRACE(testing::Message() << "Uf " << uf << " Ur " << ur);
      picture.Paint(m, ComputeFramePhasors(m, false), boxes);
    }
  }
}

}  // namespace
