// The page's entry point: the program's own application object and dialog on the browser back
// end, with what the page's address asks for applied at start-up, the help the page carries,
// a start again with the dialog's values once it has ended, and a link to the picture it
// shows. The address is read as feeder-export reads its arguments: names and values are
// percent-decoded and nothing else ("+" is a plus), each value is read as the option of the
// same name (settings/value_rules.h), a name given more than once takes its last value, and a
// value the page cannot use is named in the page's notice, as it was written, and left at its
// default:
//   uf, ur, d      typed into the three fields and applied with the Apply button, before the
//                  first paint; the whole value must be a number
//   direction      the frames at which the direction box is ticked, feeder-export's syntax
//                  ("N", "N-M", "N-", comma-separated); while a schedule is given, the box is
//                  set to it before every paint, ticked at those frames and clear at the others
//   frames=N       N frames (1 to kMaxStartFrames) are run at start: the first paint, then N-1
//                  times a tick and a paint, a slice at a time between the browser's tasks
//   pause          the Pause box is ticked after those frames
//   speed          the animation's speed, one of 1/8, 1/4, 1/2, 1 and 2 written exactly so:
//                  only the timer's period changes, every frame stays the same frame
//   background     the drawing area's colour, RRGGBB, read as feeder-export's --background
//   line=1|0       the line window shown beside the dialog (below it on a narrow screen) once
//                  the start-up frames have run, or not
//   scale=N|fit    the dialog N times its size, or the largest size that fits the window
//   lang=L         the reader's language, in place of the browser's list: "en" shows the
//                  program and its help in English, any other the program's own language
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/feeder_dlg.h"
#include "display/wave_kind.h"
#include "model/animation_clock.h"
#include "model/animation_speed.h"
#include "model/float_bits.h"
#include "platform/texts/string_table.h"
#include "platform/window/winapp.h"
#include "platform/window/wnd.h"
#include "res/resource.h"
#include "settings/frame_ranges.h"
#include "settings/quote.h"
#include "settings/value_rules.h"

namespace {

using feeder_export::FrameRanges;
using feeder_export::Quote;
using feeder_export::ValueError;
using feeder_export::ValueFault;

// The most start-up frames the page runs: a few minutes of animation.
constexpr std::uint64_t kMaxStartFrames = 100000;
// The largest ?scale: a dialog 10 times its size is wider than any screen today.
constexpr std::uint64_t kMaxScale = 10;
// The longest value (and name) read from the address, in UTF-8 bytes: a schedule of several
// hundred ranges. Anything longer is named in the notice and not read at all.
constexpr int kMaxValueBytes = 4096;
// The most faults the notice lists one by one; it counts the rest.
constexpr std::size_t kMaxNoticeLines = 10;
// How long one slice of the start-up frames may keep the browser busy: well within the 100 ms
// after which a page feels stuck, with room for the browser's own work between two slices.
constexpr double kSliceMs = 25.0;

// The parameters, in the order the notice names what is wrong with them.
enum Parameter {
  kUf,
  kUr,
  kD,
  kFrames,
  kPause,
  kDirection,
  kSpeed,
  kBackground,
  kLine,
  kScale,
  kLang,
  kParameterCount
};
constexpr std::string_view kParameterNames[kParameterCount] = {
    "uf",    "ur",         "d",    "frames", "pause", "direction",
    "speed", "background", "line", "scale",  "lang"};
constexpr int kFieldIds[3] = {IDC_EDIT_UF, IDC_EDIT_UR, IDC_EDIT_PHASE};

struct PageOptions {
  std::optional<std::string> fields[3];  // Uf, Ur, d: the texts to type, if given
  bool hasSchedule = false;
  FrameRanges direction;
  std::string directionText;  // the schedule as written
  std::uint64_t frames = 1;
  bool pause = false;
  std::optional<std::size_t> speed;  // into kAnimationSpeeds
  std::optional<COLORREF> background;
  bool line = false;     // the line window shown at start
  std::string scale;     // as written, when the page could use it
  std::string language;  // as written
};
PageOptions g_options;
std::uint64_t g_framesRun = 0;
std::uint64_t g_paints = 0;

// What the frames painted so far were drawn from, so that a link can carry them: the frames
// painted with the direction box ticked, and whether they are the frames of a start from the
// first frame with the values in use (one tick before every paint after the first, no Apply
// after it).
struct PaintedFrames {
  std::vector<FrameRanges::Range> ticked;  // sorted, apart
  bool fromStart = true;
  WaveModel first{};  // the model at the first paint
  WaveModel last{};   // and at the last
};
PaintedFrames g_painted;

}  // namespace

