// What a platform does for a dialog window of the layer, and nothing more: the native window and
// its controls, timers and the screen. DialogWindow holds every rule; a back end (qt/ on the
// desktop, web/ in the browser page) only carries them out and reports what the user does.
// Controls are named by their index in the template; every text comes in the program's
// language (string_table.h), ready to show.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/dialog_template.h"

class DialogWindow;

// The most characters an edit field holds, counted in UTF-16 code units as both toolkits count
// them: no value a field is for needs more, and a field with millions of them keeps a toolkit
// busy redrawing it. What is typed, pasted or set beyond is cut there.
inline constexpr int kEditTextLimit = 32767;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // The native control for template entry index, placed at rect (pixels of the client area),
  // showing caption (UTF-8); tabStop says whether the keyboard may give it the focus.
  virtual void CreateControl(int index, const DialogItemTemplate& item, const char* caption,
                             const RECT& rect, bool tabStop) = 0;
  // Edit field index holds at most characters (kEditTextLimit): input beyond is refused, and a
  // longer text set or read is cut there.
  virtual void SetTextLimit(int index, int characters) = 0;

  // A periodic native timer; its handle (never 0), or 0 when none could be started. Each expiry
  // goes to DialogWindow::OnNativeTimer.
  virtual int StartTimer(int ms) = 0;
  virtual void StopTimer(int handle) = 0;

  // rect needs a paint: a back end that paints when the platform asks schedules one; one that
  // paints after each event it delivers has nothing to do.
  virtual void RequestPaint(const RECT& rect) = 0;
  // Copies these rectangles of the back buffer to the screen (from within DialogWindow::Paint).
  virtual void Present(std::span<const RECT> rects) = 0;

  // Shows the window with the focus on control focus (-1: none) and runs until EndModal.
  virtual void ShowModal(int focus) = 0;
  virtual void EndModal(int result) = 0;
  virtual void SetFocus(int index) = 0;

  virtual std::string Text(int index) const = 0;
  virtual void SetText(int index, const char* text) = 0;
  virtual bool Checked(int index) const = 0;
  virtual void SetChecked(int index, bool checked) = 0;
  // Names for assistive technology: a control's (description may be null), and a picture the
  // paint draws at rect.
  virtual void SetAccessibleText(int index, const char* name, const char* description) = 0;
  virtual void SetPaintedArea(const RECT& rect, const char* name, const char* description) = 0;
};

// Made by the back end the program is linked with: the hidden native window for window, of
// window's client size, titled caption (the template's, UTF-8) and with no controls yet.
std::unique_ptr<WindowBackend> CreateWindowBackend(DialogWindow& window, const char* caption);
