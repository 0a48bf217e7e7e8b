// The members of CWnd and CDialog that reach the controls and run the modal loop, on the browser
// back end; wnd_shared.cpp has the rest.
#include "platform/window/wnd.h"

#include <emscripten/emscripten.h>

#include "platform/window/web/dialog_window.h"
#include "platform/window/web/web_host.h"
#include "platform/window/winapp.h"

// ---- CWnd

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
