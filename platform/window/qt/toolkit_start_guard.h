// Turns a toolkit that cannot start or cannot paint (no display, a display that does not answer,
// an unknown window system plugin, a screen the raster paint engine has no pixel format for)
// into one clear line on standard error and exit status 1, in place of Qt's abort with its
// advice to reinstall, and with no core file.
#pragma once

#include <memory>
#include <string>

class QApplication;

// The QApplication, or null once "program: <reason>" is printed. Before it is made: whether the
// platform plugin asked for (QT_QPA_PLATFORM) is installed, and an X display (the default)
// accepts a connection. While it is made, a fatal message of Qt becomes "program: cannot start
// the window system: <its first line>" and status 1. Once it exists: whether a window on the
// primary screen can be painted (on an 8-bit palette screen, for one, no paint device opens).
// The application then has the widget style the layer's dialogs are laid out for.
std::unique_ptr<QApplication> StartToolkit(const std::string& program, int& argc, char** argv);

// Writes "program: cannot paint on ...", naming the display and its depth, to standard error,
// as StartToolkit writes its reasons.
void ReportCannotPaint();
