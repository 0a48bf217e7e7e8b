// One frame of the animation, as every paint of the drawing area runs it.
#pragma once

#include "display/trace_history.h"
#include "model/wave_model.h"
#include "platform/gdi/gdi.h"

// The check boxes a frame reads: the direction box and the five wave boxes, by control id.
class ButtonStates {
 public:
  virtual ~ButtonStates() = default;
  // Non-zero while the check box with this id is ticked.
  virtual unsigned IsDlgButtonChecked(int id) const = 0;
};

enum class FrameResult {
  Drawn,              // the whole frame ran
  NoPaintContext,     // the paint context could not be opened; nothing ran
  PenCreationFailed,  // a pen could not be created; the pens made so far were released
};

// Opens the paint context, creates the seven pens, runs the model step, records the history,
// draws the time sweep, the axes and the phasor diagram, releases the pens in reverse order
// and closes the paint context. On a resource failure the model and history stay untouched.
FrameResult PaintFrame(PaintDevice& device, WaveModel& model, TraceHistory& history,
                       const ButtonStates& buttons);
