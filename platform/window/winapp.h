// The application object and the process-wide services that hang off it: its name, its main
// window, icons from the executable's resources and the help command.
#pragma once

#include <functional>
#include <string>

#include "platform/window/message_map.h"
#include "platform/window/types.h"

class CWnd;
class QApplication;

class CWinApp : public CCmdTarget {
 public:
  // The one application object; it registers itself so that the entry point and AfxGetApp find
  // it. Without a name the executable's file name without extension is used.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Called by the entry point once the toolkit runs; FALSE means "no message loop of its own,
  // just end".
  virtual BOOL InitInstance();

  // The help command: asks the main window for its help context and shows that topic.
  void OnHelp();
  // Asks the help viewer for the application's help file.
  void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

  // The id the program's desktop entry is installed under (reverse DNS: the entry's file name
  // without ".desktop"). Desktops, Wayland ones above all, match the program's windows to its
  // menu entry and icon by it. Null: the program has no desktop entry.
  virtual const char* GetDesktopEntryId() const { return nullptr; }

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;       // the application name (message box titles)
  std::string m_pszHelpFilePath;  // beside the executable, named after it, extension ".HLP";
                                  // WinHelp maps it to the installed help document

 protected:
  DECLARE_MESSAGE_MAP()
};

// The registered application object, or null.
CWinApp* AfxGetApp();

// The back end's name for an application object constructed without one (the executable's file
// name without extension on the desktop), and its help file (m_pszHelpFilePath).
std::string DefaultAppName();
std::string DefaultHelpFilePath();

// Icons compiled into the executable as Qt resources; null when the id has none.
HICON LoadIconResource(UINT resourceId);

// Hands a help document to the desktop's viewer; false when no viewer could be started. The
// default launcher starts "xdg-open" with the file as its one argument, without a shell.
using HelpLauncher = std::function<bool(const std::string& helpFile, UINT command, DWORD data)>;
bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT command, DWORD data);
// Replaces the launcher (tests), which has started no viewer yet; returns the previous one.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);
// Asks the viewer for a topic of the help file: the launcher gets the help document the file
// stands for (HelpDocumentPath in the user's language). A document that is missing or a viewer
// that cannot start shows "Failed to launch help." titled with the application name. Within a
// few seconds of a start, a request does nothing. Returns whether a viewer runs.
BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data);

// Sets the look every dialog of the layer is laid out for (widget style); the entry point calls
// it, and so do tests that create their own QApplication.
void InitApplicationLook(QApplication& application);

// Gives the toolkit the application's desktop entry id (CWinApp::GetDesktopEntryId), if it has
// one; the entry point calls it before InitInstance opens a window, since a window tells the
// desktop the id when it is created.
void InitApplicationIdentity(const CWinApp& app);
