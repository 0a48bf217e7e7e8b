// The application's services in the browser (platform_services.h): no executable file, no
// icons of its own (the page has its own), the browser's language list, and help as the
// document the page carries (Module.helpDocument), shown in a panel over the page.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/platform_services.h"
#include "platform/window/string_table.h"
#include "platform/window/winapp.h"

// In window_host.js.
extern "C" int JsHasHelp();
extern "C" int JsShowHelp(const char* language, const char* closeText);
extern "C" int JsUserLanguages(char* buffer, int size);
extern "C" void JsMessageBox(const char* title, const char* text);

std::string DefaultAppName() {
  return "feeder";
}

std::string DefaultHelpFilePath() {
  // A name for the document the page carries; nothing is read from it.
  return "feeder.HLP";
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
  return JsHasHelp() != 0 ? helpFile : std::string();
}

std::vector<std::string> HelpDocumentsLookedFor(const std::string& /*helpFile*/) {
  return {};  // the page carries its help, or has none
}

bool LaunchDesktopHelpViewer(const std::string& /*helpFile*/, UINT /*command*/, DWORD /*data*/) {
  // In the program's language, as the dialog; the panel's button says so too.
  const char* close = LoadStringResource(IDS_CLOSE_HELP);
  return JsShowHelp(UiLanguage().c_str(), close != nullptr ? close : kCloseHelpText) != 0;
}

void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail) {
  JsMessageBox(title.c_str(), (detail.empty() ? text : text + "\n\n" + detail).c_str());
}

// The help panel has closed (window_host.js).
extern "C" EMSCRIPTEN_KEEPALIVE void FeederWebHelpClosed() {
  HelpViewerClosed();
}
