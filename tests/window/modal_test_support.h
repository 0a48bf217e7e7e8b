// Running dialogs of the window layer from GoogleTest: one QApplication per test program, and a
// way to drive a dialog like a user from inside its own modal loop.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/wnd.h"

class QWidget;

// The result RunModal reports when the script left the dialog running and RunModal ended it.
inline constexpr int kEndedByTest = 0x7E57;

// Runs dialog.DoModal(). Once the window is shown, exposed and active, the script runs inside
// the modal loop; a dialog the script did not end is ended with kEndedByTest. Returns what
// DoModal returned.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& script);

// Processes events for about this many milliseconds. Only for checks that nothing happens in
// a while: a check that waits for something waits for it with WaitFor.
void Pump(int ms);

// How long WaitFor waits by default: far longer than anything takes on a loaded machine, so
// that only a fault makes it run out.
inline constexpr int kWaitForMs = 10000;

// Processes events until condition holds or timeoutMs have passed; returns whether it held.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitForMs);

// Asks the window for a paint of its whole client area and waits until paints() (what counts
// the window's paints) has grown. Qt runs all the updates of a window asked for so far in one
// paint, so after it no paint asked for before is still to come. False when it does not come
// in time.
[[nodiscard]] bool RepaintAndWait(CWnd& wnd, const std::function<std::uint64_t()>& paints,
                                  int timeoutMs = kWaitForMs);

// The widget with the keyboard focus, or null.
QWidget* FocusWidget();
