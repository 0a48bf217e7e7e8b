// One frame of the animation, as every paint of the drawing area runs it.
#pragma once

#include "display/pen_set.h"
#include "display/trace_history.h"
#include "model/frame_phasors.h"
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

// One paint with the frame's pens: opens the paint context, creates the seven pens, runs
// draw(dc, pens), releases the pens in reverse order and closes the context. On a resource
// failure draw does not run.
template <typename Draw>
FrameResult PaintWithPens(PaintDevice& device, Draw&& draw) {
  CDC* dc = device.BeginPaint();
  if (dc == nullptr) {
    return FrameResult::NoPaintContext;
  }
  PenSet pens;
  if (!CreatePens(device, pens)) {
    device.EndPaint();
    return FrameResult::PenCreationFailed;
  }
  draw(*dc, pens);
  ReleasePens(device, pens);  // a pen still selected is freed all the same
  device.EndPaint();
  return FrameResult::Drawn;
}

// Opens the paint context, creates the seven pens, runs the model step, records the history,
// draws the time sweep, the axes and the phasor diagram, releases the pens in reverse order
// and closes the paint context. On a resource failure the model and history stay untouched.
// When phasors is given, the frame's phasors are written there once the frame has run.
FrameResult PaintFrame(PaintDevice& device, WaveModel& model, TraceHistory& history,
                       const ButtonStates& buttons, FramePhasors* phasors = nullptr);
