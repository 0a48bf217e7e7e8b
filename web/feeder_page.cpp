// The page's entry point: the program's own application object and dialog on the browser back
// end, with what the page's address asks for applied at start-up. The page's script passes the
// address's parameters as arguments, "name=value" or "name":
//   uf, ur, d      typed into the three fields and applied with the Apply button, before the
//                  first paint; each is read as Apply reads it
//   direction      the frames at which the direction box is ticked, feeder-export's syntax
//                  ("N", "N-M", "N-", comma-separated); while a schedule is given, the box is
//                  set to it before every paint, ticked at those frames and clear at the others
//   frames=N       N frames are run at once (at most 100000): the first paint, then N-1 times a
//                  tick and a paint
//   pause          the Pause box is ticked after those frames
//   lang=L         the reader's language, in place of the browser's list: "en" shows the
//                  program and its help in English, any other the program's own language
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation_clock.h"
#include "platform/window/string_table.h"
#include "platform/window/ui_language.h"
#include "platform/window/web/web_host.h"
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#include "res/resource.h"
#include "tools/export/frame_ranges.h"

namespace {

struct PageOptions {
  std::optional<std::string> fields[3];  // Uf, Ur, d: the texts to type, if given
  bool hasSchedule = false;
  feeder_export::FrameRanges direction;
  std::uint64_t frames = 1;
  bool pause = false;
};
PageOptions g_options;

constexpr int kFieldIds[3] = {IDC_EDIT_UF, IDC_EDIT_UR, IDC_EDIT_PHASE};

// clang-format off
EM_JS(void, JsReport, (const char* name, const char* value), {
  document.documentElement.dataset[UTF8ToString(name)] = UTF8ToString(value);
});
// The text of the page's element id (its notices), in the program's language.
EM_JS(void, JsSetPageText, (const char* id, const char* text), {
  var element = document.getElementById(UTF8ToString(id));
  if (element) element.textContent = UTF8ToString(text);
});
// clang-format on

// The most start-up frames the page runs: a few minutes of animation.
constexpr std::uint64_t kMaxStartFrames = 100000;

void ReadArgument(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const std::string value(equals == std::string_view::npos ? std::string_view()
                                                           : argument.substr(equals + 1));
  static constexpr std::string_view kFieldNames[3] = {"uf", "ur", "d"};
  for (int i = 0; i < 3; ++i) {
    if (name == kFieldNames[i]) {
      g_options.fields[i] = value;
    }
  }
  if (name == "direction") {
    if (const auto error = g_options.direction.Parse(value); !error) {
      g_options.hasSchedule = true;
    } else {
      // The page runs without a schedule; the reason goes to the console and the page's data.
      const std::string said = feeder_export::Describe(*error);
      std::fprintf(stderr, "feeder: %s\n", said.c_str());
      JsReport("error", said.c_str());
    }
  } else if (name == "frames") {
    const unsigned long long frames = std::strtoull(value.c_str(), nullptr, 10);
    g_options.frames = frames < 1 ? 1 : frames > kMaxStartFrames ? kMaxStartFrames : frames;
  } else if (name == "pause") {
    g_options.pause = true;
  } else if (name == "lang" && !value.empty()) {
    SetUserLanguages(std::vector<std::string>{value});
  }
}

// The dialog: the application's main window while it runs.
CWnd& Dialog() {
  return *AfxGetApp()->m_pMainWnd;
}

void Initialised() {
  CWnd& dialog = Dialog();
  bool typed = false;
  for (int i = 0; i < 3; ++i) {
    if (g_options.fields[i]) {
      dialog.SetDlgItemText(kFieldIds[i], g_options.fields[i]->c_str());
      typed = true;
    }
  }
  if (typed) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(IDC_APPLY), BN_CLICKED));
  }
}

void BeforePaint(std::uint64_t paint) {
  if (g_options.hasSchedule) {
    Dialog().CheckDlgButton(IDC_DIRECTION,
                            g_options.direction.Contains(paint) ? BST_CHECKED : BST_UNCHECKED);
  }
}

void Shown() {
  CWnd& dialog = Dialog();
  for (std::uint64_t frame = 2; frame <= g_options.frames; ++frame) {
    dialog.SendMessage(WM_TIMER, ANIMATION_TIMER_ID);
    PaintPendingWebWindow();
  }
  if (g_options.pause) {
    dialog.CheckDlgButton(IDC_PAUSE, BST_CHECKED);
  }
  JsReport("frames", std::to_string(g_options.frames).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    ReadArgument(argv[i]);
  }
  SetWebHostHooks(WebHostHooks{&Initialised, &Shown, &BeforePaint});
  JsSetPageText("ended", LoadStringResource(IDS_PAGE_ENDED));
  CWinApp* app = AfxGetApp();
  if (app != nullptr) {
    app->InitInstance();
  }
  return 0;
}
