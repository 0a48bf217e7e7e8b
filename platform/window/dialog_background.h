// The face colour of a dialog's client area: the layer erases to it before a paint, and its
// controls sit on it.
#pragma once

#include "platform/gdi/gdi.h"

inline constexpr COLORREF kDialogBackground = RGB(240, 240, 240);
