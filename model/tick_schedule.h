// The timer of a speed whose period is not a whole number of milliseconds. It is armed again at
// every tick, aimed at the next tick's due time (TickDueMs) from a steady clock, so that however
// late each tick is delivered, the lateness does not add up: the ticks keep the speed's average
// period.
#pragma once

#include <cstdint>

#include "model/animation_speed.h"

class TickSchedule {
 public:
  // A run starts at nowMs (a steady clock's time in milliseconds): the period to arm the timer
  // with for its first tick.
  unsigned Start(AnimationSpeed speed, double nowMs);
  // A tick of the run has come at nowMs: the period to arm the timer with for the next one. A
  // tick that comes after the next one was due (the program was held up) starts a new run from
  // now, so that no burst of ticks makes up for the time lost.
  unsigned Next(double nowMs);

 private:
  AnimationSpeed speed_{};
  double startMs_ = 0.0;
  std::uint64_t ticks_ = 0;  // the ticks of this run so far
};
