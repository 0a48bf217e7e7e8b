// Slow motion: the speeds the animation offers and the timer periods each gives. Only the period
// changes; the phase step and the one-in-eight sampling stay, so every frame is the same frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/animation_clock.h"

// A speed as a fraction of the normal one: numerator / denominator times. The numerator is not 0.
struct AnimationSpeed {
  unsigned numerator = 1;
  unsigned denominator = 1;
};

inline constexpr std::array<AnimationSpeed, 5> kAnimationSpeeds{
    {{1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}}};
inline constexpr std::size_t kNormalSpeedIndex = 3;

// When the tick-th tick of a run of the timer is due, in milliseconds from the run's start:
// tick * ANIMATION_PERIOD_MS / speed, rounded to the nearest (half up). Timers count whole
// milliseconds; due so, the ticks keep the speed's exact average period over any long run (twice
// the speed: 13, 25, 38, 50 ... ms, periods of 13 and 12 ms by turns).
constexpr std::uint64_t TickDueMs(AnimationSpeed speed, std::uint64_t tick) {
  return (2u * tick * ANIMATION_PERIOD_MS * speed.denominator + speed.numerator) /
         (2u * speed.numerator);
}

// The timer period from tick `tick` of a run to the next.
constexpr unsigned TimerPeriodMs(AnimationSpeed speed, std::uint64_t tick = 0) {
  return static_cast<unsigned>(TickDueMs(speed, tick + 1) - TickDueMs(speed, tick));
}

// Whether every period at this speed is the same whole number of milliseconds, so that the timer
// can run untouched; otherwise it is armed again at every tick (TickSchedule).
constexpr bool HasWholePeriod(AnimationSpeed speed) {
  return ANIMATION_PERIOD_MS * speed.denominator % speed.numerator == 0;
}

// Of the frames that come at this speed, one in how many to show so that at most `perSecond`
// are shown in a second (at least one in one). perSecond is not 0.
constexpr unsigned FramesPerShowing(AnimationSpeed speed, unsigned perSecond) {
  const unsigned framesPerShowing =
      1000u * speed.numerator / (perSecond * ANIMATION_PERIOD_MS * speed.denominator);
  return framesPerShowing > 0 ? framesPerShowing : 1u;
}
