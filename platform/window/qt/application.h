// What only the desktop back end does for the application: the desktop entry id.
#pragma once

class CWinApp;

// Gives the toolkit the application's desktop entry id (CWinApp::GetDesktopEntryId), if it has
// one; the entry point calls it before InitInstance opens a window, since a window tells the
// desktop the id when it is created.
void InitApplicationIdentity(const CWinApp& app);
