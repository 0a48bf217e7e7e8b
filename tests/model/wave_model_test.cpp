/*
 * Pins the exact bits of WaveModel's starting values and of what UpdateReversalThreshold and
 * ResetPhases derive from antinodeDistance. A new model has a zero threshold and zero phases until
 * those two calls fill them in. The comparisons are bitwise, so even a changed order of arithmetic
 * or an extra rounding can fail them.
 */
#include "model/wave_model.h"

#include <gtest/gtest.h>

#include "float_bits.h"
#include "initialised.h"

namespace {

TEST(WaveModel, ProgramStartValues) {
  const WaveModel m;
  EXPECT_FLOAT_BITS(120.0f, m.incidentAmplitude);
  EXPECT_FLOAT_BITS(80.0f, m.reflectedAmplitude);
  EXPECT_EQ(0.14000000059604645, static_cast<double>(m.antinodeDistance));
  EXPECT_FLOAT_BITS(0.0f, m.incidentPhase);
  EXPECT_FLOAT_BITS(0.0f, m.reflectedPhase);
  EXPECT_FLOAT_BITS(-1.0f, m.rotationSign);
  EXPECT_FLOAT_BITS(0.0f, m.reversalThreshold);
  EXPECT_FLOAT_BITS(0.0f, m.previousMagnitude);
  EXPECT_EQ(0, m.reversalArmed);
  EXPECT_EQ(0, m.stepRequested);
  EXPECT_EQ(3.1415926536, MODEL_PI);
}

TEST(WaveModel, InitialisationGivesTheStartPhasesAndThreshold) {
  const WaveModel m = Initialised();
  EXPECT_FLOAT_BITS(0.87964594f, m.incidentPhase);
  EXPECT_FLOAT_BITS(0.87964594f, m.reflectedPhase);
  EXPECT_FLOAT_BITS(154.10265f, m.reversalThreshold);
}

struct ThresholdCase {
  float distance;
  float threshold;
};

// With the default amplitudes 120 and 80 the values match 200 * sin(2 * pi * d). At 0.5 the result
// is not zero because MODEL_PI lies about 1.02e-11 above pi, which gives 200 * -1.02e-11, about
// -2.04e-9.
TEST(WaveModel, ThresholdFollowsTheAntinodeDistance) {
  const ThresholdCase cases[] = {
      {0.0f, 0.0f}, {0.25f, 200.0f}, {0.5f, -2.0413649e-9f}, {0.75f, -200.0f}};
  for (const auto& c : cases) {
    WaveModel m;
    m.antinodeDistance = c.distance;
    m.UpdateReversalThreshold();
    EXPECT_FLOAT_BITS(c.threshold, m.reversalThreshold) << "d = " << c.distance;
  }
}

TEST(WaveModel, ResetPhasesGivesIdenticalBitsAndLeavesTheRuleAlone) {
  const float distances[] = {0.0f, 0.14f, 0.37f, -0.25f, 1e30f, 12345.678f};
  for (float d : distances) {
    WaveModel m;
    m.antinodeDistance = d;
    m.incidentPhase = 5.0f;
    m.reflectedPhase = -7.0f;
    m.rotationSign = 1.0f;
    m.reversalArmed = 1;
    m.previousMagnitude = 33.0f;
    m.ResetPhases();
    EXPECT_FLOAT_BITS(m.incidentPhase, m.reflectedPhase) << "d = " << d;
    // The product is formed in double and rounded to float once; a float product could differ in
    // the last bit.
    EXPECT_FLOAT_BITS(static_cast<float>((static_cast<double>(d) * 2.0) * MODEL_PI),
                      m.incidentPhase);
    EXPECT_FLOAT_BITS(1.0f, m.rotationSign);
    EXPECT_EQ(1, m.reversalArmed);
    EXPECT_FLOAT_BITS(33.0f, m.previousMagnitude);
  }
  WaveModel zero;
  zero.antinodeDistance = 0.0f;
  zero.ResetPhases();
  EXPECT_FLOAT_BITS(0.0f, zero.incidentPhase);
}

}  // namespace
