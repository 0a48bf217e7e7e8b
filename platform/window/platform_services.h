// What the back end the program is linked with provides for the application object.
#pragma once

#include <string>
#include <vector>

#include "platform/window/types.h"

// The name of an application object constructed without one (the executable's file name
// without extension on the desktop), and its help file (CWinApp::m_pszHelpFilePath).
std::string DefaultAppName();
std::string DefaultHelpFilePath();
// Whether the executable has the icon resourceId.
bool HasIconResource(UINT resourceId);
// The languages the user prefers, most preferred first, as the platform keeps them (language
// tags such as "en-GB" or "ru"); string_table.h picks the program's language from them.
std::vector<std::string> UserLanguages();
// The help document the help file stands for, in the program's language (UiLanguage); empty
// when there is none.
std::string HelpDocument(const std::string& helpFile);
// The files HelpDocument looks for, for a message that says where none was; empty where the
// help is no file.
std::vector<std::string> HelpDocumentsLookedFor(const std::string& helpFile);
// A warning with an OK button, titled title, over the application's main window, with detail
// (when not empty) below the text; returns when the user has closed it.
void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail);
