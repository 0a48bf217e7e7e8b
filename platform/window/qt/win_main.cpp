// The process entry point of every program on this layer: start the toolkit, let the one
// application object run, end with status 0 however its window ended. A toolkit that cannot
// start ends the program with one line on standard error and status 1.
#include <QApplication>
#include <filesystem>

#include "platform/window/qt/application.h"
#include "platform/window/qt/toolkit_start_guard.h"
#include "platform/window/winapp.h"

int main(int argc, char** argv) {
  ToolkitStartGuard guard(argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "");
  QApplication application(argc, argv);
  guard.Started();
  InitApplicationLook(application);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    return 0;
  }
  InitApplicationIdentity(*app);
  if (app->InitInstance() != FALSE) {
    // An application that keeps running after InitInstance is served by the toolkit's loop.
    QApplication::exec();
  }
  return 0;
}
