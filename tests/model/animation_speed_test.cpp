#include "model/animation_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "model/tick_schedule.h"

namespace {

// The exact average period at a speed: 25 ms / speed.
double ExactPeriodMs(AnimationSpeed speed) {
  return 25.0 * speed.denominator / speed.numerator;
}

TEST(AnimationSpeed, OnlyTheTimerPeriodChangesAndItsAverageIsExact) {
  // 1/8, 1/4, 1/2, 1 times: one whole period each; 2 times: 13 and 12 ms by turns.
  const unsigned firstPeriods[] = {200, 100, 50, 25, 13};
  const unsigned secondPeriods[] = {200, 100, 50, 25, 12};
  ASSERT_EQ(std::size(firstPeriods), kAnimationSpeeds.size());
  for (std::size_t i = 0; i < kAnimationSpeeds.size(); ++i) {
    const AnimationSpeed speed = kAnimationSpeeds[i];
    EXPECT_EQ(firstPeriods[i], TimerPeriodMs(speed, 0)) << i;
    EXPECT_EQ(secondPeriods[i], TimerPeriodMs(speed, 1)) << i;
    EXPECT_EQ(HasWholePeriod(speed), firstPeriods[i] == secondPeriods[i]) << i;
    // Over a long run the periods add up to the exact time, within a millisecond.
    constexpr std::uint64_t kTicks = 1000001;
    std::uint64_t sum = 0;
    for (std::uint64_t k = 0; k < kTicks; ++k) {
      sum += TimerPeriodMs(speed, k);
    }
    EXPECT_LE(
        std::abs(static_cast<double>(sum) - static_cast<double>(kTicks) * ExactPeriodMs(speed)),
        1.0)
        << i;
  }
  EXPECT_EQ(ANIMATION_PERIOD_MS, TimerPeriodMs(kAnimationSpeeds[kNormalSpeedIndex]));
  static_assert(PHASE_STEP == 0.012, "no speed changes the step");
}

TEST(AnimationSpeed, FramesShownAtMostSoManyASecond) {
  // 20 a second: 5, 10, 20, 40 and 80 frames a second come.
  const unsigned expected[] = {1, 1, 1, 2, 4};
  for (std::size_t i = 0; i < kAnimationSpeeds.size(); ++i) {
    EXPECT_EQ(expected[i], FramesPerShowing(kAnimationSpeeds[i], 20)) << i;
  }
  EXPECT_EQ(8u, FramesPerShowing(kAnimationSpeeds[kNormalSpeedIndex], 5));
}

// A timer that delivers each tick late by up to 1.9 ms, in a fixed irregular pattern, as an event
// loop does that rounds its waits up to the millisecond and runs other work first.
double Lateness(std::uint64_t tick) {
  return static_cast<double>((tick * 7919u) % 20u) * 0.095;
}

TEST(TickSchedule, LateTicksDoNotAddUpOverALongRun) {
  for (const AnimationSpeed speed : kAnimationSpeeds) {
    TickSchedule schedule;
    const double start = 1.0e7;  // a steady clock some hours after boot
    double armedAt = start;
    double period = schedule.Start(speed, start);
    constexpr std::uint64_t kTicks = 100000;
    double now = start;
    for (std::uint64_t k = 1; k <= kTicks; ++k) {
      now = armedAt + period + Lateness(k);
      armedAt = now;
      period = schedule.Next(now);
      ASSERT_LE(period, ExactPeriodMs(speed) + 1.0);
    }
    // The last tick came within its lateness and a rounding of its due time.
    EXPECT_NEAR(now - start, static_cast<double>(kTicks) * ExactPeriodMs(speed), 2.5)
        << speed.numerator << "/" << speed.denominator;
  }
}

TEST(TickSchedule, AHoldUpStartsANewRunInsteadOfABurst) {
  const AnimationSpeed twice = kAnimationSpeeds.back();
  TickSchedule schedule;
  EXPECT_EQ(13u, schedule.Start(twice, 0.0));
  EXPECT_EQ(12u, schedule.Next(13.0));   // due at 25
  EXPECT_EQ(12u, schedule.Next(26.2));   // 1.2 ms late: due at 38
  EXPECT_EQ(13u, schedule.Next(500.0));  // held up: a new run from 500, due at 513
  EXPECT_EQ(12u, schedule.Next(513.4));  // due at 525
}

}  // namespace
