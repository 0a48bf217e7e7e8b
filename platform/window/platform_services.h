// What the back end the program is linked with provides for the application object.
#pragma once

#include <string>

#include "platform/window/types.h"

// The name of an application object constructed without one (the executable's file name
// without extension on the desktop), and its help file (CWinApp::m_pszHelpFilePath).
std::string DefaultAppName();
std::string DefaultHelpFilePath();
// Whether the executable has the icon resourceId.
bool HasIconResource(UINT resourceId);
// The help document the help file stands for, in the user's language where it has one; empty
// when there is none.
std::string HelpDocument(const std::string& helpFile);
// A warning with an OK button, titled title, over the application's main window; returns when
// the user has closed it.
void ShowMessageBox(const std::string& title, const std::string& text);
