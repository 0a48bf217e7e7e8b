// The application's services in the browser (platform_services.h): no executable file, no
// icons of its own (the page has its own), help as a page opened beside this one.
#include <string>

#include "platform/window/platform_services.h"
#include "platform/window/winapp.h"

#ifndef FEEDER_WEB_HELP_FILE
#define FEEDER_WEB_HELP_FILE ""
#endif

// In window_host.js.
extern "C" int JsOpenPage(const char* address);
extern "C" void JsMessageBox(const char* title, const char* text);

std::string DefaultAppName() {
  return "feeder";
}

std::string DefaultHelpFilePath() {
  // The help document's address relative to the page ("{language}" for the reader's language);
  // empty when the page was built without one.
  return FEEDER_WEB_HELP_FILE;
}

bool HasIconResource(UINT /*resourceId*/) {
  return false;
}

std::string HelpDocument(const std::string& helpFile) {
  return helpFile;
}

bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT /*command*/, DWORD /*data*/) {
  return !helpFile.empty() && JsOpenPage(helpFile.c_str()) != 0;
}

void ShowMessageBox(const std::string& title, const std::string& text) {
  JsMessageBox(title.c_str(), text.c_str());
}