// In page_host.js.
extern "C" {
void JsPageHold(int held);
void JsPagePainted(double paints);
int JsShowHelp(const char* language, const char* closeText);
}

namespace {

// clang-format off
EM_JS(void, JsReport, (const char* name, const char* value), {
  document.documentElement.dataset[UTF8ToString(name)] = UTF8ToString(value);
});
// The address's parameters as the shell split them (Module.address, pairs of name and value as
// the address writes them): their count, the length of a name (part 0) or value (part 1), and
// its bytes.
EM_JS(int, JsAddressCount, (), { return Module.address ? Module.address.length : 0; });
EM_JS(int, JsAddressLength, (int index, int part), {
  return lengthBytesUTF8(Module.address[index][part]);
});
EM_JS(void, JsAddressTake, (int index, int part, char* buffer, int size), {
  stringToUTF8(Module.address[index][part], buffer, size);
});
// The browser's languages (navigator.languages), most preferred first, comma-separated into
// buffer (size bytes with the terminating zero); returns the list's length in bytes.
EM_JS(int, JsBrowserLanguages, (char* buffer, int size), {
  var languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || ""];
  var list = Array.prototype.join.call(languages, ",");
  if (size > 0) stringToUTF8(list, buffer, size);
  return lengthBytesUTF8(list);
});
// The page's title and language: the dialog's caption, in the program's language.
EM_JS(void, JsNameDocument, (const char* language, const char* title), {
  document.documentElement.lang = UTF8ToString(language);
  document.title = UTF8ToString(title);
});
// The page's own controls, labelled in the program's language: the help control (shown when
// there is help) and the link control.
EM_JS(void, JsShowPageControls, (const char* help, const char* link, const char* line), {
  Module.showPageControls(UTF8ToString(help), UTF8ToString(link), UTF8ToString(line));
});
// The address query (length bytes) of the picture shown now: the page puts it in its address
// and on the clipboard, then says copied, or shows it selected after byHand.
EM_JS(void, JsOfferLink, (const char* query, int length, const char* copied, const char* byHand), {
  Module.offerLink(new TextDecoder().decode(HEAPU8.subarray(query, query + length)),
                   UTF8ToString(copied), UTF8ToString(byHand));
});
// Once the dialog has ended: the page says so, and offers the address query (length bytes)
// that starts it again.
EM_JS(void, JsOfferRestart, (const char* ended, const char* label, const char* query, int length), {
  Module.offerRestart(UTF8ToString(ended), UTF8ToString(label),
                      new TextDecoder().decode(HEAPU8.subarray(query, query + length)));
});
// What the shell shows: the notice beside the dialog, the dialog's scale (0: the page's own
// layout, -1: the largest that fits), the progress of the start-up frames (hidden at done ==
// total).
// The lines are length bytes of UTF-8, one a line: a value may hold any byte, NUL included.
EM_JS(void, JsNotice, (const char* language, const char* heading, const char* lines, int length), {
  Module.showNotice(UTF8ToString(language), UTF8ToString(heading),
                    new TextDecoder().decode(HEAPU8.subarray(lines, lines + length)).split("\n"));
});
EM_JS(void, JsSetScale, (int scale), { Module.scale = scale; });
EM_JS(void, JsProgress, (const char* label, double done, double total), {
  Module.showProgress(UTF8ToString(label), done, total);
});
// clang-format on

// A speed as the address writes it: "1/4", "1", "2".
std::string SpeedText(AnimationSpeed speed) {
  std::string text = std::to_string(speed.numerator);
  if (speed.denominator != 1) {
    text += '/';
    text += std::to_string(speed.denominator);
  }
  return text;
}

// What the notice says of one fault: a text of the language tables, whose {name}, {value},
// {length}, {max} and {count} stand for these.
struct Fault {
  UINT text = 0;
  std::string name;          // the parameter's name (an unknown one quoted)
  std::string value;         // the part at fault, quoted
  std::uint64_t length = 0;  // of a value too long to read, in bytes
  std::uint64_t max = 0;     // the largest count or length allowed
  std::uint64_t count = 0;   // faults not listed
};

