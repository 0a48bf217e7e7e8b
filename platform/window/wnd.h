// Windows and dialogs of the layer. A CWnd is backed by a DialogWindow that the layer builds
// from a dialog template (dialog_window.h), shown by the back end the program is linked with;
// code above the layer sees only the classic calls.
#pragma once

#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster_device.h"
#include "platform/window/cstring.h"
#include "platform/window/dialog_template.h"
#include "platform/window/message_map.h"
#include "platform/window/message_target.h"
#include "platform/window/types.h"

class DialogWindow;
class CWnd;

// What DoDataExchange is called with: the window and the direction of the exchange.
struct CDataExchange {
  CWnd* m_pDlgWnd = nullptr;
  BOOL m_bSaveAndValidate = FALSE;  // TRUE: controls to data; FALSE: data to controls
};

class CWnd : public CCmdTarget, public MessageTarget {
 public:
  CWnd();
  ~CWnd() override;

  // Delivers a message through this window's tables and the layer's default handling.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
  // Routes a command: this window's tables (most derived class first), then the application's.
  BOOL OnCmdMsg(UINT id, UINT code) override;

  // Runs DoDataExchange; always succeeds.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Starts a precise periodic timer; the same id replaces the running one. Every expiry arrives
  // as WM_TIMER with the id. Returns the id, or 0 without a window.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void (*callback)() = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Adds rect (the whole client area when null) to the region the next paint redraws; with
  // erase, that part is filled with the dialog background before the paint handler runs.
  BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void GetClientRect(RECT* rect) const;

  UINT IsDlgButtonChecked(int id) const;
  BOOL CheckDlgButton(int id, UINT check);
  BOOL SetDlgItemText(int id, const char* text);
  // The control's whole text, however long; returns its length in bytes.
  int GetDlgItemText(int id, CString& text) const;

  // Screen readers and other assistive technology take a control's caption as its name. A
  // control whose caption does not say what it is (an edit field's caption is its text) is named
  // here, and described unless description is null. Acts on the first control with the id;
  // FALSE when there is none.
  BOOL SetDlgItemAccessibleText(int id, const char* name, const char* description = nullptr);
  // Makes a picture that the paint handler draws known to assistive technology: rect in the
  // client area (clipped to it), a name and a description. A stand-in element carries them; it
  // takes no focus and no mouse input and paints nothing, so what shows there is still the
  // paint handler's and nothing it does asks for a paint. A second call moves and renames the
  // same area. FALSE without a window or when nothing of rect lies in the client area.
  BOOL SetPaintedAreaAccessibleText(const RECT& rect, const char* name, const char* description);

  // The window behind this one while it exists, else null: for the back ends and their tests.
  DialogWindow* GetDialogWindow() const { return window_.get(); }

  // The pixels of the client area as the last paints left them, and the device paints use.
  const Bitmap* GetBackBuffer() const;
  RasterDevice* GetRasterDevice();

  // The help context the window answers when help is asked for while it is active; 0 for none.
  virtual DWORD GetHelpContextId() const { return 0; }

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  // The default paint handling: opens and closes the paint context unless a handler already
  // did in this paint, so the region counts as painted.
  void OnPaint();
  // What happens to a message no table handles.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Builds the window from a template; false when it cannot.
  bool CreateFromTemplate(const DialogTemplate& dialogTemplate);
  void DestroyWindow();

 private:
  friend class CPaintDC;
  std::unique_ptr<DialogWindow> window_;
};

// A modal dialog built from a template in the executable's resources.
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the window, runs WM_INITDIALOG, centres and shows it and runs the modal loop until
  // EndDialog; destroys the window and returns the EndDialog result, or -1 when the template is
  // missing.
  virtual INT_PTR DoModal();
  // Ends the modal loop with this result (also when called during initialisation).
  void EndDialog(int result);
  // Whether the modal loop is running and EndDialog has not been called.
  bool IsModalLoopRunning() const { return loopRunning_ && !ended_; }

  // The base initialisation: runs UpdateData(FALSE). TRUE asks the layer to focus the first tab
  // stop.
  virtual BOOL OnInitDialog();

  // Template id plus HID_BASE_RESOURCE.
  DWORD GetHelpContextId() const override;
  UINT GetTemplateId() const { return templateId_; }

 protected:
  // WM_INITDIALOG runs OnInitDialog; a close request ends the dialog as IDCANCEL does.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The default commands: IDOK exchanges data and ends with IDOK, IDCANCEL ends with IDCANCEL.
  virtual void OnOK();
  virtual void OnCancel();

  DECLARE_MESSAGE_MAP()

 private:
  UINT templateId_;
  CWnd* parent_;
  bool ended_ = false;
  bool loopRunning_ = false;
  int result_ = 0;
};

// The paint device of one paint of a window: its context draws into the window's back buffer,
// clipped to the region being repainted. Opening it validates that region.
class CPaintDC final : public PaintDevice {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  CDC* BeginPaint() override;
  void EndPaint() override;

 protected:
  bool AllocatePen(int style, int width, COLORREF colour) override;
  void OnPenCreated(const CPen& pen) override;
  void OnPenDeleted(const CPen& pen) override;

 private:
  CWnd* wnd_;
  RasterDevice* device_;
  bool open_ = false;
};
