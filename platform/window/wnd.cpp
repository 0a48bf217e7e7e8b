#include "platform/window/wnd.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/window/dialog_window.h"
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
    window_->Invalidate(QRect(static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(right - left), static_cast<int>(bottom - top)),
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
  auto* button = qobject_cast<QAbstractButton*>(GetDlgItemWidget(id));
  return button != nullptr && button->isCheckable() && button->isChecked() ? BST_CHECKED
                                                                           : BST_UNCHECKED;
}

BOOL CWnd::CheckDlgButton(int id, UINT check) {
  auto* button = qobject_cast<QAbstractButton*>(GetDlgItemWidget(id));
  if (button == nullptr || !button->isCheckable()) {
    return FALSE;
  }
  button->setChecked(check == BST_CHECKED);
  return TRUE;
}

BOOL CWnd::SetDlgItemText(int id, const char* text) {
  QWidget* widget = GetDlgItemWidget(id);
  const QString value = QString::fromUtf8(text != nullptr ? text : "");
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
    return TRUE;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(value);
    return TRUE;
  }
  if (widget != nullptr && widget->metaObject()->indexOfProperty("text") >= 0) {
    widget->setProperty("text", value);
    return TRUE;
  }
  return FALSE;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  QWidget* widget = GetDlgItemWidget(id);
  QString value;
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    value = edit->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    value = button->text();
  } else if (widget != nullptr) {
    value = widget->property("text").toString();
  }
  text = CString(value.toStdString());
  return text.GetLength();
}

BOOL CWnd::SetDlgItemAccessibleText(int id, const char* name, const char* description) {
  QWidget* widget = GetDlgItemWidget(id);
  if (widget == nullptr) {
    return FALSE;
  }
  widget->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
  if (description != nullptr) {
    widget->setAccessibleDescription(QString::fromUtf8(description));
  }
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
  QWidget* area = window_->PaintedArea(true);
  area->setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top));
  area->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
  area->setAccessibleDescription(QString::fromUtf8(description != nullptr ? description : ""));
  return TRUE;
}

QWidget* CWnd::GetSafeWidget() const {
  return window_.get();
}

QWidget* CWnd::GetDlgItemWidget(int id) const {
  return window_ != nullptr ? window_->Control(id) : nullptr;
}

QWidget* CWnd::GetPaintedAreaWidget() const {
  return window_ != nullptr ? window_->PaintedArea(false) : nullptr;
}

int CWnd::GetDlgCtrlID(const QWidget* widget) const {
  return window_ != nullptr ? window_->ControlId(widget) : 0;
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

// ---- CDialog

INT_PTR CDialog::DoModal() {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(static_cast<int>(templateId_));
  if (dialogTemplate == nullptr || !CreateFromTemplate(*dialogTemplate)) {
    return -1;
  }
  ended_ = false;
  result_ = 0;
  QWidget* window = GetSafeWidget();

  const bool focusFirstTabStop = SendMessage(WM_INITDIALOG) != FALSE;

  if (!ended_ && GetSafeWidget() != nullptr) {
    // Centred with its frame, as far as the frame is known before the window is shown.
    window->winId();
    QMargins frame;
    if (QWindow* handle = window->windowHandle()) {
      frame = handle->frameMargins();
    }
    if (QScreen* screen = window->screen()) {
      const QRect area = screen->availableGeometry();
      const QSize outer = window->size().grownBy(frame);
      window->move(area.x() + (area.width() - outer.width()) / 2,
                   area.y() + (area.height() - outer.height()) / 2);
    }
    window->show();
    window->activateWindow();
    if (focusFirstTabStop) {
      if (QWidget* first = static_cast<DialogWindow*>(window)->FirstTabStop()) {
        first->setFocus(Qt::TabFocusReason);
      }
    }
    QEventLoop loop;
    loop_ = &loop;
    loopRunning_ = true;
    if (!ended_) {
      loop.exec();
    }
    loopRunning_ = false;
    loop_ = nullptr;
  }
  DestroyWindow();
  return result_;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (loop_ != nullptr) {
    loop_->exit(0);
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
