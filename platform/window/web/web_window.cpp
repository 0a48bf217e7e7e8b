// The browser back end of a window: the page's DOM elements, timers and a canvas, hosted by
// window_host.js. Each window has a number there; its events come back with it through the
// exported functions at the end, and after each one the pending paints run.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_backend.h"
#include "platform/window/wnd.h"

// In window_host.js. Every call names its window by number.
extern "C" {
void JsCreateWindow(int window, const char* caption, int width, int height, const char* keys);
void JsDestroyWindow(int window);
void JsCreateControl(int window, int index, const char* kind, int id, const char* caption, int x,
                     int y, int width, int height, int tabStop, int border, int textLimit);
void JsShowWindow(int window, int focus, int companion);
void JsHideWindow(int window);
void JsRaiseWindow(int window);
void JsEndWindow(int window);
void JsSetFocus(int window, int index);
int JsIsChecked(int window, int index);
void JsSetChecked(int window, int index, int checked);
void JsSetText(int window, int index, const char* text);
int JsText(int window, int index, char* buffer, int size);
void JsSetAccessibleText(int window, int index, const char* name, const char* description);
void JsSetPaintedArea(int window, int x, int y, int width, int height, const char* name,
                      const char* description);
int JsStartTimer(int window, int ms);
void JsStopTimer(int handle);
void JsPutPixels(int window, const void* pixels, int width, int height, int left, int top,
                 int right, int bottom);
}

namespace {

// The names of the keys the page hands to the program (kDialogKeys), comma-separated; the page
// reports a key by its place in the list.
std::string KeyNames() {
  std::string list;
  for (const DialogKeyName& key : kDialogKeys) {
    list += list.empty() ? "" : ",";
    list += key.name;
  }
  return list;
}

// What the page calls each kind of control (the element it makes, and its class name).
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
      return "button";
    case ControlKind::AutoCheckBox:
      return "checkbox";
    case ControlKind::Edit:
      return "edit";
    case ControlKind::StaticText:
      break;
  }
  return "text";
}

// Bitmap pixels (0xFFRRGGBB in a little-endian word) as canvas pixels (bytes R, G, B, A).
constexpr std::uint32_t CanvasPixel(std::uint32_t p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

class WebWindow final : public WindowBackend {
 public:
  WebWindow(CWnd& window, const char* caption)
      : window_(window),
        width_(window.backBuffer().width()),
        height_(window.backBuffer().height()),
        rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    const auto free = std::find(Windows().begin(), Windows().end(), nullptr);
    number_ = static_cast<int>(free - Windows().begin());
    if (free == Windows().end()) {
      Windows().push_back(this);
    } else {
      *free = this;
    }
    merged_.reserve(256);
    JsCreateWindow(number_, caption, width_, height_, KeyNames().c_str());
  }
  ~WebWindow() override {
    JsDestroyWindow(number_);
    Windows()[static_cast<std::size_t>(number_)] = nullptr;
  }

  // The windows by number; a destroyed one leaves a null its successor may take.
  static std::vector<WebWindow*>& Windows() {
    static std::vector<WebWindow*> windows;
    return windows;
  }
  static WebWindow* Numbered(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < Windows().size()
               ? Windows()[static_cast<std::size_t>(number)]
               : nullptr;
  }
  CWnd& window() { return window_; }

  void CreateControl(int index, const DialogItemTemplate& item, const char* caption, const RECT& r,
                     bool tabStop) override {
    JsCreateControl(number_, index, KindName(item.kind), item.id, caption, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, tabStop ? 1 : 0,
                    (item.style & WS_BORDER) != 0 ? 1 : 0, kEditTextLimit);
  }
  int StartTimer(int ms) override { return JsStartTimer(number_, ms); }
  void StopTimer(int handle) override { JsStopTimer(handle); }
  // The paint runs after the event being handled.
  void RequestPaint(const RECT& /*rect*/) override {}
  void Present(std::span<const RECT> rects) override;

  // A window shown beside another is its companion: the page lays it out beside that one, and
  // its end is not the program's.
  void Show(int focus, WindowBackend* beside, bool activate) override {
    JsShowWindow(number_, activate ? focus : -1, beside != nullptr ? 1 : 0);
    window_.PaintPending();
  }
  void Hide() override { JsHideWindow(number_); }
  void Raise() override { JsRaiseWindow(number_); }
  // Throws to the page, leaving the stack as it is: the dialog and DoModal's callers live on
  // while the page runs.
  void RunModalLoop() override { emscripten_exit_with_live_runtime(); }
  void EndModalLoop() override {}
  // The page cannot close itself: the controls take no more input, and the page is told.
  void Disable() override { JsEndWindow(number_); }
  void SetFocus(int index) override { JsSetFocus(number_, index); }

  std::string Text(int index) const override {
    std::string text(static_cast<std::size_t>(JsText(number_, index, nullptr, 0)), '\0');
    JsText(number_, index, text.data(), static_cast<int>(text.size()) + 1);
    return text;
  }
  void SetText(int index, const char* text) override { JsSetText(number_, index, text); }
  bool Checked(int index) const override { return JsIsChecked(number_, index) != 0; }
  void SetChecked(int index, bool checked) override {
    JsSetChecked(number_, index, checked ? 1 : 0);
  }
  void SetAccessibleText(int index, const char* name, const char* description) override {
    JsSetAccessibleText(number_, index, name, description);
  }
  void SetPaintedArea(const RECT& r, const char* name, const char* description) override {
    JsSetPaintedArea(number_, r.left, r.top, r.right - r.left, r.bottom - r.top, name, description);
  }

 private:
  CWnd& window_;
  int number_ = 0;
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint32_t> rgba_;  // the canvas's copy of the back buffer, RGBA bytes
  std::vector<RECT> merged_;         // the tiles of one present, runs below each other joined
};

