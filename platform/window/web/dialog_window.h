// Inside the browser back end of the layer: the window behind a CWnd as DOM elements of the
// page, its controls, timers, back buffer and the keyboard rules of a dialog. Nothing outside
// platform/window includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/clip_region.h"
#include "platform/gdi/raster_device.h"
#include "platform/window/dialog_template.h"
#include "platform/window/types.h"

class CWnd;

class DialogWindow final {
 public:
  // Builds the window's element (hidden until Show) with a canvas for the back buffer and one
  // element per control, in template order, which is also the order Tab follows.
  DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  Bitmap& backBuffer() { return bitmap_; }
  RasterDevice& device() { return device_; }

  // Adds rect (within the client area) to the region the next paint redraws.
  void Invalidate(const RECT& rect, bool erase);
  // Runs the paint the window waits for, if any, and shows the pixels it changed: what the
  // browser back end does after every event it delivers.
  void PaintPending();
  // Shows the window and gives the focus to its first tab stop when asked to.
  void Show(bool focusFirstTabStop);
  // The dialog has ended: its timers stop, its controls take no more input, and the page is
  // told (a page cannot close itself).
  void End(int result);
  bool ended() const { return ended_; }

  UINT_PTR StartTimer(UINT_PTR id, UINT elapseMs);
  bool StopTimer(UINT_PTR id);

  // The control's kind, or false when the window has no control with this id.
  bool ControlKindOf(int id, ControlKind& kind) const;
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void SetText(int id, const char* text);
  std::string Text(int id) const;
  void SetAccessibleText(int id, const char* name, const char* description);
  void SetPaintedArea(const RECT& rect, const char* name, const char* description);

  // Set when a paint context was opened during the paint being handled.
  void MarkPaintContextOpened() { paintContextOpened_ = true; }
  bool paintContextOpened() const { return paintContextOpened_; }

  // What the page's script delivers, each followed by PaintPending.
  void OnCommand(int id);
  // Escape, Enter and F1 (see KeyCode), seen before the focused control gets them; true when
  // consumed. pushButtonId is the focused push button's id, or 0.
  bool OnKey(int key, int pushButtonId, bool modifiers);
  void OnTimer(UINT_PTR id);

  // The window that receives the page's events: the last one created and not yet destroyed.
  static DialogWindow* Current();
  // The window behind wnd, or null.
  static DialogWindow* Of(CWnd& wnd);

 private:
  struct ControlEntry {
    int id;
    ControlKind kind;
    int index;  // the element's place in the page's list of this window's controls
    bool tabStop;
  };
  const ControlEntry* Find(int id) const;
  // Copies the tiles of rect that changed since they were last shown to the canvas.
  void Present(const std::vector<RECT>& rects);

  CWnd& owner_;
  Bitmap bitmap_;
  RasterDevice device_;
  ClipRegion clip_;                  // the paint's clip, kept so that a paint allocates nothing
  std::vector<std::uint32_t> rgba_;  // the canvas's copy of the back buffer, RGBA bytes
  bool presented_ = false;           // rgba_ holds every pixel once shown
  // Blocks of the client area that changed in the paint being shown, one flag per block.
  static constexpr std::int32_t kBlockWidth = 64;
  static constexpr std::int32_t kBlockHeight = 32;
  std::int32_t blockColumns_;
  std::vector<std::uint8_t> changedBlocks_;
  std::vector<RECT> pending_;
  std::vector<RECT> pendingErase_;
  std::vector<RECT> painting_;  // the region of the paint being handled
  std::vector<RECT> erasing_;
  std::vector<ControlEntry> controls_;
  std::vector<UINT_PTR> timers_;
  std::uint64_t paints_ = 0;
  bool paintContextOpened_ = false;
  bool ended_ = false;
};

// The keys the dialog handles itself, as the page's script reports them.
enum KeyCode : int { kKeyEscape = 1, kKeyEnter = 2, kKeyF1 = 3 };
