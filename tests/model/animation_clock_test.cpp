/*
 * Checks how AdvancePhases moves the two phases of a WaveModel and when RunTick moves them. The
 * phases are floats, so a constant step is rounded to the spacing of floats at the current
 * magnitude; the tests follow this from the nominal step near zero to the point where the phases
 * stop. RunTick combines the pause state with the flag set by RequestStep, and its repaint
 * callback sees the phase already advanced.
 */
#include "model/animation_clock.h"

#include <cmath>

#include <gtest/gtest.h>

#include "float_bits.h"

namespace {

struct StepCase {
  float phase;
  // Floats near 10000 lie 2^-10 apart, so a step of about 0.012 becomes 12 spacings, 0.01171875;
  // near 100000 they lie 2^-7 apart and it becomes two, 0.015625. From 262144 the spacing is
  // 0.03125, the step is less than half of it, and the sum rounds back to the old value.
  double change;  // actual change per tick at this magnitude
};

TEST(AdvancePhases, ChangePerTickDependsOnThePhaseMagnitude) {
  const StepCase cases[] = {
      {600.0f, 0.01202392578125}, {1500.0f, 0.011962890625}, {5000.0f, 0.01220703125},
      {10000.0f, 0.01171875},     {100000.0f, 0.015625},     {262144.0f, 0.0},
      {300000.0f, 0.0},
  };
  for (const auto& c : cases) {
    for (float sign : {-1.0f, 1.0f}) {
      WaveModel m;
      m.rotationSign = sign;
      m.incidentPhase = c.phase;
      m.reflectedPhase = sign * c.phase;  // moving away from zero
      AdvancePhases(m);
      EXPECT_EQ(c.change, static_cast<double>(m.incidentPhase) - c.phase) << c.phase;
      EXPECT_EQ(c.change, std::abs(static_cast<double>(m.reflectedPhase)) - c.phase)
          << c.phase << " sign " << sign;
    }
  }
}

TEST(AdvancePhases, BelowFiveHundredTwelveTheStepIsNominal) {
  for (float start : {0.0f, 0.87964594f, 3.0f, 100.0f, 500.0f, -300.0f}) {
    for (float sign : {-1.0f, 1.0f}) {
      WaveModel m;
      m.rotationSign = sign;
      m.incidentPhase = start;
      m.reflectedPhase = start;
      AdvancePhases(m);
      EXPECT_NEAR(PHASE_STEP, static_cast<double>(m.incidentPhase) - start, PHASE_STEP * 6e-4);
      EXPECT_NEAR(sign * PHASE_STEP, static_cast<double>(m.reflectedPhase) - start,
                  PHASE_STEP * 6e-4);
      EXPECT_FLOAT_BITS(static_cast<float>(static_cast<double>(sign) * PHASE_STEP + start),
                        m.reflectedPhase);
    }
  }
}

// Counts ticks from the defaults until the phase no longer changes.
TEST(AdvancePhases, LongRunFreezesBothPhasesAtTwoToTheEighteenth) {
  WaveModel m;
  m.UpdateReversalThreshold();
  m.ResetPhases();
  long ticks = 0;
  long incidentFrozenAt = -1;
  long reflectedFrozenAt = -1;
  while (incidentFrozenAt < 0 || reflectedFrozenAt < 0) {
    const float incident = m.incidentPhase;
    const float reflected = m.reflectedPhase;
    AdvancePhases(m);
    // ticks does not count the current call yet, so the recorded number is how many ticks still
    // changed the phase.
    if (incidentFrozenAt < 0 && m.incidentPhase == incident) {
      incidentFrozenAt = ticks;
    }
    if (reflectedFrozenAt < 0 && m.reflectedPhase == reflected) {
      reflectedFrozenAt = ticks;
    }
    ++ticks;
    ASSERT_LT(ticks, 20'000'000L);
  }
  EXPECT_EQ(18'153'797L, incidentFrozenAt);
  // The reflected phase starts at about 0.88 and runs down through zero, so it has about 1.76
  // further to go: 147 more ticks of 0.012.
  EXPECT_EQ(18'153'944L, reflectedFrozenAt);
  EXPECT_FLOAT_BITS(262144.0f, m.incidentPhase);
  EXPECT_FLOAT_BITS(-262144.0f, m.reflectedPhase);
}

TEST(Tick, PauseAndStep) {
  struct Case {
    const char* name;
    bool paused;
    int stepPresses;
    bool advances;
  };
  const Case cases[] = {
      {"running", false, 0, true},
      {"running with a step press", false, 1, true},
      {"paused", true, 0, false},
      {"paused, one step", true, 1, true},
      {"paused, two steps before the tick", true, 2, true},
  };
  for (const auto& c : cases) {
    WaveModel m;
    // The request is a flag and not a count: two presses leave one step, and the next tick uses it
    // up.
    for (int i = 0; i < c.stepPresses; ++i) {
      RequestStep(m);
    }
    const float before = m.incidentPhase;
    int repaints = 0;
    float phaseAtRepaint = 0.0f;
    const bool advanced = RunTick(m, c.paused, [&] {
      ++repaints;
      phaseAtRepaint = m.incidentPhase;
    });
    EXPECT_EQ(c.advances, advanced) << c.name;
    EXPECT_EQ(c.advances ? 1 : 0, repaints) << c.name;
    EXPECT_EQ(c.advances, m.incidentPhase != before) << c.name;
    if (c.advances) {
      EXPECT_FLOAT_BITS(m.incidentPhase, phaseAtRepaint) << "repaint comes after the advance";
      EXPECT_EQ(0, m.stepRequested) << c.name;
    } else {
      EXPECT_EQ(c.stepPresses > 0 ? 1 : 0, m.stepRequested) << c.name;
    }
    // A second tick with no new press: only a running clock moves.
    const float after = m.incidentPhase;
    RunTick(m, c.paused, [] {});
    EXPECT_EQ(!c.paused, m.incidentPhase != after) << c.name;
  }
}

}  // namespace
