// What a page that hosts a program on the browser back end can add: calls at the points of a
// dialog's start and of every paint, and a way to have the pending paint run now.
#pragma once

#include <cstdint>

class CWnd;

struct WebHostHooks {
  // After the dialog's WM_INITDIALOG, before its window is shown and first painted.
  void (*initialised)(CWnd& dialog) = nullptr;
  // After the first paint, before the browser's event loop takes over.
  void (*shown)(CWnd& dialog) = nullptr;
  // Before each paint of the dialog; paint counts them from 1.
  void (*beforePaint)(CWnd& dialog, std::uint64_t paint) = nullptr;
};
void SetWebHostHooks(const WebHostHooks& hooks);
const WebHostHooks& GetWebHostHooks();

// Runs the paint the window waits for, if any, as the browser back end does after each event.
void PaintPendingRegion(CWnd& window);
