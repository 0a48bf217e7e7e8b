// Running dialogs of the window layer from GoogleTest: one QApplication per test program, and a
// way to drive a dialog like a user from inside its own modal loop.
#pragma once

#include <functional>

#include "platform/window/wnd.h"

class QWidget;

// The result RunModal reports when the script left the dialog running and RunModal ended it.
inline constexpr int kEndedByTest = 0x7E57;

// Runs dialog.DoModal(). Once the window is shown, exposed and active, the script runs inside
// the modal loop; a dialog the script did not end is ended with kEndedByTest. Returns what
// DoModal returned.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& script);

// Processes events for about this many milliseconds.
void Pump(int ms);

// The widget with the keyboard focus, or null.
QWidget* FocusWidget();