std::string Said(const Fault& fault) {
  const char* text = LoadStringResource(fault.text);
  std::string said = text != nullptr ? text : "";
  const std::pair<std::string_view, std::string> fields[] = {
      {"{name}", fault.name},
      {"{value}", fault.value},
      {"{length}", std::to_string(fault.length)},
      {"{max}", std::to_string(fault.max)},
      {"{count}", std::to_string(fault.count)}};
  for (const auto& [field, replacement] : fields) {
    for (std::size_t at = said.find(field); at != std::string::npos;
         at = said.find(field, at + replacement.size())) {
      said.replace(at, field.size(), replacement);
    }
  }
  return said;
}

// A fault of feeder-export's rules in the page's words.
Fault RuleFault(std::string_view name, const ValueError& error) {
  UINT text = IDS_PAGE_NOT_A_NUMBER;
  switch (error.fault) {
    case ValueFault::NotANumber:
      text = IDS_PAGE_NOT_A_NUMBER;
      break;
    case ValueFault::TextAfterNumber:
      text = IDS_PAGE_TEXT_AFTER_NUMBER;
      break;
    case ValueFault::NotACount:
      text = name == kParameterNames[kScale] ? IDS_PAGE_NOT_A_SCALE : IDS_PAGE_NOT_A_COUNT;
      break;
    case ValueFault::EmptyRange:
      text = IDS_PAGE_EMPTY_RANGE;
      break;
    // No parameter of the page is a list of waves.
    case ValueFault::NotARange:
    case ValueFault::EmptyWaveName:
    case ValueFault::NotAWave:
      text = IDS_PAGE_NOT_A_RANGE;
      break;
    case ValueFault::RangeFromZero:
      text = IDS_PAGE_RANGE_FROM_ZERO;
      break;
    case ValueFault::RangeBackwards:
      text = IDS_PAGE_RANGE_BACKWARDS;
      break;
    case ValueFault::NotAColour:
      text = IDS_PAGE_NOT_A_COLOUR;
      break;
  }
  return Fault{
      .text = text, .name = std::string(name), .value = Quote(error.part), .max = error.max};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Each %XX as the byte it stands for; everything else, a "%" without two hex digits after it
// included, as it is.
std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Appends byte as two upper-case hexadecimal digits.
void AppendHex(std::string& text, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  text += kHex[byte >> 4];
  text += kHex[byte & 0xFu];
}

// The bytes as an address writes them: letters, digits and "-._~/," as they are, every other
// byte as %XX, so that the page reads back exactly these bytes.
std::string PercentEncoded(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/' || c == ',') {
      text += c;
    } else {
      text += '%';
      AppendHex(text, byte);
    }
  }
  return text;
}

