// The members of CWnd, CDialog and CPaintDC that reach the window; wnd_messages.cpp has the
// message routing.
#include "platform/window/wnd.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/window/dialog_window.h"
#include "platform/window/winapp.h"

namespace {

// Equal or crossed edges count as empty, so {5, 0, 5, 10} covers nothing.
bool IsEmpty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

// ---- CWnd

CWnd::CWnd() = default;

CWnd::~CWnd() {
  DestroyWindow();
}

void CWnd::OnPaint() {
  // A handler that already called BeginPaint on its own CPaintDC has set this flag, and a second
  // context must not be opened in the same paint.
  if (window_ == nullptr || window_->paintContextOpened()) {
    return;
  }
  CPaintDC dc(this);
  if (dc.BeginPaint() != nullptr) {
    dc.EndPaint();
  }
}

// The callback is ignored, so a caller that passes one still has to handle WM_TIMER.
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
  // Any rectangle, however odd, is just cut to the client area.
  const Bitmap& bitmap = window_->backBuffer();
  // With a client area of 300 by 200, {280, 190, 400, 250} becomes {280, 190, 300, 200}, while
  // {400, 0, 500, 50} ends up empty and is not passed on. Both calls return TRUE, because FALSE
  // only means that there is no window.
  const RECT clipped =
      bitmap.Within(rect != nullptr ? *rect : RECT{0, 0, bitmap.width(), bitmap.height()});
  if (!IsEmpty(clipped)) {
    window_->Invalidate(clipped, erase != FALSE);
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

BOOL CWnd::SetPaintedAreaAccessibleText(const RECT& rect, const char* name,
                                        const char* description) {
  const RECT clipped = window_ != nullptr ? window_->backBuffer().Within(rect) : RECT{};
  if (IsEmpty(clipped)) {
    return FALSE;
  }
  window_->SetPaintedArea(clipped, name, description);
  return TRUE;
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return window_ != nullptr && window_->Checked(id) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL CWnd::CheckDlgButton(int id, UINT check) {
  // Any value other than BST_CHECKED clears the box.
  return window_ != nullptr && window_->SetChecked(id, check == BST_CHECKED) ? TRUE : FALSE;
}

BOOL CWnd::SetDlgItemText(int id, const char* text) {
  return window_ != nullptr && window_->SetText(id, text) ? TRUE : FALSE;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Without a window this stays empty, so the caller's old text is replaced by an empty one and
  // the length is 0.
  std::string value;
  if (window_ != nullptr) {
    window_->Text(id, value);
  }
  text = CString(std::move(value));
  return text.GetLength();
}

BOOL CWnd::SetDlgItemAccessibleText(int id, const char* name, const char* description) {
  return window_ != nullptr && window_->SetAccessibleText(id, name, description) ? TRUE : FALSE;
}

const Bitmap* CWnd::GetBackBuffer() const {
  // DoModal destroys the window before it returns, so the pixels have to be read while the dialog
  // still exists.
  if (window_ == nullptr) {
    return nullptr;
  }
  // A paint in progress may have work the device put off; a reader sees it done.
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
  // CreateFromTemplate calls this before building a window. The early return keeps an m_pMainWnd
  // that was set to this object before its first DoModal; once a window has existed, the entry is
  // cleared together with it.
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
  // Reset before WM_INITDIALOG, whose handler may already call EndDialog, and so that the same
  // object can be run again.
  ended_ = false;
  result_ = 0;
  const bool focusFirstTabStop = SendMessage(WM_INITDIALOG) != FALSE;
  // If OnInitDialog calls EndDialog(5), ended_ is set here, the loop is skipped and DoModal
  // returns 5.
  if (DialogWindow* window = GetDialogWindow(); window != nullptr && !ended_) {
    // In the browser the page's event loop is the modal loop, and this call does not return.
    loopRunning_ = true;
    window->RunModal(focusFirstTabStop);
    loopRunning_ = false;
  }
  DestroyWindow();
  return result_;
}

void CDialog::EndDialog(int result) {
  // Both fields are set before the window is told, so IsModalLoopRunning turns false at once,
  // although loopRunning_ is cleared only after RunModal returns. A repeated call overwrites the
  // earlier result.
  result_ = result;
  ended_ = true;
  if (DialogWindow* window = GetDialogWindow()) {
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
  // device_ is non-null only if wnd had a window at construction, which the use of window_ below
  // relies on. A context that is still open is not handed out twice.
  if (device_ == nullptr || open_) {
    return nullptr;
  }
  // Opening the context validates the region, whether or not a context can be had.
  wnd_->window_->MarkPaintContextOpened();
  CDC* dc = device_->BeginPaint();
  // When the device gives no context, open_ stays false and EndPaint leaves the device alone. The
  // same flag lets the destructor follow an explicit EndPaint without closing twice.
  open_ = dc != nullptr;
  return dc;
}

void CPaintDC::EndPaint() {
  if (open_) {
    device_->EndPaint();
    open_ = false;
  }
}

// No pen resource is reserved here, so the two notifications below have nothing to track.
bool CPaintDC::AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) {
  return device_ != nullptr;
}

void CPaintDC::OnPenCreated(const CPen& /*pen*/) {}

void CPaintDC::OnPenDeleted(const CPen& /*pen*/) {}
