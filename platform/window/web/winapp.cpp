// The application object and its services on the browser back end: no executable file, no
// icons of its own (the page has its own), help as a page opened beside this one.
#include "platform/window/winapp.h"

#include <emscripten/emscripten.h>

#include "platform/window/wnd.h"

#ifndef FEEDER_WEB_HELP_FILE
#define FEEDER_WEB_HELP_FILE ""
#endif

struct IconResource {
  UINT id = 0;
};

// clang-format off
EM_JS(int, JsOpenPage, (const char* address), {
  try {
    // "{language}" stands for the reader's language: Russian when the browser prefers it.
    var languages = navigator.languages || [navigator.language || ""];
    var russian = languages.some(function(l) { return /^ru/i.test(l); });
    var page = UTF8ToString(address).replace("{language}", russian ? "ru" : "en");
    return window.open(new URL(page, location.href).href, "_blank") ? 1 : 0;
  } catch (error) {
    return 0;
  }
});

EM_JS(void, JsMessageBox, (const char* title, const char* text), {
  window.alert(UTF8ToString(title) + "\n\n" + UTF8ToString(text));
});
// clang-format on

namespace {

HelpLauncher& CurrentHelpLauncher() {
  static HelpLauncher launcher = &LaunchDesktopHelpViewer;
  return launcher;
}

}  // namespace

std::string DefaultAppName() {
  return "feeder";
}

std::string DefaultHelpFilePath() {
  // The help document's address relative to the page ("{language}" for the reader's language);
  // empty when the page was built without one.
  return FEEDER_WEB_HELP_FILE;
}

HICON LoadIconResource(UINT /*resourceId*/) {
  return nullptr;
}

bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT /*command*/, DWORD /*data*/) {
  return !helpFile.empty() && JsOpenPage(helpFile.c_str()) != 0;
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher) {
  HelpLauncher previous = std::move(CurrentHelpLauncher());
  CurrentHelpLauncher() = std::move(launcher);
  return previous;
}

BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data) {
  const HelpLauncher& launcher = CurrentHelpLauncher();
  if (launcher && launcher(helpFile, command, data)) {
    return TRUE;
  }
  CWinApp* app = AfxGetApp();
  JsMessageBox(app != nullptr ? app->m_pszAppName.c_str() : "", "Failed to launch help.");
  return FALSE;
}
