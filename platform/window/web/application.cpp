// The application's services in the browser (platform_services.h): no executable file, no
// icons of its own (the page has its own), the browser's language list, help as a page opened
// beside this one.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/platform_services.h"
#include "platform/window/ui_language.h"
#include "platform/window/winapp.h"

#ifndef FEEDER_WEB_HELP_FILE
#define FEEDER_WEB_HELP_FILE ""
#endif

// In window_host.js.
extern "C" int JsOpenPage(const char* address);
extern "C" int JsUserLanguages(char* buffer, int size);
extern "C" void JsMessageBox(const char* title, const char* text);

std::string DefaultAppName() {
  return "feeder";
}

std::string DefaultHelpFilePath() {
  // The help document's address relative to the page ("{language}" for the program's
  // language); empty when the page was built without one.
  return FEEDER_WEB_HELP_FILE;
}

std::vector<std::string> UserLanguages() {
  // The browser's list (navigator.languages), comma-separated.
  std::string list(static_cast<std::size_t>(JsUserLanguages(nullptr, 0)), '\0');
  JsUserLanguages(list.data(), static_cast<int>(list.size()) + 1);
  std::vector<std::string> languages;
  for (std::size_t from = 0; from < list.size();) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    languages.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return languages;
}

bool HasIconResource(UINT /*resourceId*/) {
  return false;
}

std::string HelpDocument(const std::string& helpFile) {
  std::string document = helpFile;
  if (const std::size_t at = document.find("{language}"); at != std::string::npos) {
    document.replace(at, std::string_view("{language}").size(), UiLanguage());
  }
  return document;
}

bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT /*command*/, DWORD /*data*/) {
  return !helpFile.empty() && JsOpenPage(helpFile.c_str()) != 0;
}

void ShowMessageBox(const std::string& title, const std::string& text) {
  JsMessageBox(title.c_str(), text.c_str());
}
