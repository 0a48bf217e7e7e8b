// Slow motion: the speeds the animation offers and the timer period each gives. Only the period
// changes; the phase step and the one-in-eight sampling stay, so every frame is the same frame.
#pragma once

#include <array>
#include <cstddef>

#include "model/animation_clock.h"

// A speed as a fraction of the normal one: numerator / denominator times.
struct AnimationSpeed {
  unsigned numerator = 1;
  unsigned denominator = 1;
};

inline constexpr std::array<AnimationSpeed, 5> kAnimationSpeeds{
    {{1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}}};
inline constexpr std::size_t kNormalSpeedIndex = 3;

// The timer period at this speed, ANIMATION_PERIOD_MS / speed in whole milliseconds, rounded to
// the nearest (half up: twice the speed is 13 ms, as timers count whole milliseconds). The
// numerator is not 0.
constexpr unsigned TimerPeriodMs(AnimationSpeed speed) {
  return (2u * ANIMATION_PERIOD_MS * speed.denominator + speed.numerator) / (2u * speed.numerator);
}
