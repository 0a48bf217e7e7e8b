// The application object and the process-wide services that hang off it: its name, its main
// window, icons from the executable's resources and the help command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/message_map.h"
#include "platform/window/types.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  // The one application object; it registers itself so that the entry point and AfxGetApp find
  // it. Without a name the executable's file name without extension is used.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Called by the entry point once the toolkit runs; FALSE means "no message loop of its own,
  // just end".
  virtual BOOL InitInstance();
  // Called by the entry point last; its result is the program's exit status.
  virtual int ExitInstance() { return 0; }

  // The help command: asks the main window for its help context and shows that topic.
  void OnHelp();
  // Asks the help viewer for the application's help file.
  void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

  // The id the program's desktop entry is installed under (reverse DNS: the entry's file name
  // without ".desktop"). Desktops, Wayland ones above all, match the program's windows to its
  // menu entry and icon by it. Null: the program has no desktop entry.
  virtual const char* GetDesktopEntryId() const { return nullptr; }

  CWnd* m_pMainWnd = nullptr;
  // The arguments the program was started with, after its name and without those the toolkit
  // took for itself; set by the entry point before InitInstance.
  std::vector<std::string> m_arguments;
  std::string m_pszAppName;       // the application name (message box titles)
  std::string m_pszHelpFilePath;  // beside the executable, named after it, extension ".HLP";
                                  // WinHelp maps it to the installed help document

 protected:
  DECLARE_MESSAGE_MAP()
};

// The registered application object, or null.
CWinApp* AfxGetApp();

// Icons compiled into the executable; null when the id has none (or the back end has no icons).
HICON LoadIconResource(UINT resourceId);

// Hands a help document to the platform's viewer; false when no viewer could be started. On the
// desktop the default launcher starts "xdg-open" with the file as its one argument, without a
// shell; in the browser it shows the document the page carries in a panel over the page.
using HelpLauncher = std::function<bool(const std::string& helpFile, UINT command, DWORD data)>;
bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT command, DWORD data);
// Replaces the launcher (a host with a viewer of its own, tests), which has started no viewer
// yet; returns the previous one. A launcher whose viewer calls HelpViewerClosed when it closes
// says so (reportsClose): until then no request starts another.
HelpLauncher SetHelpLauncher(HelpLauncher launcher, bool reportsClose = false);
// Asks the viewer for a topic of the help file: the launcher gets the help document the file
// stands for (HelpDocument). A document that is missing or a viewer that cannot start shows
// the text IDS_FAILED_TO_LAUNCH_HELP ("Failed to launch help.") titled with the application
// name. Within a few seconds of a start, a request does nothing. Returns whether a viewer runs.
BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data);
// A viewer that says when it has closed (the page's panel): the next request starts it again at
// once.
void HelpViewerClosed();
