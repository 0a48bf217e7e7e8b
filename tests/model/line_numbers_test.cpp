/*
 * Compares the figures ComputeLineNumbers derives from a model and its frame with known values.
 * The path runs from parameters to threshold, phases, frame phasors and then the numbers; the
 * frame comes before the numbers because ComputeFramePhasors may change rotationSign, which
 * decides the state. Where phases or amplitude signs alone matter, they are written straight into
 * the model and an empty FramePhasors is passed. Infinity and NaN are expected results at the
 * limits, not failures.
 */
#include "model/line_numbers.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "initialised.h"
#include "model/animation_clock.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

// The box is clear, so the rotation rule neither arms nor fires and the numbers describe the start
// of the walk. The model cannot be const: the frame call records its magnitude there.
LineNumbers Numbers(float uf, float ur, float d = 0.14f) {
  WaveModel m = Initialised(uf, ur, d);
  const FramePhasors f = ComputeFramePhasors(m, false);
  return ComputeLineNumbers(m, f);
}

TEST(LineNumbers, DefaultsAndTheStandingWaveRatioAtItsLimits) {
  const LineNumbers n = Numbers(120.0f, 80.0f);
  EXPECT_NEAR(0.667, n.reflection, 5e-4);
  EXPECT_EQ(5.0, n.standingWaveRatio);
  EXPECT_EQ(200.0, n.maximum);
  EXPECT_EQ(40.0, n.minimum);
  EXPECT_FALSE(n.loadGivesEnergy);
  EXPECT_EQ(ThresholdReach::WithinSwing, n.reach);
  EXPECT_EQ(PictureState::WalkAlongLine, n.state);
  // The walk starts at the antinode, a quarter wavelength from the nearest node.
  EXPECT_EQ(0.0, n.walkWavelengths);
  EXPECT_EQ(0.25, n.nodeDistance);
  // startAngle keeps the double product, while instant is the phase after rounding to float.
  EXPECT_DOUBLE_EQ(2.0 * 3.1415926536 * 0.14f, n.startAngle);
  EXPECT_EQ(static_cast<double>(0.87964594f), n.instant);

  struct Case {
    float uf, ur;
    double gamma, swr;
    bool giving;
  };
  // Both ratios use absolute amplitudes: -120 and 80 give 80/120 and (120 + 80) / |120 - 80| = 5.
  // For 0 and 80 the reflection is infinite, yet the wave ratio is 80/80 = 1.
  const Case cases[] = {
      {100.0f, 100.0f, 1.0, kInf, false},  // pure standing wave
      {100.0f, 0.0f, 0.0, 1.0, false},     // pure traveling wave
      {80.0f, 120.0f, 1.5, 5.0, true},     // more comes back than goes out
      {-120.0f, 80.0f, 80.0 / 120.0, 5.0, false},
      {0.0f, 80.0f, kInf, 1.0, true},
  };
  for (const Case& c : cases) {
    const LineNumbers m = Numbers(c.uf, c.ur);
    EXPECT_EQ(c.gamma, m.reflection) << c.uf << " " << c.ur;
    EXPECT_EQ(c.swr, m.standingWaveRatio) << c.uf << " " << c.ur;
    EXPECT_EQ(c.giving, m.loadGivesEnergy) << c.uf << " " << c.ur;
  }
  EXPECT_TRUE(std::isnan(Numbers(0.0f, 0.0f).standingWaveRatio));
}

TEST(LineNumbers, WhereTheThresholdLiesAgainstTheSwing) {
  // At 120 and 80 the swing runs from 40 to 200. A distance of 0.47 gives about 37.5, just below
  // it; 0.25 only equals the maximum and counts as above, because firing needs a magnitude
  // strictly over the threshold.
  struct Case {
    float d;
    float uf, ur;
    ThresholdReach reach;
  };
  // T = (Uf + Ur) sin 2 pi d: 0.02 gives 25 (below |Uf - Ur| = 40), 0.25 gives exactly 200.
  const Case cases[] = {
      {0.14f, 120.0f, 80.0f, ThresholdReach::WithinSwing},
      {0.02f, 120.0f, 80.0f, ThresholdReach::BelowSwing},
      {0.47f, 120.0f, 80.0f, ThresholdReach::BelowSwing},
      {0.25f, 120.0f, 80.0f, ThresholdReach::AboveSwing},
      {0.0f, 120.0f, 80.0f, ThresholdReach::NotPositive},
      {0.5f, 120.0f, 80.0f, ThresholdReach::NotPositive},  // -2.04e-9
      {0.75f, 120.0f, 80.0f, ThresholdReach::NotPositive},
      {0.14f, kInfF, kInfF, ThresholdReach::NotANumber},  // inf - inf for the minimum
  };
  for (const Case& c : cases) {
    const LineNumbers n = Numbers(c.uf, c.ur, c.d);
    EXPECT_EQ(c.reach, n.reach) << c.d << " " << c.uf << " " << c.ur;
    EXPECT_EQ(c.reach == ThresholdReach::WithinSwing, CanStopWalk(n.reach));
  }
}

