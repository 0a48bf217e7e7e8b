#include "display/frame.h"

#include "display/drawing.h"
#include "display/pen_set.h"
#include "model/frame_phasors.h"
#include "res/resource.h"

FrameResult PaintFrame(PaintDevice& device, WaveModel& model, TraceHistory& history,
                       const ButtonStates& buttons, FramePhasors* phasors) {
  return PaintWithPens(device, [&](CDC& dc, const PenSet& pens) {
    const FramePhasors frame =
        ComputeFramePhasors(model, buttons.IsDlgButtonChecked(IDC_DIRECTION) != 0);
    RecordFrame(history, frame);
    // The sweep and the axes follow from the stored points and the boxes alone, so between two
    // stored points they repeat: the kept layer puts them back instead of drawing them again,
    // which is what keeps the live program's and the page's CPU within budget
    // (docs/performance.md).
    if (!dc.BeginLayer(SweepVersion(buttons, history))) {
      DrawTimeSweep(dc, buttons, pens, history);
      DrawAxes(dc, pens);
    }
    dc.EndLayer();
    DrawPhasorDiagram(dc, pens, frame);
    if (phasors != nullptr) {
      *phasors = frame;
    }
    // A dialog's own paint handling has nothing left to draw here: the paint context has
    // already validated the region, so no step takes its place. The construction pen is still
    // selected when the pens are released.
  });
}
