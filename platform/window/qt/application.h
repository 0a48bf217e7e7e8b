// What only the desktop back end does for the application: the toolkit's look and the desktop
// entry id.
#pragma once

class CWinApp;
class QApplication;

// Sets the look every dialog of the layer is laid out for (widget style); the entry point calls
// it, and so do tests that create their own QApplication.
void InitApplicationLook(QApplication& application);

// Gives the toolkit the application's desktop entry id (CWinApp::GetDesktopEntryId), if it has
// one; the entry point calls it before InitInstance opens a window, since a window tells the
// desktop the id when it is created.
void InitApplicationIdentity(const CWinApp& app);