// A name (part 0) or value (part 1) of the address, decoded from what the address holds.
std::string AddressPart(int index, int part) {
  const int length = JsAddressLength(index, part);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  JsAddressTake(index, part, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return PercentDecoded(text);
}

// The reader's languages as the browser states them, most preferred first.
std::vector<std::string> BrowserLanguages() {
  std::string list(static_cast<std::size_t>(JsBrowserLanguages(nullptr, 0)), '\0');
  JsBrowserLanguages(list.data(), static_cast<int>(list.size()) + 1);
  std::vector<std::string> languages;
  for (std::size_t from = 0; from < list.size();) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    languages.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return languages;
}

// The last value each parameter was given, or how long it was when it was too long to read.
struct Given {
  bool present = false;
  std::string value;
  std::size_t tooLong = 0;  // bytes, when the value was not read
};

// Reads the address into g_options and the reader's language; what the page cannot use is
// returned, to be said once the language is known.
std::vector<Fault> ReadAddress() {
  std::vector<Fault> faults;
  Given given[kParameterCount];
  const int count = JsAddressCount();
  for (int i = 0; i < count; ++i) {
    const std::string name = AddressPart(i, 0);
    if (name.size() > kMaxValueBytes) {
      faults.push_back(
          Fault{.text = IDS_PAGE_NAME_TOO_LONG, .length = name.size(), .max = kMaxValueBytes});
      continue;
    }
    int known = 0;
    while (known < kParameterCount && kParameterNames[known] != name) {
      ++known;
    }
    if (known == kParameterCount) {
      faults.push_back(Fault{.text = IDS_PAGE_UNKNOWN_NAME, .name = Quote(name)});
      continue;
    }
    Given& g = given[known];
    g.present = true;
    g.value = AddressPart(i, 1);
    g.tooLong = g.value.size() > kMaxValueBytes ? g.value.size() : 0;
    if (g.tooLong != 0) {
      g.value.clear();
    }
  }

  for (int p = 0; p < kParameterCount; ++p) {
    const Given& g = given[p];
    const std::string name(kParameterNames[p]);
    if (!g.present) {
      continue;
    }
    if (g.tooLong != 0) {
      faults.push_back(Fault{.text = IDS_PAGE_VALUE_TOO_LONG,
                             .name = name,
                             .length = static_cast<std::uint64_t>(g.tooLong),
                             .max = kMaxValueBytes});
      continue;
    }
    std::optional<ValueError> error;
    switch (p) {
      case kUf:
      case kUr:
      case kD: {
        float unused = 0.0f;
        error = feeder_export::ReadParameter(g.value, unused);
        if (!error) {
          g_options.fields[p] = g.value;
        }
        break;
      }
      case kFrames:
        error = feeder_export::ReadCount(g.value, kMaxStartFrames, g_options.frames);
        break;
      case kPause:
        if (!g.value.empty()) {
          faults.push_back(
              Fault{.text = IDS_PAGE_TAKES_NO_VALUE, .name = name, .value = Quote(g.value)});
        }
        g_options.pause = g.value.empty();
        break;
      case kDirection:
        error = g_options.direction.Parse(g.value);
        g_options.hasSchedule = !error;
        g_options.directionText = g.value;
        break;
      case kSpeed: {
        const auto known = std::find_if(kAnimationSpeeds.begin(), kAnimationSpeeds.end(),
                                        [&g](AnimationSpeed s) { return SpeedText(s) == g.value; });
        if (known == kAnimationSpeeds.end()) {
          faults.push_back(
              Fault{.text = IDS_PAGE_NOT_A_SPEED, .name = name, .value = Quote(g.value)});
        } else {
          g_options.speed = static_cast<std::size_t>(known - kAnimationSpeeds.begin());
        }
        break;
      }
      case kBackground: {
        COLORREF colour = 0;
        error = feeder_export::ReadColour(g.value, colour);
        if (!error) {
          g_options.background = colour;
        }
        break;
      }
      case kLine:
        if (g.value == "1" || g.value == "0") {
          g_options.line = g.value == "1";
        } else {
          faults.push_back(
              Fault{.text = IDS_PAGE_NOT_A_SWITCH, .name = name, .value = Quote(g.value)});
        }
        break;
      case kScale: {
        std::uint64_t scale = 0;
        if (g.value == "fit") {
          JsSetScale(-1);
        } else if (error = feeder_export::ReadCount(g.value, kMaxScale, scale); !error) {
          JsSetScale(static_cast<int>(scale));
        }
        g_options.scale = error ? std::string() : g.value;
        break;
      }
      case kLang:
        // Any language: the program's own stands in for one it has no texts in.
        if (!g.value.empty()) {
          SetUserLanguages(std::vector<std::string>{g.value});
        }
        g_options.language = g.value;
        break;
      default:
        break;
    }
    if (error) {
      faults.push_back(RuleFault(name, *error));
    }
  }
  return faults;
}

void ShowNotice(const std::vector<Fault>& faults) {
  if (faults.empty()) {
    return;
  }
  std::string lines;
  for (std::size_t i = 0; i < faults.size() && i < kMaxNoticeLines; ++i) {
    // One line each: a line break in a value would split it.
    for (const char c : Said(faults[i])) {
      lines += c == '\n' || c == '\r' ? ' ' : c;
    }
    lines += '\n';
  }
  if (faults.size() > kMaxNoticeLines) {
    lines += Said(Fault{.text = IDS_PAGE_MORE, .count = faults.size() - kMaxNoticeLines});
  } else {
    lines.pop_back();
  }
  JsNotice(UiLanguage().c_str(), LoadStringResource(IDS_PAGE_NOTICE), lines.data(),
           static_cast<int>(lines.size()));
}

// The dialog: the application's main window while it runs.
CWnd& Dialog() {
  return *AfxGetApp()->m_pMainWnd;
}
CFeederDlg& FeederDialog() {
  return static_cast<CFeederDlg&>(Dialog());
}

// Whether two models hold the same parameters, bit for bit.
bool SameParameters(const WaveModel& a, const WaveModel& b) {
  return FloatBits(a.incidentAmplitude) == FloatBits(b.incidentAmplitude) &&
         FloatBits(a.reflectedAmplitude) == FloatBits(b.reflectedAmplitude) &&
         FloatBits(a.antinodeDistance) == FloatBits(b.antinodeDistance);
}

// Notes what the frame about to be painted is drawn from (g_painted).
void NotePaintedFrame(const WaveModel& model, bool directionTicked) {
  std::vector<FrameRanges::Range>& ticked = g_painted.ticked;
  if (directionTicked) {
    if (!ticked.empty() && ticked.back().last + 1 == g_paints) {
      ticked.back().last = g_paints;
    } else {
      ticked.push_back(FrameRanges::Range{.first = g_paints, .last = g_paints});
    }
  }
  if (g_paints == 1) {
    g_painted.first = model;
  } else {
    WaveModel advanced = g_painted.last;
    AdvancePhases(advanced);
    if (FloatBits(advanced.incidentPhase) != FloatBits(model.incidentPhase) ||
        !SameParameters(model, g_painted.first)) {
      g_painted.fromStart = false;
    }
  }
  g_painted.last = model;
}

// Before each paint of the dialog: the direction box as the schedule has it for this frame.
void BeforePaint() {
  ++g_paints;
  JsPagePainted(static_cast<double>(g_paints));
  if (g_paints == 1) {
    JsPageHold(1);  // once the first tab stop has the focus, which comes back at the release
  }
  CWnd& dialog = Dialog();
  if (g_options.hasSchedule) {
    dialog.CheckDlgButton(IDC_DIRECTION,
                          g_options.direction.Contains(g_paints) ? BST_CHECKED : BST_UNCHECKED);
  }
  NotePaintedFrame(FeederDialog().State().model,
                   dialog.IsDlgButtonChecked(IDC_DIRECTION) == BST_CHECKED);
}

void Progress(std::uint64_t done) {
  JsProgress(LoadStringResource(IDS_PAGE_PROGRESS), static_cast<double>(done),
             static_cast<double>(g_options.frames));
}

void StartFramesDone() {
  if (g_options.pause) {
    Dialog().CheckDlgButton(IDC_PAUSE, BST_CHECKED);
  }
  // Once the frames have run, so that the line window opens on the last of them; the dialog
  // keeps the keyboard, as on the desktop.
  if (g_options.line) {
    FeederDialog().lineWindow().Open(false);
  }
  Dialog().Hold(false);
  JsPageHold(0);
  Progress(g_options.frames);
  JsReport("frames", std::to_string(g_options.frames).c_str());
}

// One slice of the start-up frames, then the browser's turn; the dialog is held meanwhile, so
// that neither its clock nor the user adds a frame.
void RunStartFrames(void* /*unused*/) {
  CWnd& dialog = Dialog();
  const double until = emscripten_get_now() + kSliceMs;
  while (g_framesRun < g_options.frames) {
    dialog.SendMessage(WM_TIMER, ANIMATION_TIMER_ID);
    dialog.PaintPending();
    ++g_framesRun;
    if (g_framesRun % 16 == 0 && emscripten_get_now() >= until) {
      break;
    }
  }
  if (g_framesRun < g_options.frames) {
    dialog.PresentHeld();
    Progress(g_framesRun);
    emscripten_async_call(&RunStartFrames, nullptr, 0);
    return;
  }
  StartFramesDone();
}

// The help the page carries, in a panel of the page (page_host.js); its close button in the
// program's language, as the dialog.
bool ShowHelpPanel(const std::string& /*helpFile*/, UINT /*command*/, DWORD /*data*/) {
  return JsShowHelp(UiLanguage().c_str(), LoadStringResource(IDS_PAGE_CLOSE_HELP)) != 0;
}

// A parameter as the address writes it, which the page reads back as this very float: the
// shortest "%g" text of 6 to 9 digits that does, or "" where none does. (The page runs in the
// "C" locale: nothing in the browser sets another.)
std::string ParameterText(float value) {
  if (std::isinf(value)) {
    return value > 0 ? "1e999" : "-1e999";  // beyond the float range, read as the infinity
  }
  for (int digits = 6; digits <= 9; ++digits) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) {
      break;
    }
    const std::string_view written(text, static_cast<std::size_t>(length));
    float read = 0.0f;
    if (!feeder_export::ReadParameter(written, read) && FloatBits(read) == FloatBits(value)) {
      return std::string(written);
    }
  }
  return "";
}

