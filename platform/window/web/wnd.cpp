// The members of CWnd, CDialog and CPaintDC that reach the window, on the browser back end.
#include "platform/window/wnd.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/window/web/dialog_window.h"
#include "platform/window/web/web_host.h"
#include "platform/window/winapp.h"

// ---- CWnd

CWnd::CWnd() = default;

CWnd::~CWnd() {
  DestroyWindow();
}

void CWnd::OnPaint() {
  if (window_ == nullptr || window_->paintContextOpened()) {
    return;
  }
  CPaintDC dc(this);
  if (dc.BeginPaint() != nullptr) {
    dc.EndPaint();
  }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void (* /*callback*/)()) {
  return window_ != nullptr ? window_->StartTimer(id, elapseMs) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  return window_ != nullptr && window_->StopTimer(id) ? TRUE : FALSE;
}

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  if (window_ == nullptr) {
    return FALSE;
  }
  const Bitmap& bitmap = window_->backBuffer();
  const RECT whole{0, 0, bitmap.width(), bitmap.height()};
  const RECT& r = rect != nullptr ? *rect : whole;
  // 64-bit sizes: any 32-bit rectangle, however odd, is just clipped to the client area.
  const std::int64_t left = std::max<std::int64_t>(r.left, 0);
  const std::int64_t top = std::max<std::int64_t>(r.top, 0);
  const std::int64_t right = std::min<std::int64_t>(r.right, whole.right);
  const std::int64_t bottom = std::min<std::int64_t>(r.bottom, whole.bottom);
  if (right > left && bottom > top) {
    window_->Invalidate(RECT{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                             static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)},
                        erase != FALSE);
  }
  return TRUE;
}

void CWnd::GetClientRect(RECT* rect) const {
  if (rect == nullptr) {
    return;
  }
  *rect = RECT{};
  if (window_ != nullptr) {
    rect->right = window_->backBuffer().width();
    rect->bottom = window_->backBuffer().height();
  }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return window_ != nullptr && window_->IsChecked(id) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL CWnd::CheckDlgButton(int id, UINT check) {
  ControlKind kind{};
  if (window_ == nullptr || !window_->ControlKindOf(id, kind) ||
      kind != ControlKind::AutoCheckBox) {
    return FALSE;
  }
  window_->SetChecked(id, check == BST_CHECKED);
  return TRUE;
}

BOOL CWnd::SetDlgItemText(int id, const char* text) {
  ControlKind kind{};
  if (window_ == nullptr || !window_->ControlKindOf(id, kind)) {
    return FALSE;
  }
  window_->SetText(id, text);
  return TRUE;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  text = CString(window_ != nullptr ? window_->Text(id) : std::string());
  return text.GetLength();
}

BOOL CWnd::SetDlgItemAccessibleText(int id, const char* name, const char* description) {
  ControlKind kind{};
  if (window_ == nullptr || !window_->ControlKindOf(id, kind)) {
    return FALSE;
  }
  window_->SetAccessibleText(id, name, description);
  return TRUE;
}

BOOL CWnd::SetPaintedAreaAccessibleText(const RECT& rect, const char* name,
                                        const char* description) {
  if (window_ == nullptr) {
    return FALSE;
  }
  const Bitmap& bitmap = window_->backBuffer();
  // In 64 bits, so that any rectangle, however odd, is just clipped to the client area.
  const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.right, bitmap.width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, bitmap.height());
  if (right <= left || bottom <= top) {
    return FALSE;
  }
  window_->SetPaintedArea(RECT{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                               static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)},
                          name, description);
  return TRUE;
}

const Bitmap* CWnd::GetBackBuffer() const {
  if (window_ == nullptr) {
    return nullptr;
  }
  window_->device().Settle();
  return &window_->backBuffer();
}

RasterDevice* CWnd::GetRasterDevice() {
  return window_ != nullptr ? &window_->device() : nullptr;
}

bool CWnd::CreateFromTemplate(const DialogTemplate& dialogTemplate) {
  DestroyWindow();
  window_ = std::make_unique<DialogWindow>(*this, dialogTemplate);
  return true;
}

void CWnd::DestroyWindow() {
  if (window_ == nullptr) {
    return;
  }
  window_.reset();
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
  }
}

// ---- CDialog

INT_PTR CDialog::DoModal() {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(static_cast<int>(templateId_));
  if (dialogTemplate == nullptr || !CreateFromTemplate(*dialogTemplate)) {
    return -1;
  }
  ended_ = false;
  result_ = 0;
  DialogWindow* const window = DialogWindow::Of(*this);
  const bool focusFirstTabStop = SendMessage(WM_INITDIALOG) != FALSE;
  if (ended_) {
    window->End(result_);
    return result_;
  }
  const WebHostHooks& hooks = GetWebHostHooks();
  if (hooks.initialised != nullptr) {
    hooks.initialised(*this);
  }
  window->Show(focusFirstTabStop);
  window->PaintPending();
  if (hooks.shown != nullptr) {
    hooks.shown(*this);
  }
  // The browser's event loop is the modal loop: this throws to the page, leaving the stack as
  // it is, so that the dialog and everything that called DoModal live on while the page runs.
  // EndDialog stops the dialog; nothing returns here.
  loopRunning_ = true;
  emscripten_exit_with_live_runtime();
  return result_;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  DialogWindow* const window = DialogWindow::Of(*this);
  if (loopRunning_ && window != nullptr) {
    loopRunning_ = false;
    window->End(result);
  }
}

// ---- CPaintDC

CPaintDC::CPaintDC(CWnd* wnd)
    : wnd_(wnd), device_(wnd != nullptr ? wnd->GetRasterDevice() : nullptr) {}

CPaintDC::~CPaintDC() {
  EndPaint();
}

CDC* CPaintDC::BeginPaint() {
  if (device_ == nullptr || open_) {
    return nullptr;
  }
  // Opening the context validates the region, whether or not a context can be had.
  wnd_->window_->MarkPaintContextOpened();
  CDC* dc = device_->BeginPaint();
  open_ = dc != nullptr;
  return dc;
}

void CPaintDC::EndPaint() {
  if (open_) {
    device_->EndPaint();
    open_ = false;
  }
}

bool CPaintDC::AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) {
  return device_ != nullptr;
}

void CPaintDC::OnPenCreated(const CPen& /*pen*/) {}

void CPaintDC::OnPenDeleted(const CPen& /*pen*/) {}
