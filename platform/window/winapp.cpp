// The application object, its registration and its help command, and the services behind them
// that are the same on every back end; window_backend.h names what each back end adds.
#include "platform/window/winapp.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/help_viewer.h"
#include "platform/window/string_table.h"
#include "platform/window/window_backend.h"

namespace {

CWinApp* g_app = nullptr;

HelpLauncher& CurrentHelpLauncher() {
  static HelpLauncher launcher = &LaunchDesktopHelpViewer;
  return launcher;
}

HelpViewerGate& CurrentHelpViewerGate() {
  static HelpViewerGate gate;
  return gate;
}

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

void CWinApp::WinHelp(DWORD data, UINT command) {
  ::WinHelp(m_pszHelpFilePath, command, data);
}

HICON LoadIconResource(UINT resourceId) {
  // The handle names the resource and is never read through: the back end reads the pictures
  // themselves when a window needs them.
  return HasIconResource(resourceId)
             ? reinterpret_cast<HICON>(static_cast<std::uintptr_t>(resourceId))
             : nullptr;
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher, bool reportsClose) {
  HelpLauncher previous = std::move(CurrentHelpLauncher());
  CurrentHelpLauncher() = std::move(launcher);
  CurrentHelpViewerGate().Reset();
  CurrentHelpViewerGate().SetViewerReportsClose(reportsClose);
  return previous;
}

BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data) {
  HelpViewerGate& gate = CurrentHelpViewerGate();
  const auto now = HelpViewerGate::Clock::now();
  if (gate.StartedRecently(now)) {
    return TRUE;
  }
  // The viewer gets the document the help file stands for; a missing one is a failure too.
  const std::string document = HelpDocument(helpFile);
  const HelpLauncher& launcher = CurrentHelpLauncher();
  if (!document.empty() && launcher && launcher(document, command, data)) {
    gate.NoteStarted(now);
    return TRUE;
  }
  // Below the message, the file it was about: a help that was not built or installed is found
  // by its path.
  std::string detail;
  const std::vector<std::string> lookedFor = HelpDocumentsLookedFor(helpFile);
  if (!document.empty() && !lookedFor.empty()) {
    detail = "The help viewer did not start for " + document + ".";
  } else if (!lookedFor.empty()) {
    detail = "There is no help file " + lookedFor.front();
    for (std::size_t i = 1; i < lookedFor.size(); ++i) {
      detail += " or " + lookedFor[i];
    }
    detail += ".";
  }
  CWinApp* app = AfxGetApp();
  const char* text = LoadStringResource(IDS_FAILED_TO_LAUNCH_HELP);
  ShowMessageBox(app != nullptr ? app->m_pszAppName : std::string(),
                 text != nullptr ? text : kFailedToLaunchHelpText, detail);
  return FALSE;
}

void HelpViewerClosed() {
  CurrentHelpViewerGate().Reset();
}
