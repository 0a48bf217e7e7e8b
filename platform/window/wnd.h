// Windows and dialogs of the layer, the same on every platform. A CWnd is one window built from
// its template: its controls, timers, update region, paint sequence into its back buffer,
// keyboard rules and end. What the platform does is asked of its WindowBackend
// (window_backend.h). Any number of windows may be open at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster_device.h"
#include "platform/gdi/region.h"
#include "platform/window/cstring.h"
#include "platform/window/dialog_template.h"
#include "platform/window/message_map.h"
#include "platform/window/types.h"
#include "platform/window/window_backend.h"

class CWnd;

// A key, pressed without Ctrl, Alt, Meta or Shift, that a window turns into WM_COMMAND with the
// id; the keys of the dialog's own rules (Tab, Enter, Escape, F1) are never bound.
struct Accelerator {
  DialogKey key = DialogKey::F2;
  int command = 0;
};

// What DoDataExchange is called with: the window and the direction of the exchange.
struct CDataExchange {
  CWnd* m_pDlgWnd = nullptr;
  BOOL m_bSaveAndValidate = FALSE;  // TRUE: controls to data; FALSE: data to controls
};

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  // Delivers a message through this window's tables and the layer's default handling.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Routes a command: this window's tables (most derived class first), then the application's.
  BOOL OnCmdMsg(UINT id, UINT code) override;

  // Runs DoDataExchange; always succeeds.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Starts a precise periodic timer delivering WM_TIMER with the id; the same id replaces the
  // running one. Returns the id, or 0 without a window.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void (*callback)() = nullptr);

  // Adds rect (null: the client area) to the region the next paint redraws, erased to the dialog
  // background first (whatever erase says). FALSE without a window.
  BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE);

  UINT IsDlgButtonChecked(int id) const;
  BOOL CheckDlgButton(int id, UINT check);
  // An edit field keeps what fits in kEditTextLimit (CutToEditLimit).
  BOOL SetDlgItemText(int id, const char* text);
  // The control's whole text; returns its length in bytes.
  int GetDlgItemText(int id, CString& text) const;

  // Names a control for assistive technology, for one whose caption does not say what it is
  // (an edit field's caption is its text); describes it unless description is null. FALSE when
  // no control has the id.
  BOOL SetDlgItemAccessibleText(int id, const char* name, const char* description = nullptr);
  // Names the picture the paint handler draws at rect (clipped to the client area) for assistive
  // technology, through a stand-in that takes no input and paints nothing; a second call moves
  // and renames it. FALSE without a window or when rect misses the client area.
  BOOL SetPaintedAreaAccessibleText(const RECT& rect, const char* name, const char* description);

  // The client area's pixels as the last paints left them, and the device paints use; null
  // without a window.
  const Bitmap* GetBackBuffer() const;
  RasterDevice* GetRasterDevice();

  // The window's accelerators from now on (they outlive the window's use of them).
  void SetAccelerators(std::span<const Accelerator> accelerators) { accelerators_ = accelerators; }

  // The help context the window answers when help is asked for while it is active; 0 for none.
  virtual DWORD GetHelpContextId() const { return 0; }

  // Destroys the window and its controls, if there is one; its timers stop.
  void DestroyWindow();

  // ---- for the back ends and their tests
  WindowBackend* GetBackend() const { return backend_.get(); }
  const Bitmap& backBuffer() const { return bitmap_; }
  // The index of the first control with this id, or -1; the id of a control, or 0.
  int ControlIndex(int id) const;
  int ControlId(int index) const;
  bool HasPendingPaint() const { return !pending_.IsEmpty(); }
  // One paint of region: it is erased, WM_PAINT draws clipped to it, and the tiles it changed
  // are presented; all of it when the screen may not hold the last present (screenHolds false)
  // or region holds parts nobody asked for (the platform's own repaints).
  void Paint(std::span<const RECT> region, bool screenHolds);
  // A paint of the whole update region, for a back end that paints after each event.
  void PaintPending();
  // What the back end reports, ignored by an ended or held window. OnClick: a push button was
  // pressed or a check box toggled. OnKey: true when the window handled the key.
  void OnClick(int index);
  bool OnKey(const KeyPress& key);
  void OnNativeTimer(int handle);
  void OnClose();
  // The screen no longer holds what was presented in rect: the next paint that covers it
  // presents it again. OnExpose: and it shows again, so it is painted now, as a frame.
  void OnScreenLost(const RECT& rect) { bitmap_.MarkUnsent(rect); }
  void OnExpose(const RECT& rect) {
    OnScreenLost(rect);
    InvalidateRect(&rect, TRUE);
  }
  bool ended() const { return ended_; }
  // Called at the start of every paint, before the erase (the page counts paints and sets
  // controls for the frame about to be drawn).
  void SetBeforePaint(std::function<void()> beforePaint) { beforePaint_ = std::move(beforePaint); }
  // For a host that runs frames of its own between the platform's events (the page): while
  // held, the window takes no input (a key counts as handled) and its timers deliver nothing;
  // what its paints change reaches the screen at PresentHeld or at the release.
  void Hold(bool held);
  void PresentHeld();

 protected:
  virtual void DoDataExchange(CDataExchange* /*dx*/) {}
  // The default paint draws nothing: the region is erased, and counts as painted, whatever a
  // handler does.
  void OnPaint() {}
  // What happens to a message no table handles.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Builds the window, hidden: one control per template entry, in template (tab) order.
  void CreateFromTemplate(const DialogTemplate& dialogTemplate);
  // Shows the window, focused on the first tab stop when asked, beside beside's window when it
  // has one, taking the keyboard when activate holds; its first paint covers the client area.
  void Show(bool focusFirstTabStop, CWnd* beside = nullptr, bool activate = true);
  // The window takes no more input and its timers stop; a modal loop ends.
  void End();

 private:
  friend class CPaintDC;
  struct Control {
    int id;
    ControlKind kind;
    bool tabStop;
  };
  struct Timer {
    UINT_PTR id;
    int handle;
  };
  bool Valid(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < controls_.size();
  }
  bool Is(int index, ControlKind kind) const {
    return Valid(index) && controls_[static_cast<std::size_t>(index)].kind == kind;
  }
  void Command(int id);
  // The tab stop after (or before) index in template order, going round; -1 when none.
  int NextTabStop(int index, bool backwards) const;

  Bitmap bitmap_;
  mutable RasterDevice device_;  // settled by readers of the back buffer
  std::unique_ptr<WindowBackend> backend_;
  std::vector<Control> controls_;
  std::vector<Timer> timers_;
  std::span<const Accelerator> accelerators_;
  Region pending_;
  // The region of the paint under way, which the device is clipped to, and the scratch of a
  // paint: kept so that a paint allocates nothing.
  Region painting_;
  std::vector<RECT> regionRects_;
  std::vector<RECT> present_;
  std::function<void()> beforePaint_;
  bool ended_ = false;
  bool held_ = false;
  std::optional<DialogKey> pressed_;  // the last key pressed in this window, not repeated
};

