// The application's services in the browser (window_backend.h): no executable file, no
// icons of its own (the page has its own), and no help viewer of its own: a page that carries
// a help document sets a launcher that shows it (SetHelpLauncher).
#include <string>

#include "platform/window/window_backend.h"

// In window_host.js.
extern "C" void JsMessageBox(const char* title, const char* text);

std::string DefaultAppName() {
  return "feeder";
}

std::string DefaultHelpFilePath() {
  // A name for the document the page carries; nothing is read from it.
  return "feeder.HLP";
}

bool HasIconResource(UINT /*resourceId*/) {
  return false;
}

void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail) {
  JsMessageBox(title.c_str(), (detail.empty() ? text : text + "\n\n" + detail).c_str());
}
