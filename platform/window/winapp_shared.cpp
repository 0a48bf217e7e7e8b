// The application object's registration and its help command, the same on every back end; each
// back end's winapp.cpp gives the default name and help file and the services behind them.
#include <string>

#include "platform/window/winapp.h"
#include "platform/window/wnd.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  m_pszAppName = appName != nullptr ? std::string(appName) : DefaultAppName();
  m_pszHelpFilePath = DefaultHelpFilePath();
  if (g_app == nullptr) {
    g_app = this;
  }
}

CWinApp::~CWinApp() {
  if (g_app == this) {
    g_app = nullptr;
  }
}

CWinApp* AfxGetApp() {
  return g_app;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

void CWinApp::OnHelp() {
  // The active window answers with its help context (controls have none of their own).
  const DWORD context = m_pMainWnd != nullptr ? m_pMainWnd->GetHelpContextId() : 0;
  WinHelp(context, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD data, UINT command) {
  ::WinHelp(m_pszHelpFilePath, command, data);
}
