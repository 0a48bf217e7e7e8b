/*
 * Recolours the pending erase if every clip rectangle lies inside the drawing, otherwise fills
 * just the overlaps.
 */
#include "display/background.h"

#include <algorithm>

namespace {

// Touching edges count as inside, so a clip equal to drawing passes.
bool Inside(const RECT& r, const RECT& outer) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
         r.bottom <= outer.bottom;
}

}  // namespace

void EraseDrawingBackground(RasterDevice& device, const RECT& drawing, COLORREF colour) {
  if (device.painting()) {
    return;
  }
  const auto& rects = device.clip().rects();
  if (std::all_of(rects.begin(), rects.end(), [&](const RECT& r) { return Inside(r, drawing); })) {
    device.EraseClip(colour);
    return;
  }
  // The earlier erase must land before the fills, or it would cover them.
  device.Settle();
  for (const RECT& r : rects) {
    device.bitmap().Fill(IntersectRect(r, drawing), colour);  // nothing where they do not meet
  }
}
