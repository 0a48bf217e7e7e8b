/*
 * Checks the way from a phasor to a stored pixel. TruncToPixel turns a floating value into 32
 * bits, TipToScreen and PhasorTip build on that conversion but place the centre differently, and
 * RecordFrame puts the points into the rings of a TraceHistory. The edge cases matter because
 * extreme amplitudes give huge, infinite or NaN components, which must still convert to a fixed
 * result.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "display/drawing.h"
#include "display/trace_history.h"

namespace {

// The value is truncated as a 64-bit integer and its low 32 bits are kept; NaN, the infinities and
// values beyond 64 bits give 0. For example, -(2^31) - 1 has the low bits 0x7FFFFFFF, which is
// INT32_MAX.
TEST(TruncToPixel, TruncatesTowardZeroAndWrapsToThirtyTwoBits) {
  struct Case {
    double value;
    std::int32_t pixel;
  };
  const double two63 = 9223372036854775808.0;
  const Case cases[] = {
      {1.7, 1},
      {-0.5, 0},
      {-1.5, -1},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {2147483648.0, INT32_MIN},   // 2^31 wraps to the most negative
      {4294967301.0, 5},           // 2^32 + 5 keeps its low bits
      {-2147483649.0, INT32_MAX},  // -(2^31) - 1
      {two63, 0},
      {-two63, 0},
      {std::nextafter(two63, 0.0), -1024},  // 2^63 - 1024: low bits 0xFFFFFC00
      {-4294967296.5, 0},                   // -(2^32) truncated keeps low bits 0
      {-4294967297.9, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.pixel, TruncToPixel(c.value)) << c.value;
  }
}

// A stored point is trunc(200 + re), trunc(200 - im), while a diagram tip is 200 + trunc(re), 200
// - trunc(im). For re = -0.5 the first gives trunc(199.5) = 199 and the second 200 + 0 = 200. NaN
// shows the gap best: 0 against 200.
TEST(TipToScreen, StoredPointsTruncateTheSumWhileDiagramTipsTruncateTheComponent) {
  struct Case {
    Phasor p;
    TracePoint stored;
    TracePoint tip;
  };
  const Case cases[] = {
      {{-0.5f, 0.0f}, {199, 200}, {200, 200}},     // stored x one pixel left
      {{0.0f, 0.5f}, {200, 199}, {200, 200}},      // stored y one pixel up
      {{10.75f, -3.25f}, {210, 203}, {210, 203}},  // re >= 0 and im <= 0 agree
      {{-200.5f, 200.5f}, {0, 0}, {0, 0}},         // the sums -0.5 truncate to 0 as well
      {{-201.5f, 0.0f}, {-1, 200}, {-1, 200}},     // negative sums agree again
      {{NAN, NAN}, {0, 0}, {200, 200}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, TipToScreen(c.p)) << c.p.re << ", " << c.p.im;
    EXPECT_EQ(c.tip, PhasorTip(c.p)) << c.p.re << ", " << c.p.im;
  }
}

// Adding the centre wraps modulo 2^32 as well: 200 + 2^31 comes out as INT32_MIN + 200.
TEST(PhasorTip, AddsTheCentreWithWrapAround) {
  EXPECT_EQ((TracePoint{INT32_MIN + 200, 200}), PhasorTip({2147483647.0f, 0.0f}));  // 2^31
  EXPECT_EQ((TracePoint{200, INT32_MIN + 200}), PhasorTip({0.0f, -2147483648.0f}));
  EXPECT_EQ((TracePoint{200, 200}), PhasorTip({3e38f, -3e38f}));  // beyond 2^63: 0
}

// The imaginary parts 1 to 5 mark the waves, giving y = 199 down to 195, and re marks the frame.
FramePhasors Frame(float re) {
  FramePhasors f;
  f.total = {re, 1.0f};
  f.incident = {re, 2.0f};
  f.reflected = {re, 3.0f};
  f.standing = {re, 4.0f};
  f.traveling = {re, 5.0f};
  return f;
}

// A frame is stored when the counter, before it is incremented, is a multiple of eight, so paint n
// stores if n - 1 is. The head moves before the write, which is why index 0 stays empty until the
// ring comes round.
TEST(RecordFrame, StoresOneFrameInEightStartingAtIndexOne) {
  TraceHistory h;
  RecordFrame(h, Frame(10.0f));
  EXPECT_EQ(1, h.head);
  EXPECT_EQ(1u, h.frameCounter);
  const TracePoint expected[] = {{210, 199}, {210, 198}, {210, 197}, {210, 196}, {210, 195}};
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    EXPECT_EQ(expected[k], h.rings[k][1]) << "wave " << k;
    for (std::size_t i = 0; i < TRACE_LENGTH; ++i) {
      if (i != 1) {
        EXPECT_EQ(TracePoint{}, h.rings[k][i]);
      }
    }
  }
  for (int paint = 2; paint <= 8; ++paint) {
    RecordFrame(h, Frame(static_cast<float>(paint)));
  }
  EXPECT_EQ(1, h.head) << "paints 2 to 8 store nothing";
  RecordFrame(h, Frame(20.0f));  // paint 9
  EXPECT_EQ(2, h.head);
  EXPECT_EQ(220, h.rings[0][2].x);

  // The 128th store (paint 1017) writes index 0, the 129th (paint 1025) index 1 again.
  for (int paint = 10; paint <= 1017; ++paint) {
    RecordFrame(h, Frame(static_cast<float>(paint % 100)));
  }
  EXPECT_EQ(0, h.head);
  EXPECT_EQ(1017u, h.frameCounter);
  for (int paint = 1018; paint <= 1025; ++paint) {
    RecordFrame(h, Frame(-50.0f));
  }
  EXPECT_EQ(1, h.head);
  EXPECT_EQ(150, h.rings[0][1].x);
}

// 2^32 is a multiple of eight, so the wrap to 0 falls on a storing paint and the spacing stays
// eight.
TEST(RecordFrame, CounterWrapsModuloTwoToTheThirtyTwoWithoutBreakingTheRhythm) {
  TraceHistory h;
  h.frameCounter = 0xFFFFFFF8u;  // a multiple of eight, eight paints before the wrap
  h.head = 5;
  int stores = 0;
  for (int paint = 0; paint < 24; ++paint) {
    const std::int32_t before = h.head;
    RecordFrame(h, Frame(1.0f));
    // Each store moves the head by one, so a changed head counts as a store.
    stores += h.head != before ? 1 : 0;
    if (paint == 7) {
      EXPECT_EQ(0u, h.frameCounter) << "2^32 - 1 wraps to 0";
    }
  }
  EXPECT_EQ(3, stores);  // at 0xFFFFFFF8, at 0 and at 8
  EXPECT_EQ(16u, h.frameCounter);
  EXPECT_EQ(8, h.head);
}

// A zero phasor would be stored as (200, 200). Stored (0, 0) together with a tip at the centre is
// the NaN row of the table above. The sweep treats y = 0 as empty, so no segment leads to such a
// point.
TEST(RecordFrame, ZeroIncidentAmplitudeStoresEmptyStandingAndTravelingPoints) {
  WaveModel m;
  m.incidentAmplitude = 0.0f;
  m.ResetPhases();
  const FramePhasors f = ComputeFramePhasors(m, false);
  TraceHistory h;
  RecordFrame(h, f);
  EXPECT_EQ(TracePoint{}, h.ring(WaveKind::Us)[1]);
  EXPECT_EQ(TracePoint{}, h.ring(WaveKind::Ub)[1]);
  EXPECT_EQ((TracePoint{200, 200}), PhasorTip(f.standing));
  EXPECT_EQ((TracePoint{200, 200}), PhasorTip(f.traveling));
  EXPECT_NE(TracePoint{}, h.ring(WaveKind::Ur)[1]);
}

}  // namespace
