// The background colour of a dialog's client area: the layer erases to it before a paint, its
// controls sit on it, and pictures made without a window (feeder-export) use it too.
#pragma once

#include "platform/gdi/gdi.h"

inline constexpr COLORREF kDialogBackground = RGB(240, 240, 240);
