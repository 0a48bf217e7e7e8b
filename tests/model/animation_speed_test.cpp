#include "model/animation_speed.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimationSpeed, OnlyTheTimerPeriodChanges) {
  // 1/8, 1/4, 1/2, 1, 2 times: 25 ms / speed, whole milliseconds.
  const unsigned periods[] = {200, 100, 50, 25, 13};
  ASSERT_EQ(std::size(periods), kAnimationSpeeds.size());
  for (std::size_t i = 0; i < kAnimationSpeeds.size(); ++i) {
    EXPECT_EQ(periods[i], TimerPeriodMs(kAnimationSpeeds[i])) << i;
  }
  // A quarter of the speed is ten frames a second.
  EXPECT_EQ(10u, 1000u / TimerPeriodMs(kAnimationSpeeds[1]));
  EXPECT_EQ(ANIMATION_PERIOD_MS, TimerPeriodMs(kAnimationSpeeds[kNormalSpeedIndex]));
  static_assert(PHASE_STEP == 0.012, "no speed changes the step");
}

}  // namespace
