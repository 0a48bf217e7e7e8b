// The model side of the animation clock: a fixed phase step per tick, pause and single step.
#pragma once

#include "model/wave_model.h"

inline constexpr int ANIMATION_TIMER_ID = 10;
inline constexpr unsigned ANIMATION_PERIOD_MS = 25;
inline constexpr double PHASE_STEP = 0.012;  // radians per tick

// Advances both phases by one step; the reflected one by rotationSign times the step.
void AdvancePhases(WaveModel& model);

// Whether a tick moves the animation: always while running, once per Step request while paused.
constexpr bool TickAdvances(const WaveModel& model, bool pauseChecked) {
  return !pauseChecked || model.stepRequested != 0;
}

// One tick of the clock. When it advances, requestRepaint() is called between the advance and
// the clearing of the step request, in the order the window's timer handler runs them.
template <typename RequestRepaint>
bool RunTick(WaveModel& model, bool pauseChecked, RequestRepaint&& requestRepaint) {
  if (!TickAdvances(model, pauseChecked)) {
    return false;
  }
  AdvancePhases(model);
  requestRepaint();
  model.stepRequested = 0;
  return true;
}

// The Step command: a flag, not a count; several presses before a tick give one step.
inline void RequestStep(WaveModel& model) {
  model.stepRequested = 1;
}
