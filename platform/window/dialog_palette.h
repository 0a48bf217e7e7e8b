// The colours of every dialog of the layer, whatever the desktop's colour scheme: the dialog
// background is fixed (the paint handler erases to it), so texts and controls must match it.
#pragma once

#include <QPalette>

// A light palette with every role set in every group: window and buttons in the dialog
// background colour, black texts, white edit fields. Set on a dialog, it reaches its controls
// and no colour of the application's palette shows through.
QPalette DialogPalette();
