// The application's services in the browser (window_backend.h): no executable file, no
// icons of its own (the page has its own), the browser's language list, and no help viewer of
// its own: a page that carries a help document sets a launcher that shows it (SetHelpLauncher).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/winapp.h"
#include "platform/window/window_backend.h"

// In window_host.js.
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
  // Whether the page has the document is its launcher's to say.
  return helpFile;
}

std::vector<std::string> HelpDocumentsLookedFor(const std::string& /*helpFile*/) {
  return {};  // the page carries its help, or has none
}

bool LaunchDesktopHelpViewer(const std::string& /*helpFile*/, UINT /*command*/, DWORD /*data*/) {
  return false;
}

void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail) {
  JsMessageBox(title.c_str(), (detail.empty() ? text : text + "\n\n" + detail).c_str());
}
