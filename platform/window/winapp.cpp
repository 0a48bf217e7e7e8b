// The application object, its registration and its help command, and the services behind them
// that are the same on every back end; window_backend.h names what each back end adds.
#include "platform/window/winapp.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/texts/string_table.h"
#include "platform/window/help_viewer.h"
#include "platform/window/window_backend.h"

namespace {

CWinApp* g_app = nullptr;

// The help viewer's launcher and the gate in front of it.
struct Help {
  HelpLauncher launcher;  // none until the entry point or the page sets one
  HelpViewerGate gate;
};
Help& CurrentHelp() {
  static Help help;
  return help;
}

}  // namespace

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

void CWinApp::WinHelp(DWORD data, UINT command) {
  ::WinHelp(m_pszHelpFilePath, command, data);
}

HICON LoadIconResource(UINT resourceId) {
  return HasIconResource(resourceId)
             ? reinterpret_cast<HICON>(static_cast<std::uintptr_t>(resourceId))
             : nullptr;
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher, bool reportsClose) {
  Help& help = CurrentHelp();
  HelpLauncher previous = std::move(help.launcher);
  help.launcher = std::move(launcher);
  help.gate.Reset();
  help.gate.SetViewerReportsClose(reportsClose);
  return previous;
}

BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data) {
  HelpViewerGate& gate = CurrentHelp().gate;
  const auto now = HelpViewerGate::Clock::now();
  if (gate.StartedRecently(now)) {
    return TRUE;
  }
  // The viewer gets the document the help file stands for; a missing one is a failure too.
  const auto [document, lookedFor] = ChooseHelpDocument(helpFile);
  const HelpLauncher& launcher = CurrentHelp().launcher;
  if (!document.empty() && launcher && launcher(document, command, data)) {
    gate.NoteStarted(now);
    return TRUE;
  }
  // Below the message, the file it was about: a help that was not built or installed is found
  // by its path.
  std::string detail;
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
  CurrentHelp().gate.Reset();
}
