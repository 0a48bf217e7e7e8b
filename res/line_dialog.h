// The line window's template: the picture of the voltage along the line at the top left, the
// texts of its numbers below it and the speed control at the bottom.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/window/dialog_template.h"

// IDD_LINE_DIALOG: caption, client size and controls in tab order.
extern const DialogTemplate kLineDialogTemplate;

// Where the line view is painted in the window's client area, in pixels: the size of the
// picture feeder-export's --line-png writes.
inline constexpr RECT kLinePictureRect{0, 0, 380, 400};
