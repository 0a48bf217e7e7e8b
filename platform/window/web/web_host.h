// What a page that hosts a program on the browser back end can add: calls at the points of a
// dialog's start and of every paint, and a way to have the pending paint run now. The dialog is
// the application's main window (AfxGetApp()->m_pMainWnd).
#pragma once

#include <cstdint>

struct WebHostHooks {
  // After the dialog's WM_INITDIALOG, before its window is shown and first painted.
  void (*initialised)() = nullptr;
  // After the first paint, before the browser's event loop takes over.
  void (*shown)() = nullptr;
  // Before each paint of the dialog; paint counts them from 1.
  void (*beforePaint)(std::uint64_t paint) = nullptr;
};
void SetWebHostHooks(const WebHostHooks& hooks);

// Runs the paint the current window waits for, if any, as the back end does after each event.
void PaintPendingWebWindow();

// For a host that runs frames of its own, a few at a time between the browser's tasks: while
// the current window is held, its controls take no input, its timers deliver nothing, and what
// its paints change reaches the canvas only at ShowWebWindowChanges or the release (the focus
// goes back where it was then).
void HoldWebWindow(bool held);
void ShowWebWindowChanges();
