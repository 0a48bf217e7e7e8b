#include "model/frame_phasors.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "float_bits.h"
#include "initialised.h"
#include "model/animation_clock.h"

namespace {

// Both phasors at angle 0 with amplitudes 120 and 80: the magnitude of U is exactly 200.
WaveModel Aligned(float threshold, float previous) {
  WaveModel m;
  m.reversalThreshold = threshold;
  m.previousMagnitude = previous;
  return m;
}

struct RuleCase {
  float signBefore;
  int armedBefore;
  bool box;
  bool crossing;
  float signAfter;
  int armedAfter;
};

TEST(RotationRule, TransitionTable) {
  const RuleCase cases[] = {
      {-1, 0, false, false, -1, 0}, {-1, 0, false, true, -1, 0},  // opposed, box clear
      {-1, 0, true, false, -1, 1},  {-1, 0, true, true, 1, 0},    // arming, same-paint fire
      {-1, 1, true, false, -1, 1},  {-1, 1, true, true, 1, 0},    // armed
      {-1, 1, false, false, -1, 1}, {-1, 1, false, true, 1, 0},   // armed, box cleared
      {1, 0, true, false, 1, 0},    {1, 0, true, true, 1, 0},     // no arming while +1
      {1, 0, false, false, -1, 0},  {1, 0, false, true, -1, 0},   // forced back
  };
  for (const auto& c : cases) {
    // Crossing: previous 100 < threshold 150 < magnitude 200; otherwise the threshold lies above.
    WaveModel m = c.crossing ? Aligned(150.0f, 100.0f) : Aligned(250.0f, 100.0f);
    m.rotationSign = c.signBefore;
    m.reversalArmed = static_cast<std::uint8_t>(c.armedBefore);
    const FramePhasors f = ComputeFramePhasors(m, c.box);
    const std::string where = "state (" + std::to_string(c.signBefore) + ", " +
                              std::to_string(c.armedBefore) + ") box " + std::to_string(c.box) +
                              " crossing " + std::to_string(c.crossing);
    EXPECT_FLOAT_BITS(c.signAfter, m.rotationSign) << where;
    EXPECT_EQ(c.armedAfter, m.reversalArmed) << where;
    EXPECT_FLOAT_BITS(200.0f, m.previousMagnitude) << where;
    EXPECT_EQ(200.0, f.magnitude);
  }
}

TEST(RotationRule, FiresOnlyWhenTheMagnitudeRisesStrictlyThroughTheThreshold) {
  struct Case {
    float threshold;
    float previous;
    bool fires;
  };
  const Case cases[] = {
      {150.0f, 100.0f, true},   // upward crossing
      {150.0f, 150.0f, false},  // previous frame sat on the threshold
      {200.0f, 100.0f, false},  // this frame's magnitude equals the threshold
      {150.0f, 180.0f, false},  // already above
      {0.0f, 0.0f, false},      // threshold at zero never lies above a magnitude
      {-2.0413649e-9f, 0.0f, false}, {NAN, 100.0f, false}, {150.0f, NAN, false},
  };
  for (const auto& c : cases) {
    WaveModel m = Aligned(c.threshold, c.previous);
    m.reversalArmed = 1;
    ComputeFramePhasors(m, true);
    EXPECT_FLOAT_BITS(c.fires ? 1.0f : -1.0f, m.rotationSign)
        << "threshold " << c.threshold << " previous " << c.previous;
  }
}

TEST(RotationRule, EqualMagnitudeFiresNeitherInThatFrameNorTheNext) {
  WaveModel m = Aligned(200.0f, 100.0f);
  m.reversalArmed = 1;
  ComputeFramePhasors(m, true);  // magnitude exactly 200 = threshold
  EXPECT_FLOAT_BITS(-1.0f, m.rotationSign);
  m.incidentAmplitude = 121.0f;  // the next frame lies above, but the previous one was not below
  ComputeFramePhasors(m, true);
  EXPECT_FLOAT_BITS(-1.0f, m.rotationSign);
  EXPECT_EQ(1, m.reversalArmed);
}

// Runs the animation with the box ticked from the defaults and checks, frame by frame, that
// a second paint without a tick never fires, and that the reversal comes at an upward crossing.
TEST(RotationRule, AnimationReversesOnceAtTheCrossingAndRepeatedPaintsNeverFire) {
  WaveModel m = Initialised();
  ComputeFramePhasors(m, false);  // the box starts clear: the first frame only records 200
  AdvancePhases(m);
  int fired = -1;
  double magnitudeAtFire = 0.0;
  for (int frame = 0; frame < 3000; ++frame) {
    const float before = m.previousMagnitude;
    const FramePhasors f = ComputeFramePhasors(m, true);
    if (fired < 0 && m.rotationSign == 1.0f) {
      fired = frame;
      magnitudeAtFire = f.magnitude;
      EXPECT_LT(before, m.reversalThreshold);
      EXPECT_GT(f.magnitude, static_cast<double>(m.reversalThreshold));
    }
    WaveModel again = m;  // an uncovering paint: same phases
    const float signBefore = again.rotationSign;
    ComputeFramePhasors(again, true);
    EXPECT_FLOAT_BITS(signBefore, again.rotationSign) << "repeated paint fired at " << frame;
    AdvancePhases(m);
  }
  ASSERT_GT(fired, 0) << "the magnitude starts at 200 and must come back up through 154.1";
  // From then on both phasors turn the same way and U keeps its magnitude.
  const FramePhasors later = ComputeFramePhasors(m, true);
  EXPECT_FLOAT_BITS(1.0f, m.rotationSign);
  EXPECT_NEAR(magnitudeAtFire, later.magnitude, 0.05);
}

TEST(RotationRule, ThresholdAtOrBelowZeroNeverFires) {
  for (float d : {0.0f, 0.5f, 0.75f}) {
    WaveModel m;
    m.antinodeDistance = d;
    m.UpdateReversalThreshold();
    m.ResetPhases();
    for (int frame = 0; frame < 1200; ++frame) {
      ComputeFramePhasors(m, true);
      AdvancePhases(m);
    }
    EXPECT_FLOAT_BITS(-1.0f, m.rotationSign) << "d = " << d;
    EXPECT_EQ(1, m.reversalArmed);
  }
}

TEST(RotationRule, ArmedFlagSurvivesAClearedBoxAndFiresWithTheBoxClear) {
  WaveModel m = Initialised();
  ComputeFramePhasors(m, false);  // the first frame records 200
  AdvancePhases(m);
  ComputeFramePhasors(m, true);  // arms; 200 then a little less, no crossing
  ASSERT_EQ(1, m.reversalArmed);
  ASSERT_FLOAT_EQ(-1.0f, m.rotationSign);
  AdvancePhases(m);
  int frame = 0;
  while (m.rotationSign == -1.0f && frame < 2000) {
    ComputeFramePhasors(m, false);
    if (m.rotationSign == -1.0f) {
      AdvancePhases(m);
    }
    ++frame;
  }
  ASSERT_FLOAT_EQ(1.0f, m.rotationSign) << "the reversal must fire with the box clear";
  EXPECT_EQ(0, m.reversalArmed);
  // A tick before the next paint turns the reflected phasor forwards.
  const float reflected = m.reflectedPhase;
  AdvancePhases(m);
  EXPECT_FLOAT_BITS(static_cast<float>(static_cast<double>(reflected) + PHASE_STEP),
                    m.reflectedPhase);
  ComputeFramePhasors(m, false);
  EXPECT_FLOAT_BITS(-1.0f, m.rotationSign);
  EXPECT_EQ(0, m.reversalArmed);
}

TEST(FramePhasors, FirstFrameWithTheDefaults) {
  WaveModel m = Initialised();
  const FramePhasors f = ComputeFramePhasors(m, false);
  EXPECT_NEAR(200.0, f.magnitude, 1e-4);
  EXPECT_NEAR(120.0 * std::cos(0.87964594), f.incident.re, 1e-4);
  EXPECT_NEAR(120.0 * std::sin(0.87964594), f.incident.im, 1e-4);
  EXPECT_NEAR(80.0 * std::cos(0.87964594), f.reflected.re, 1e-4);
  EXPECT_FLOAT_BITS(static_cast<float>(f.magnitude), m.previousMagnitude);
  EXPECT_EQ(0, m.reversalArmed);
  EXPECT_FLOAT_BITS(-1.0f, m.rotationSign);
  // The total is the double sum of the rounded components, rounded once.
  EXPECT_FLOAT_BITS(static_cast<float>(static_cast<double>(f.incident.re) + f.reflected.re),
                    f.total.re);
}

struct SplitCase {
  const char* name;
  float uf;
  float ur;
};

TEST(FramePhasors, StandingAndTravelingPartsAddUpToTheTotal) {
  const SplitCase cases[] = {{"defaults", 120, 80},
                             {"equal", 100, 100},
                             {"no reflection", 90, 0},
                             {"Uf below Ur", 50, 130}};
  for (const auto& c : cases) {
    for (float phase : {0.87964594f, -2.5f, 4.0f}) {
      WaveModel m;
      m.incidentAmplitude = c.uf;
      m.reflectedAmplitude = c.ur;
      m.incidentPhase = phase;
      m.reflectedPhase = -phase / 3.0f;
      const FramePhasors f = ComputeFramePhasors(m, false);
      EXPECT_NEAR(f.total.re, f.standing.re + f.traveling.re, 1e-3) << c.name;
      EXPECT_NEAR(f.total.im, f.standing.im + f.traveling.im, 1e-3) << c.name;
      // Ub lies along Uf with length |Uf - Ur|, pointing against Uf when Ur > Uf.
      const double along = (f.traveling.re * f.incident.re + f.traveling.im * f.incident.im) /
                           static_cast<double>(c.uf);
      EXPECT_NEAR(static_cast<double>(c.uf) - c.ur, along, 1e-3) << c.name;
      if (c.uf == c.ur) {
        EXPECT_FLOAT_BITS(0.0f, std::abs(f.traveling.re));
        EXPECT_FLOAT_BITS(0.0f, std::abs(f.traveling.im));
        EXPECT_NEAR(f.total.re, f.standing.re, 1e-4);
        EXPECT_NEAR(f.total.im, f.standing.im, 1e-4);
      }
      if (c.ur == 0.0f) {
        EXPECT_EQ(Phasor{}, f.reflected);
        EXPECT_EQ(0.0f, f.standing.re);
        EXPECT_EQ(0.0f, f.standing.im);
        EXPECT_NEAR(f.incident.re, f.traveling.re, 1e-4);
        EXPECT_NEAR(f.incident.im, f.traveling.im, 1e-4);
      }
    }
  }
}

TEST(FramePhasors, ZeroIncidentAmplitudeMakesBothPartsNaN) {
  WaveModel m = Initialised();
  m.incidentAmplitude = 0.0f;
  m.reversalArmed = 1;
  m.reversalThreshold = 50.0f;
  m.previousMagnitude = 10.0f;
  const FramePhasors f = ComputeFramePhasors(m, true);
  EXPECT_EQ(0.0f, f.incident.re);
  EXPECT_EQ(0.0f, f.incident.im);
  for (float v : {f.standing.re, f.standing.im, f.traveling.re, f.traveling.im}) {
    EXPECT_TRUE(std::isnan(v));
  }
  EXPECT_NEAR(80.0, f.magnitude, 1e-4);
  EXPECT_FLOAT_BITS(f.reflected.re, f.total.re);
  EXPECT_FLOAT_BITS(1.0f, m.rotationSign) << "the rule still runs: 10 < 50 < 80";
}

TEST(FramePhasors, NeverWritesTheParametersOrPhases) {
  WaveModel m = Initialised();
  const WaveModel before = m;
  ComputeFramePhasors(m, true);
  EXPECT_FLOAT_BITS(before.incidentPhase, m.incidentPhase);
  EXPECT_FLOAT_BITS(before.reflectedPhase, m.reflectedPhase);
  EXPECT_FLOAT_BITS(before.incidentAmplitude, m.incidentAmplitude);
  EXPECT_FLOAT_BITS(before.reflectedAmplitude, m.reflectedAmplitude);
  EXPECT_FLOAT_BITS(before.antinodeDistance, m.antinodeDistance);
  EXPECT_FLOAT_BITS(before.reversalThreshold, m.reversalThreshold);
  EXPECT_EQ(before.stepRequested, m.stepRequested);
}

}  // namespace