// A dialog built from a template in the executable's resources (dialog_template.h), run
// modally (DoModal) or shown beside other windows (Create).
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the window, runs WM_INITDIALOG, centres and shows it and runs the modal loop until
  // EndDialog; destroys the window and returns the EndDialog result, or -1 without the template.
  virtual INT_PTR DoModal();
  // Creates the window, runs WM_INITDIALOG and shows it beside parent's window (centred without
  // one), taking the keyboard unless activate is FALSE; the dialog then runs under whatever loop
  // runs, until EndDialog. FALSE without the template.
  BOOL Create(CWnd* parent = nullptr, BOOL activate = TRUE);
  // Ends the dialog with this result, also during initialisation: a modal loop ends; a dialog
  // made with Create takes no more input and is hidden (Create shows it again, anew).
  void EndDialog(int result);
  // Brings a dialog made with Create to the front, while it runs.
  void BringToFront();
  // Whether the modal loop is running and EndDialog has not been called.
  bool IsModalLoopRunning() const { return loopRunning_ && !ended(); }

  // Runs UpdateData(FALSE); TRUE asks the layer to focus the first tab stop.
  virtual BOOL OnInitDialog();

  // Template id plus HID_BASE_RESOURCE.
  DWORD GetHelpContextId() const override;

 protected:
  // WM_INITDIALOG runs OnInitDialog; a close request ends the dialog as IDCANCEL does.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The default commands: IDOK exchanges data and ends with IDOK, IDCANCEL ends with IDCANCEL.
  virtual void OnOK();
  virtual void OnCancel();

  DECLARE_MESSAGE_MAP()

 private:
  // What DoModal and Create share: the window made, initialised and shown.
  BOOL Open(CWnd* parent, bool modeless, bool activate);

  UINT templateId_;
  bool modeless_ = false;
  bool loopRunning_ = false;
  int result_ = 0;
};

// The paint device of one paint of a window: its context draws into the window's back buffer,
// clipped to the region being repainted.
class CPaintDC final : public PaintDevice {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  CDC* BeginPaint() override;
  void EndPaint() override;

 private:
  CWnd* wnd_;
  bool open_ = false;
};
