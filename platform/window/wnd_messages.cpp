// The message routing of the layer's windows, the same on every back end: message tables,
// dispatch through them and the default handling of what no table handles, the application's
// help command included: F1 becomes ID_HELP, which reaches the application, which asks the main
// window for its help context. The application knows its windows only through here.
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"

// ---- message tables

const MessageEntry* CCmdTarget::FindMessageEntry(UINT message, int id, UINT code) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base()) {
    for (const MessageEntry* entry = map->entries; entry->call != nullptr; ++entry) {
      if (entry->message != message) {
        continue;
      }
      if (message == WM_COMMAND && (entry->id != id || entry->code != code)) {
        continue;
      }
      return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  if (const MessageEntry* entry = FindMessageEntry(WM_COMMAND, static_cast<int>(id), code)) {
    entry->call(*this, 0);
    return TRUE;
  }
  return FALSE;
}

// ---- CWnd

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
  }
  if (const MessageEntry* entry = FindMessageEntry(message, 0, 0)) {
    return entry->call(*this, wParam);
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_HELP: {
      // A top-level window asks its application's main window for help.
      CWinApp* app = AfxGetApp();
      if (app != nullptr && app->m_pMainWnd != nullptr) {
        // The code is 0, so only an ID_HELP entry registered with code 0 answers. The main
        // window's tables are tried first, then the application's; without a main window the
        // request is dropped.
        app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0));
      }
      return 0;
    }
    default:
      return 0;
  }
}

BOOL CWnd::OnCmdMsg(UINT id, UINT code) {
  if (CCmdTarget::OnCmdMsg(id, code)) {
    return TRUE;
  }
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->OnCmdMsg(id, code) : FALSE;
}

void CWinApp::OnHelp() {
  // The active window answers with its help context (controls have none of their own).
  const DWORD context = m_pMainWnd != nullptr ? m_pMainWnd->GetHelpContextId() : 0;
  WinHelp(context, HELP_CONTEXT);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx{this, saveAndValidate};
  DoDataExchange(&dx);
  return TRUE;
}

// ---- CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* /*parent*/) : templateId_(templateId) {}

CDialog::~CDialog() = default;

BOOL CDialog::OnInitDialog() {
  // FALSE copies data to the controls, so members must hold their starting values before DoModal
  // or before an override calls this base version.
  UpdateData(FALSE);
  return TRUE;
}

DWORD CDialog::GetHelpContextId() const {
  return HID_BASE_RESOURCE + templateId_;
}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      // Sent as a command rather than ended directly, so a derived class's IDCANCEL entry or
      // OnCancel override also decides what closing the window does.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
      return 0;
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
