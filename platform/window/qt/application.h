// What only the desktop back end does for the application: the desktop entry id and the help
// viewer.
#pragma once

#include <string>

#include "platform/window/types.h"

class CWinApp;

// Gives the toolkit the application's desktop entry id (CWinApp::GetDesktopEntryId), if it has
// one; the entry point calls it before InitInstance opens a window, since a window tells the
// desktop the id when it is created.
void InitApplicationIdentity(const CWinApp& app);

// The desktop's help viewer, the launcher the entry point sets (SetHelpLauncher): starts
// "xdg-open" with the file as its one argument, without a shell; false when it cannot start.
bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT command, DWORD data);
