// Turns a toolkit that cannot start or cannot paint (no display, a display that does not answer,
// an unknown window system plugin, a screen the raster paint engine has no pixel format for)
// into one clear line on standard error and exit status 1, in place of Qt's abort with its
// advice to reinstall, and with no core file.
#pragma once

#include <string>

// Asks, before the QApplication is made, whether the window system it will start on can start:
// the platform plugin asked for (QT_QPA_PLATFORM) is installed, and an X display (the default)
// accepts a connection. When it cannot, prints "program: <reason>" and returns false.
bool ToolkitCanStart(const std::string& program);

// For what that check cannot foresee: while the guard lives, a fatal message of Qt ends the
// program with "program: cannot start the window system: <its first line>" and status 1.
class ToolkitStartGuard {
 public:
  explicit ToolkitStartGuard(std::string program);
  ~ToolkitStartGuard();
  ToolkitStartGuard(const ToolkitStartGuard&) = delete;
  ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;
};

// Once the QApplication exists: whether a window on the primary screen can be painted (on an
// 8-bit palette screen, for one, no paint device opens). Creates one native window that is
// never shown and destroys it again.
bool DisplayCanBePainted();
// Writes "PROGRAM: cannot paint on ...", naming the display and its depth, to standard error.
void ReportCannotPaint();