TEST(LineNumbers, TheWalkInWavelengthsAndTheNearestNode) {
  WaveModel m;
  struct Case {
    float thetaF, thetaR;
    double wavelengths;  // s / 2 pi modulo 1/2
  };
  const double pi = std::numbers::pi;
  // s is half of thetaF - thetaR. In the third case s = -pi/4 gives -0.125, which wraps up by 1/2
  // to 0.375.
  const Case cases[] = {
      {static_cast<float>(pi / 4), static_cast<float>(-pi / 4), 0.125},
      {static_cast<float>(pi), static_cast<float>(-pi), 0.0},  // a whole wavelength on
      {0.0f, static_cast<float>(pi / 2), 0.5 - 0.125},         // walked backwards
      {1000.0f, -1000.0f, std::fmod(1000.0 / (2 * pi), 0.5)},
  };
  for (const Case& c : cases) {
    m.incidentPhase = c.thetaF;
    m.reflectedPhase = c.thetaR;
    const LineNumbers n = ComputeLineNumbers(m, FramePhasors{});
    EXPECT_NEAR(c.wavelengths, n.walkWavelengths, 1e-7) << c.thetaF;
    EXPECT_GE(n.walkWavelengths, 0.0);
    EXPECT_LT(n.walkWavelengths, 0.5);
    EXPECT_NEAR(std::fabs(n.walkWavelengths - 0.25), n.nodeDistance, 1e-12);
    EXPECT_NEAR(std::fmod(n.walkWavelengths, 0.5), std::fmod(n.walkOnAxis, 0.5), 1e-12);
  }
  // Opposite signs put the nodes where the antinodes were; Ur = 0 has no nodes.
  m.incidentPhase = 0.3f;
  m.reflectedPhase = -0.3f;
  // With s = 0.3 the nearest node is now at 0, about 0.048 away; with equal signs it would be at
  // 0.25, about 0.202 away.
  m.reflectedAmplitude = -80.0f;
  const LineNumbers opposite = ComputeLineNumbers(m, FramePhasors{});
  EXPECT_NEAR(0.3 / (2 * pi), opposite.nodeDistance, 1e-7);
  m.reflectedAmplitude = 0.0f;
  EXPECT_TRUE(std::isnan(ComputeLineNumbers(m, FramePhasors{}).nodeDistance));
}

TEST(LineNumbers, TheStateFollowsTheRotationAndNothingTraps) {
  WaveModel m = Initialised();
  // The clear box lets the first frames record a magnitude before anything arms. The upward
  // crossing of 154.1 comes after about 203 ticks, so 300 frames cover both states.
  for (int i = 0; i < 300; ++i) {
    AdvancePhases(m);
    const FramePhasors f = ComputeFramePhasors(m, i >= 50);
    const LineNumbers n = ComputeLineNumbers(m, f);
    EXPECT_EQ(m.rotationSign > 0 ? PictureState::TimeAtPoint : PictureState::WalkAlongLine,
              n.state);
    EXPECT_EQ(f.magnitude, n.magnitude);
  }
  EXPECT_EQ(PictureState::TimeAtPoint, ComputeLineNumbers(m, FramePhasors{}).state);

  // Each value also serves as phase or distance, so NaN and infinity reach the angle arithmetic
  // too.
  const float odd[] = {std::nanf(""),
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       0.0f,
                       -0.0f,
                       -5.0f,
                       3e38f};
  for (float a : odd) {
    for (float b : odd) {
      WaveModel w;
      w.incidentAmplitude = a;
      w.reflectedAmplitude = b;
      w.antinodeDistance = b;
      w.incidentPhase = a;
      w.UpdateReversalThreshold();
      const LineNumbers n = ComputeLineNumbers(w, ComputeFramePhasors(w, true));
      // A NaN would fail both range checks, so the range is required of finite walks only.
      if (std::isfinite(n.walkWavelengths)) {
        EXPECT_GE(n.walkWavelengths, 0.0);
        EXPECT_LT(n.walkWavelengths, 0.5);
      }
    }
  }
}

}  // namespace
