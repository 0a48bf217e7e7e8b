// The background the drawing is drawn on: by default the face of the dialog it sits in, so that
// pictures made without a window (feeder-export, the page's help pictures) erase to it too and
// show the pixels the window shows. Another colour (a projector's, feeder --background) is
// erased under the drawing only, never under the dialog's controls.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster_device.h"

inline constexpr COLORREF kDrawingBackground = RGB(240, 240, 240);

// Makes the erase before the next paint of device fill the part of its clip inside drawing with
// colour; the rest of the clip keeps the erase asked for before. Not during a paint. When the
// clip lies inside drawing, as it does for every tick, the pending erase is simply given the new
// colour, so the kept layer of the paint still works.
void EraseDrawingBackground(RasterDevice& device, const RECT& drawing, COLORREF colour);
