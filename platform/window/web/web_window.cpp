// The browser back end of a dialog window: DOM elements of the page for the window and its
// controls, the page's timers, and a canvas for the back buffer. The page's side is hosting
// only (window_host.js); its events come back through the exported functions at the end, and
// after each one the pending paint runs.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/dialog_window.h"
#include "platform/window/string_table.h"
#include "platform/window/window_backend.h"

// In window_host.js.
extern "C" {
void JsCreateWindow(const char* caption, const char* language, int width, int height);
void JsCreateControl(int index, int kind, int id, const char* caption, int x, int y, int width,
                     int height, int tabStop, int border);
void JsSetTextLimit(int index, int characters);
void JsShowWindow(int focus);
void JsEndWindow(int result);
void JsSetFocus(int index);
int JsIsChecked(int index);
void JsSetChecked(int index, int checked);
void JsSetText(int index, const char* text);
int JsTextLength(int index);
void JsTakeText(char* buffer, int size);
void JsSetAccessibleText(int index, const char* name, const char* description);
void JsSetPaintedArea(int x, int y, int width, int height, const char* name,
                      const char* description);
int JsStartTimer(int ms);
void JsStopTimer(int handle);
void JsPutPixels(const void* pixels, int width, int height, int left, int top, int right,
                 int bottom);
}

