// The window behind a CWnd, the same on every platform: the controls built from the template,
// the timers, the update region, the paint sequence into the back buffer and presenting the
// tiles it changed, the dialog's keyboard rules and the end of the dialog. What the platform
// does is asked of a WindowBackend. Nothing outside platform/window includes this.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/clip_region.h"
#include "platform/gdi/raster_device.h"
#include "platform/window/dialog_template.h"
#include "platform/window/message_target.h"
#include "platform/window/region.h"
#include "platform/window/types.h"
#include "platform/window/window_backend.h"

// The keys the dialog handles itself, as a back end reports them when pressed. Space is the
// focused control's own: the native push button presses and the check box toggles, and each
// reports it as OnClick.
enum class DialogKey { Tab, Enter, Escape, F1 };
struct KeyPress {
  DialogKey key = DialogKey::Tab;
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool meta = false;
  bool repeat = false;  // sent again by the keyboard while the key is held
  int focus = -1;       // the control with the focus, -1 for none
};

class DialogWindow {
 public:
  // Builds the window, hidden, and one control per template entry, in template order (the tab
  // order). Messages go to owner.
  DialogWindow(MessageTarget& owner, const DialogTemplate& dialogTemplate);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  Bitmap& backBuffer() { return bitmap_; }
  RasterDevice& device() { return device_; }
  WindowBackend& backend() { return *backend_; }

  // The index of the first control with this id, or -1; the id of a control, or 0.
  int ControlIndex(int id) const;
  int ControlId(int index) const;
  // Each false when there is no such control (or, for checks, it is no check box).
  bool Checked(int id) const;
  bool SetChecked(int id, bool checked);
  bool SetText(int id, const char* text);
  bool Text(int id, std::string& text) const;
  bool SetAccessibleText(int id, const char* name, const char* description);
  void SetPaintedArea(const RECT& rect, const char* name, const char* description);

  // A periodic timer for id; the same id replaces the running one. Returns id, or 0.
  UINT_PTR StartTimer(UINT_PTR id, UINT elapseMs);
  bool StopTimer(UINT_PTR id);

  // Adds rect (inside the client area) to the update region; with erase, the paint fills it
  // with the dialog background before the paint handler runs.
  void Invalidate(const RECT& rect, bool erase);
  bool HasPendingPaint() const { return !pending_.IsEmpty(); }
  // One paint of region: the parts not asked for without erase are erased, WM_PAINT draws
  // clipped to region, and the tiles it changed are presented. All of region is presented when
  // the screen may not hold what the last present left (screenHolds false) or region holds parts
  // nobody asked for (the platform's own repaints).
  void Paint(std::span<const RECT> region, bool screenHolds);
  // A paint of the whole update region, for a back end that paints after each event.
  void PaintPending();

  // Called at the start of every paint, before the region is erased: a host that follows the
  // paints (the browser page counts them and sets controls for the frame about to be drawn).
  void SetBeforePaint(std::function<void()> beforePaint) { beforePaint_ = std::move(beforePaint); }

  // For a host that runs frames of its own, a few at a time between the platform's events:
  // while held, the window takes no input (a key counts as handled) and its timers deliver
  // nothing; its paints draw into the back buffer, and what they change reaches the screen at
  // PresentHeld or at the release.
  void Hold(bool held);
  bool held() const { return held_; }
  void PresentHeld();

  // Set when a paint context was opened during the paint being handled.
  void MarkPaintContextOpened() { paintContextOpened_ = true; }
  bool paintContextOpened() const { return paintContextOpened_; }

  // Shows the window, the focus on the first tab stop when asked, and runs until End.
  void RunModal(bool focusFirstTabStop);
  // The dialog has ended: its timers stop, nothing more is delivered, and the back end ends the
  // modal run.
  void End(int result);
  bool ended() const { return ended_; }

  // What the back end reports. OnClick: the user pressed a push button or toggled a check box.
  void OnClick(int index);
  // True when the dialog has handled the key (the control does not get it then).
  bool OnKey(const KeyPress& key);
  void OnNativeTimer(int handle);
  void OnClose();

 private:
  struct Control {
    int id;
    ControlKind kind;
    bool tabStop;
  };
  struct Timer {
    UINT_PTR id;
    int handle;
  };
  void Command(int id);
  // The tab stop after (or before) index in template order, going round; -1 when none.
  int NextTabStop(int index, bool backwards) const;
  bool Valid(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < controls_.size();
  }

  MessageTarget& owner_;
  Bitmap bitmap_;
  RasterDevice device_;
  std::unique_ptr<WindowBackend> backend_;
  std::vector<Control> controls_;
  std::vector<Timer> timers_;
  Region pending_;
  Region pendingErase_;  // the part of pending_ asked for with erase
  // Scratch of one paint, kept so that a paint allocates nothing.
  Region painting_;
  Region kept_;
  Region erasing_;
  std::vector<RECT> regionRects_;
  std::vector<RECT> present_;
  ClipRegion clip_;
  std::function<void()> beforePaint_;
  bool paintContextOpened_ = false;
  bool ended_ = false;
  bool held_ = false;
};