// A colour as RRGGBB.
std::string ColourText(COLORREF colour) {
  std::string text;
  for (const std::uint8_t byte : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    AppendHex(text, byte);
  }
  return text;
}

// Frame ranges as the address writes them: "3", "5-9", "12-" for one that runs on.
std::string RangesText(const std::vector<FrameRanges::Range>& ranges) {
  std::string text;
  for (const FrameRanges::Range& range : ranges) {
    text += text.empty() ? "" : ",";
    text += std::to_string(range.first);
    if (range.last == FrameRanges::kOpenEnd) {
      text += '-';
    } else if (range.last != range.first) {
      text += '-';
      text += std::to_string(range.last);
    }
  }
  return text;
}

// What an address of the page is built for: starting the ended page again with the values of
// its fields and boxes as they stand, or showing the picture it shows now.
enum class AddressFor { kRestart, kPicture };

struct PageAddress {
  std::string query;
  bool exact = true;  // kPicture: opening it shows this very picture
};

// The address query for purpose. Both carry the frames painted so far (at most
// kMaxStartFrames), Pause, the speed and background in use, and the scale and language the
// address gave. A restart carries the fields' texts as they stand (applied or not) and the
// direction box as a setting: the address's schedule while one was given, else ticked from
// the first frame if it is ticked now. A picture carries the values in use and the frames
// painted with the direction box ticked, running on from the next frame while it is ticked;
// it is exact where these are all the picture was drawn from.
PageAddress BuildPageAddress(AddressFor purpose) {
  CFeederDlg& dialog = FeederDialog();
  const FeederState& state = dialog.State();
  PageAddress address;
  std::string& query = address.query;
  const auto add = [&query](std::string_view name, std::string_view value, bool bare = false) {
    query += query.empty() ? "?" : "&";
    query += name;
    if (!bare) {
      query += '=';
      query += PercentEncoded(value);
    }
  };
  const bool directionNow = dialog.IsDlgButtonChecked(IDC_DIRECTION) == BST_CHECKED;
  if (purpose == AddressFor::kRestart) {
    for (int i = 0; i < 3; ++i) {
      CString text;
      dialog.GetDlgItemText(kFieldIds[i], text);
      add(kParameterNames[i], text.str());
    }
  } else {
    const float values[3] = {state.model.incidentAmplitude, state.model.reflectedAmplitude,
                             state.model.antinodeDistance};
    for (int i = 0; i < 3; ++i) {
      const std::string text = ParameterText(values[i]);
      address.exact = address.exact && !text.empty();
      add(kParameterNames[i], text);
    }
    address.exact = address.exact && g_painted.fromStart && g_paints <= kMaxStartFrames &&
                    SameParameters(state.model, g_painted.first);
    for (const int box : kWaveBoxIds) {
      address.exact = address.exact && dialog.IsDlgButtonChecked(box) == BST_CHECKED;
    }
  }
  add(kParameterNames[kFrames],
      std::to_string(std::clamp(g_paints, std::uint64_t{1}, kMaxStartFrames)));
  if (dialog.IsDlgButtonChecked(IDC_PAUSE) == BST_CHECKED) {
    add(kParameterNames[kPause], "", true);
  }
  if (purpose == AddressFor::kPicture) {
    std::vector<FrameRanges::Range> ticked = g_painted.ticked;
    if (directionNow && !ticked.empty() && ticked.back().last == g_paints) {
      ticked.back().last = FrameRanges::kOpenEnd;
    } else if (directionNow) {
      ticked.push_back(FrameRanges::Range{.first = g_paints + 1, .last = FrameRanges::kOpenEnd});
    }
    const std::string ranges = RangesText(ticked);
    address.exact = address.exact && ranges.size() <= kMaxValueBytes;
    if (!ranges.empty()) {
      add(kParameterNames[kDirection], ranges);
    }
  } else if (g_options.hasSchedule) {
    add(kParameterNames[kDirection], g_options.directionText);
  } else if (directionNow) {
    add(kParameterNames[kDirection], "1-");
  }
  if (state.speedIndex != kNormalSpeedIndex && state.speedIndex < kAnimationSpeeds.size()) {
    add(kParameterNames[kSpeed], SpeedText(kAnimationSpeeds[state.speedIndex]));
  }
  if (state.background != kDrawingBackground) {
    add(kParameterNames[kBackground], ColourText(state.background));
  }
  if (dialog.lineWindow().IsOpen()) {
    add(kParameterNames[kLine], "1");
  }
  if (!g_options.scale.empty()) {
    add(kParameterNames[kScale], g_options.scale);
  }
  if (!g_options.language.empty()) {
    add(kParameterNames[kLang], g_options.language);
  }
  return address;
}

}  // namespace

