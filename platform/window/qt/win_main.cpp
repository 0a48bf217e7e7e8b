// The process entry point of every program on this layer: start the toolkit, let the one
// application object run with the arguments the toolkit left, end with the status its
// ExitInstance gives (0 unless the program says otherwise), however its window ended.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/process/standard_descriptors.h"
#include "platform/window/qt/application.h"
#include "platform/window/qt/toolkit_start_guard.h"
#include "platform/window/winapp.h"

int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string();
  // Before the display connection is opened, so that it cannot take the number of a standard
  // descriptor the shell left closed and receive what the program writes to standard error.
  if (!OpenClosedStandardDescriptors()) {
    std::fprintf(stderr, "%s: cannot open /dev/null: %s\n", program.c_str(), std::strerror(errno));
    return 1;
  }
  const std::unique_ptr<QApplication> application = StartToolkit(program, argc, argv);
  if (application == nullptr) {
    return 1;
  }
  SetHelpLauncher(&LaunchDesktopHelpViewer);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    return 0;
  }
  InitApplicationIdentity(*app);
  app->m_arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);  // the toolkit took its own
  if (app->InitInstance() != FALSE) {
    // An application that keeps running after InitInstance is served by the toolkit's loop.
    QApplication::exec();
  }
  return app->ExitInstance();
}
