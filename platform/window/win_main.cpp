// The process entry point of every program on this layer: start the toolkit, let the one
// application object run, end with status 0 however its window ended.
#include <QApplication>

#include "platform/window/winapp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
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
