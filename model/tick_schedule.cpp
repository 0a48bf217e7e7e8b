#include "model/tick_schedule.h"

#include <cmath>

unsigned TickSchedule::Start(AnimationSpeed speed, double nowMs) {
  speed_ = speed;
  startMs_ = nowMs;
  ticks_ = 0;
  return TimerPeriodMs(speed_);
}

unsigned TickSchedule::Next(double nowMs) {
  ++ticks_;
  const double wait = startMs_ + static_cast<double>(TickDueMs(speed_, ticks_ + 1)) - nowMs;
  // The next tick due within about a period and a half from now: aimed at it. Otherwise (this
  // tick came after the next was due, the clock jumped, not a number) a new run from now.
  const double period = static_cast<double>(TimerPeriodMs(speed_, ticks_));
  if (!(wait > 0.0 && wait < 1.5 * period + 1.0)) {
    return Start(speed_, nowMs);
  }
  return static_cast<unsigned>(std::floor(wait + 0.5));
}