// What the page's script calls.
extern "C" {

// The dialog is about to be shown and painted for the first time (after WM_INITDIALOG): the
// address's values are typed in and applied, and the dialog is held until its start-up frames
// have run, the first paint being the first of them. The page makes the held dialog inert at
// that paint, after the focus has gone to it.
EMSCRIPTEN_KEEPALIVE void FeederPageShowing() {
  CWnd& dialog = Dialog();
  Dialog().SetBeforePaint(&BeforePaint);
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
  if (g_options.speed) {
    FeederDialog().SetSpeed(*g_options.speed);
  }
  if (g_options.background) {
    FeederDialog().SetBackground(*g_options.background);
  }
  g_framesRun = 1;
  Dialog().Hold(true);
  if (g_options.frames > 1) {
    Progress(1);
  }
  emscripten_async_call(&RunStartFrames, nullptr, 0);
}

// The page's help control: the help command, as F1 gives it.
EMSCRIPTEN_KEEPALIVE void FeederPageHelp() {
  Dialog().SendMessage(WM_HELP);
}

EMSCRIPTEN_KEEPALIVE void FeederPageHelpClosed() {
  HelpViewerClosed();
}

EMSCRIPTEN_KEEPALIVE void FeederPageEnded() {
  const std::string query = BuildPageAddress(AddressFor::kRestart).query;
  JsOfferRestart(LoadStringResource(IDS_PAGE_ENDED), LoadStringResource(IDS_PAGE_RESTART),
                 query.data(), static_cast<int>(query.size()));
}

// The page's line control: shows the line window beside the dialog, or closes it, as its own
// close paths do.
EMSCRIPTEN_KEEPALIVE void FeederPageToggleLine() {
  CLineDlg& line = FeederDialog().lineWindow();
  if (line.IsOpen()) {
    line.EndDialog(IDCANCEL);
  } else {
    line.Open();
  }
}

// The page's link control: the address of the picture shown now, for the page to put in its
// address bar and on the clipboard, with what it says once it has.
EMSCRIPTEN_KEEPALIVE void FeederPageCopyLink() {
  const PageAddress address = BuildPageAddress(AddressFor::kPicture);
  const std::string said =
      address.exact ? Said(Fault{.text = IDS_PAGE_LINK_COPIED})
                    : Said(Fault{.text = IDS_PAGE_LINK_NOT_EXACT, .max = kMaxStartFrames});
  JsOfferLink(address.query.data(), static_cast<int>(address.query.size()), said.c_str(),
              LoadStringResource(IDS_PAGE_LINK_BY_HAND));
}

}  // extern "C"

int main() {
  SetUserLanguages(BrowserLanguages());  // ?lang= replaces them
  const std::vector<Fault> faults = ReadAddress();
  ShowNotice(faults);
  JsNameDocument(UiLanguage().c_str(), LoadStringResource(IDS_FEEDER_DIALOG));
  SetHelpLauncher(&ShowHelpPanel, true);
  JsShowPageControls(LoadStringResource(IDS_PAGE_HELP), LoadStringResource(IDS_PAGE_COPY_LINK),
                     LoadStringResource(IDS_PAGE_LINE));
  CWinApp* app = AfxGetApp();
  if (app != nullptr) {
    app->InitInstance();
  }
  return 0;
}
