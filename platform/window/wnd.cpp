// The members of CWnd and CDialog that reach the controls and run the modal loop, on the Qt back
// end; wnd_shared.cpp has the rest.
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