void WebWindow::Present(std::span<const RECT> rects) {
  // The browser's cost grows with the number of updates as well as with their area: runs of
  // tiles that continue one another downwards go as one.
  merged_.clear();
  for (const RECT& r : rects) {
    const auto above = std::find_if(merged_.begin(), merged_.end(), [&r](const RECT& m) {
      return m.left == r.left && m.right == r.right && m.bottom == r.top;
    });
    if (above != merged_.end()) {
      above->bottom = r.bottom;
    } else {
      merged_.push_back(r);
    }
  }
  const std::uint32_t* const source = window_.backBuffer().data();
  const auto width = static_cast<std::size_t>(width_);
  for (const RECT& r : merged_) {
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width;
      for (std::int32_t x = r.left; x < r.right; ++x) {
        rgba_[row + static_cast<std::size_t>(x)] =
            CanvasPixel(source[row + static_cast<std::size_t>(x)]);
      }
    }
    JsPutPixels(number_, rgba_.data(), width_, height_, r.left, r.top, r.right, r.bottom);
  }
}

// Runs the paints the windows wait for: after every event the page delivers.
void PaintPendingWindows() {
  for (WebWindow* window : WebWindow::Windows()) {
    if (window != nullptr) {
      window->window().PaintPending();
    }
  }
}

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend(CWnd& window, const char* caption,
                                                   DWORD /*style*/) {
  return std::make_unique<WebWindow>(window, caption);
}

// The page's script calls these for a window's events; each is followed by the paints it asked
// for.
extern "C" {

EMSCRIPTEN_KEEPALIVE void FeederWebCommand(int number, int index) {
  if (WebWindow* window = WebWindow::Numbered(number)) {
    window->window().OnClick(index);
    PaintPendingWindows();
  }
}

// key: the place of the key in the names the page was given; modifiers: 1 Shift, 2 Ctrl,
// 4 Alt, 8 Meta. Returns 1 when the dialog has handled the key.
EMSCRIPTEN_KEEPALIVE int FeederWebKey(int number, int key, int modifiers, int repeat, int focus) {
  WebWindow* window = WebWindow::Numbered(number);
  if (window == nullptr || key < 0 || key >= static_cast<int>(std::size(kDialogKeys))) {
    return 0;
  }
  const KeyPress press{kDialogKeys[key].key,
                       (modifiers & 1) != 0,
                       (modifiers & 2) != 0,
                       (modifiers & 4) != 0,
                       (modifiers & 8) != 0,
                       repeat != 0,
                       focus};
  const bool handled = window->window().OnKey(press);
  PaintPendingWindows();
  return handled ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void FeederWebTimer(int number, int handle) {
  if (WebWindow* window = WebWindow::Numbered(number)) {
    window->window().OnNativeTimer(handle);
    PaintPendingWindows();
  }
}

}  // extern "C"
