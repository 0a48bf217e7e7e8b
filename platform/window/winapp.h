// The application object and the process-wide services that hang off it: its name, main
// window, icons and help.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/message_map.h"
#include "platform/window/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // The one application object, registered for the entry point and AfxGetApp. Without a name,
  // the executable's file name without extension.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Called by the entry point once the toolkit runs; FALSE: end without a message loop.
  virtual BOOL InitInstance() { return TRUE; }
  // Called by the entry point last; returns the program's exit status.
  virtual int ExitInstance() { return 0; }

  // The help command: asks the main window for its help context and shows that topic.
  void OnHelp();
  // Asks the help viewer for the application's help file.
  void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

  // The desktop entry's file name without ".desktop", by which desktops (Wayland ones above
  // all) match the windows to the menu entry and icon; null for none.
  virtual const char* GetDesktopEntryId() const { return nullptr; }

  CWnd* m_pMainWnd = nullptr;
  // The arguments after the program's name, less the toolkit's own; set before InitInstance.
  std::vector<std::string> m_arguments;
  std::string m_pszAppName;       // the application name (message box titles)
  std::string m_pszHelpFilePath;  // "<executable without extension>.HLP"; WinHelp maps it to
                                  // the installed help document
};

// The registered application object, or null.
CWinApp* AfxGetApp();

// Icons compiled into the executable; null when the id has none (or the back end has no icons).
HICON LoadIconResource(UINT resourceId);

// Hands a help document to the platform's viewer; false when none could be started. There is
// none until the platform sets one: the desktop's entry point, the page, a test.
using HelpLauncher = std::function<bool(const std::string& helpFile, UINT command, DWORD data)>;
// Replaces the launcher and returns the previous one. With reportsClose, the viewer calls
// HelpViewerClosed when it closes, and no request starts another before.
HelpLauncher SetHelpLauncher(HelpLauncher launcher, bool reportsClose = false);
// The layer's own texts, from 0xF000 up (a program's are below), and what shows when no table
// has one.
inline constexpr UINT IDS_FAILED_TO_LAUNCH_HELP = 0xF000;
inline constexpr const char* kFailedToLaunchHelpText = "Failed to launch help.";
// Hands the launcher the document the help file stands for (ChooseHelpDocument), unless a viewer
// started a moment ago (HelpViewerGate). A missing document or a viewer that cannot start shows
// IDS_FAILED_TO_LAUNCH_HELP titled with the application name. Returns whether a viewer runs.
BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data);
// The viewer that reports its close has closed: the next request starts it again at once.
void HelpViewerClosed();
