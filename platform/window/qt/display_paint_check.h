// Whether the program can paint on the display it was started on. On a screen the raster
// paint engine has no pixel format for (an 8-bit palette screen, for one) every paint device
// of a window fails to open, and the program ends with one line instead of a window.
#pragma once

// Call once the QApplication exists: true when a window on the primary screen can be painted.
// Creates one native window that is never shown and destroys it again.
bool DisplayCanBePainted();

// Writes "PROGRAM: cannot paint on ...", naming the display and its depth, to standard error.
void ReportCannotPaint();