namespace {

// Bitmap pixels (0xFFRRGGBB in a little-endian word) as canvas pixels (bytes R, G, B, A).
constexpr std::uint32_t CanvasPixel(std::uint32_t p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

class WebWindow final : public WindowBackend {
 public:
  WebWindow(DialogWindow& window, const char* caption)
      : window_(window),
        width_(window.backBuffer().width()),
        height_(window.backBuffer().height()),
        rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
        blockColumns_((width_ + kBlockWidth - 1) / kBlockWidth),
        changedBlocks_(static_cast<std::size_t>(blockColumns_) *
                       static_cast<std::size_t>((height_ + kBlockHeight - 1) / kBlockHeight)) {
    JsCreateWindow(caption, UiLanguage().c_str(), width_, height_);
    current_ = this;
  }
  ~WebWindow() override {
    if (current_ == this) {
      current_ = nullptr;
    }
  }

  // The window that gets the page's events: the last one made and not yet destroyed.
  static WebWindow* current() { return current_; }
  DialogWindow& window() { return window_; }

  // Runs the paint the window waits for, if any: after every event the page delivers.
  void PaintPending() {
    if (!window_.ended()) {
      window_.PaintPending();
    }
  }

  void CreateControl(int index, const DialogItemTemplate& item, const char* caption, const RECT& r,
                     bool tabStop) override {
    JsCreateControl(index, static_cast<int>(item.kind), item.id, caption, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, tabStop ? 1 : 0,
                    (item.style & WS_BORDER) != 0 ? 1 : 0);
  }
  void SetTextLimit(int index, int characters) override { JsSetTextLimit(index, characters); }
  int StartTimer(int ms) override { return JsStartTimer(ms); }
  void StopTimer(int handle) override { JsStopTimer(handle); }
  // The paint runs after the event being handled.
  void RequestPaint(const RECT& /*rect*/) override {}
  void Present(std::span<const RECT> rects) override;

  void ShowModal(int focus) override {
    JsShowWindow(focus);
    PaintPending();
    // The browser's event loop is the modal loop: this throws to the page, leaving the stack as
    // it is, so that the dialog and everything that called DoModal live on while the page runs.
    // Nothing returns here.
    emscripten_exit_with_live_runtime();
  }
  // The page cannot close itself: the controls take no more input, and the page is told.
  void EndModal(int result) override { JsEndWindow(result); }
  void SetFocus(int index) override { JsSetFocus(index); }

  std::string Text(int index) const override {
    const int length = JsTextLength(index);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    JsTakeText(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
  }
  void SetText(int index, const char* text) override { JsSetText(index, text); }
  bool Checked(int index) const override { return JsIsChecked(index) != 0; }
  void SetChecked(int index, bool checked) override { JsSetChecked(index, checked ? 1 : 0); }
  void SetAccessibleText(int index, const char* name, const char* description) override {
    JsSetAccessibleText(index, name, description);
  }
  void SetPaintedArea(const RECT& r, const char* name, const char* description) override {
    JsSetPaintedArea(r.left, r.top, r.right - r.left, r.bottom - r.top, name, description);
  }

 private:
  // Blocks of the client area that changed in the paint being shown, one flag per block.
  static constexpr std::int32_t kBlockWidth = 64;
  static constexpr std::int32_t kBlockHeight = 32;

  static inline WebWindow* current_ = nullptr;
  DialogWindow& window_;
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint32_t> rgba_;  // the canvas's copy of the back buffer, RGBA bytes
  std::int32_t blockColumns_;
  std::vector<std::uint8_t> changedBlocks_;

  void ConvertToCanvas(const RECT& r);
  // One canvas update per run of changed blocks in a row of blocks.
  void PutChangedBlocks();
};

void WebWindow::ConvertToCanvas(const RECT& r) {
  const std::uint32_t* const source = std::as_const(window_.backBuffer()).data();
  const auto width = static_cast<std::size_t>(width_);
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (std::int32_t x = r.left; x < r.right; ++x) {
      rgba_[row + static_cast<std::size_t>(x)] =
          CanvasPixel(source[row + static_cast<std::size_t>(x)]);
    }
  }
}

void WebWindow::Present(std::span<const RECT> rects) {
  for (const RECT& r : rects) {
    for (std::int32_t by = r.top / kBlockHeight; by <= (r.bottom - 1) / kBlockHeight; ++by) {
      for (std::int32_t bx = r.left / kBlockWidth; bx <= (r.right - 1) / kBlockWidth; ++bx) {
        changedBlocks_[static_cast<std::size_t>(by * blockColumns_ + bx)] = 1;
      }
    }
  }
  for (const RECT& r : rects) {
    ConvertToCanvas(r);
  }
  PutChangedBlocks();
}

void WebWindow::PutChangedBlocks() {
  // The browser's cost grows with the area it is handed, and one box around every change
  // would cover most of the drawing each frame.
  const std::int32_t blockRows = (height_ + kBlockHeight - 1) / kBlockHeight;
  for (std::int32_t by = 0; by < blockRows; ++by) {
    std::uint8_t* const row = changedBlocks_.data() + by * blockColumns_;
    for (std::int32_t bx = 0; bx < blockColumns_;) {
      if (row[bx] == 0) {
        ++bx;
        continue;
      }
      const std::int32_t first = bx;
      while (bx < blockColumns_ && row[bx] != 0) {
        row[bx++] = 0;
      }
      JsPutPixels(rgba_.data(), width_, height_, first * kBlockWidth, by * kBlockHeight,
                  std::min(bx * kBlockWidth, width_), std::min((by + 1) * kBlockHeight, height_));
    }
  }
}

// Runs the paint the current window waits for, if any.
void PaintPendingWebWindow() {
  if (WebWindow* window = WebWindow::current()) {
    window->PaintPending();
  }
}

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend(DialogWindow& window, const char* caption) {
  return std::make_unique<WebWindow>(window, caption);
}

// The page's script calls these for the current window's events; each is followed by the paint
// it asked for.
extern "C" {

EMSCRIPTEN_KEEPALIVE void FeederWebCommand(int index) {
  if (WebWindow* window = WebWindow::current()) {
    window->window().OnClick(index);
    PaintPendingWebWindow();
  }
}

// key: 1 Tab, 2 Enter, 3 Escape, 4 F1; modifiers: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta. Returns 1
// when the dialog has handled the key.
EMSCRIPTEN_KEEPALIVE int FeederWebKey(int key, int modifiers, int repeat, int focus) {
  static constexpr DialogKey kKeys[] = {DialogKey::Tab, DialogKey::Enter, DialogKey::Escape,
                                        DialogKey::F1};
  WebWindow* window = WebWindow::current();
  if (window == nullptr || key < 1 || key > 4) {
    return 0;
  }
  const KeyPress press{kKeys[key - 1],
                       (modifiers & 1) != 0,
                       (modifiers & 2) != 0,
                       (modifiers & 4) != 0,
                       (modifiers & 8) != 0,
                       repeat != 0,
                       focus};
  const bool handled = window->window().OnKey(press);
  PaintPendingWebWindow();
  return handled ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void FeederWebTimer(int handle) {
  if (WebWindow* window = WebWindow::current()) {
    window->window().OnNativeTimer(handle);
    PaintPendingWebWindow();
  }
}

}  // extern "C"
