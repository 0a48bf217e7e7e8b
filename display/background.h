// The background the drawing is drawn on: the face of the dialog it sits in. Pictures made
// without a window (feeder-export, the page's help pictures) erase to it too, so that they show
// the pixels the window shows.
#pragma once

#include "platform/gdi/gdi.h"

inline constexpr COLORREF kDrawingBackground = RGB(240, 240, 240);
