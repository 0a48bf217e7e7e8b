// The members of CWnd and CPaintDC that reach the window only through what every back end's
// DialogWindow offers (its back buffer, raster device, timers, invalidation and painted area),
// the same on every back end.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/web/dialog_window.h"
#else
#include "platform/window/dialog_window.h"
#endif

namespace {

// The part of rect inside the bitmap, in clipped. In 64 bits, so that any rectangle, however
// odd, is just clipped to the client area. False when nothing of it is inside.
bool ClipToClientArea(const RECT& rect, const Bitmap& bitmap, RECT& clipped) {
  const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.right, bitmap.width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, bitmap.height());
  if (right <= left || bottom <= top) {
    return false;
  }
  clipped = RECT{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                 static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
  return true;
}

}  // namespace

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
  RECT clipped{};
  if (ClipToClientArea(rect != nullptr ? *rect : whole, bitmap, clipped)) {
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
  RECT clipped{};
  if (window_ == nullptr || !ClipToClientArea(rect, window_->backBuffer(), clipped)) {
    return FALSE;
  }
  window_->SetPaintedArea(clipped, name, description);
  return TRUE;
}

const Bitmap* CWnd::GetBackBuffer() const {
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
  if (window_ == nullptr) {
    return;
  }
  window_.reset();
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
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
