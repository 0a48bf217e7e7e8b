/*
 * Runs a dialog on a web page: script functions build and change DOM elements, and the C++ side
 * keeps the control list, timers, pending regions and back buffer. The two sides meet through
 * Module.feederWindow, where a control's index in controls matches ControlEntry::index. Page
 * events enter through the exported functions at the end, become window messages to the owner, and
 * are followed by a paint of whatever was invalidated. A paint draws into the bitmap, converts
 * changed pixels into rgba_ and puts changed blocks on the canvas. The window must be created
 * before its controls, and script calls act on the window created last.
 */
#include "platform/window/web/dialog_window.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/window/web/web_host.h"
#include "platform/window/wnd.h"

// The page side: one element per window, absolutely placed children for the canvas and the
// controls. The elements' events come back through the exported functions at the end.
// clang-format off
EM_JS(void, JsCreateWindow, (const char* caption, int width, int height), {
  var root = document.createElement("div");
  root.className = "feeder-window";
  root.setAttribute("role", "dialog");
  root.setAttribute("aria-label", UTF8ToString(caption));
  root.style.cssText = "position:relative;overflow:hidden;visibility:hidden;width:" + width +
                       "px;height:" + height + "px";
  var canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  canvas.style.cssText = "position:absolute;left:0;top:0;image-rendering:pixelated;width:" +
                         width + "px;height:" + height + "px";
  root.appendChild(canvas);
  var host = document.getElementById("feeder") || document.body;
  host.appendChild(root);
  document.title = UTF8ToString(caption);
  var state = {root: root, canvas: canvas, context: canvas.getContext("2d", {alpha: false, desynchronized: true}), image: null,
               controls: [], timers: {}, area: null, paints: 0};
  Module.feederWindow = state;
  root.addEventListener("keydown", function(event) {
    // Tab and Shift+Tab go round the dialog's tab stops, as in a dialog window.
    if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey) {
      // The list is rebuilt on each Tab, so a control that was disabled meanwhile drops out.
      // Controls without a focusable element, such as static text, are left out too.
      var stops = state.controls.filter(function(c) {
        return c.focusable && c.focusable.tabIndex >= 0 && !c.focusable.disabled;
      }).map(function(c) { return c.focusable; });
      var at = stops.indexOf(event.target);
      // Only the two ends need help; between them the browser's own Tab order does the work. With
      // three stops, Tab at 2 goes to 0 and Shift+Tab at 0 goes to 2. A target that is not a stop
      // gives -1 and is left to the browser.
      if (stops.length > 0 && at === (event.shiftKey ? 0 : stops.length - 1)) {
        stops[event.shiftKey ? stops.length - 1 : 0].focus();
        event.preventDefault();
      }
      // Tab is settled on the page and is not reported to the C++ side.
      return;
    }
    // These numbers must stay equal to KeyCode in the header; 0 means the key is left to the
    // focused control.
    var key = event.key === "Escape" ? 1 : event.key === "Enter" ? 2 : event.key === "F1" ? 3 : 0;
    if (key === 0) return;
    var target = event.target;
    // Checkboxes and edit fields are INPUT elements, so Enter on them reports 0 and counts as the
    // dialog's OK.
    var pushButton = target && target.tagName === "BUTTON" ? Number(target.dataset.id) : 0;
    var modifiers = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    // The listener runs in the capture phase, before the focused control sees the key. Without
    // preventDefault, Enter on a button would also raise the browser's click and send the command
    // a second time.
    if (Module._FeederWebKey(key, pushButton, modifiers ? 1 : 0)) {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);
});

// The kind numbers come from casting ControlKind, so the branches and the class name list below
// must follow that order. Exactly one entry is pushed per call, which keeps the C++ index valid.
EM_JS(void, JsCreateControl,
      (int kind, int id, const char* caption, int x, int y, int w, int h, int tabStop,
       int border), {
  var state = Module.feederWindow;
  var text = UTF8ToString(caption);
  var element, focusable;
  if (kind === 0) {
    element = focusable = document.createElement("button");
    element.type = "button";
    element.textContent = text;
  } else if (kind === 1) {
    // The label wraps the input, so a click on the caption toggles the box as well.
    element = document.createElement("label");
    focusable = document.createElement("input");
    focusable.type = "checkbox";
    var span = document.createElement("span");
    span.textContent = text;
    element.appendChild(focusable);
    element.appendChild(span);
  } else if (kind === 2) {
    element = focusable = document.createElement("input");
    element.type = "text";
    element.value = text;
    element.spellcheck = false;
    element.autocomplete = "off";
    if (!border) element.style.border = "none";
  } else {
    element = document.createElement("div");
    element.textContent = text;
    focusable = null;
  }
  element.className = "feeder-control feeder-" + ["button", "checkbox", "edit", "text"][kind];
  element.style.left = x + "px";
  element.style.top = y + "px";
  element.style.width = w + "px";
  element.style.height = h + "px";
  if (focusable) {
    focusable.dataset.id = String(id);
    focusable.tabIndex = tabStop ? 0 : -1;
    if (kind !== 2) {
      // Listening on the input rather than on the surrounding label gives one command per click,
      // since a click on the caption is passed on to the input as a click of its own. Edit fields
      // send no command.
      focusable.addEventListener("click", function() { Module._FeederWebCommand(id); });
    }
  }
  state.controls.push({element: element, focusable: focusable, kind: kind,
                       label: kind === 1 ? element.lastChild : element});
  state.root.appendChild(element);
});

// The root is made visible first because a hidden element cannot take the focus. A focusIndex of
// -1 leaves the focus alone; any other must name a control with a focusable element.
EM_JS(void, JsShowWindow, (int focusIndex), {
  var state = Module.feederWindow;
  state.root.style.visibility = "visible";
  if (focusIndex >= 0) state.controls[focusIndex].focusable.focus();
});

// Intervals are cleared and inputs disabled before the page's callback runs, so the callback finds
// a dialog that is already inactive. The elements stay in the page with their last picture.
EM_JS(void, JsEndWindow, (int result), {
  var state = Module.feederWindow;
  for (var id in state.timers) clearInterval(state.timers[id]);
  state.timers = {};
  state.controls.forEach(function(control) {
    if (control.focusable) control.focusable.disabled = true;
  });
  if (document.activeElement) document.activeElement.blur();
  if (typeof Module.onDialogEnded === "function") Module.onDialogEnded(result);
});

EM_JS(int, JsIsChecked, (int index), {
  return Module.feederWindow.controls[index].focusable.checked ? 1 : 0;
});

EM_JS(void, JsSetChecked, (int index, int checked), {
  Module.feederWindow.controls[index].focusable.checked = checked !== 0;
});

// An edit field keeps its text in value. For a checkbox, label is the span, so replacing its text
// does not remove the input beside it.
EM_JS(void, JsSetText, (int index, const char* text), {
  var control = Module.feederWindow.controls[index];
  if (control.kind === 2) control.element.value = UTF8ToString(text);
  else control.label.textContent = UTF8ToString(text);
});

// First half of reading a text: it parks the string in Module.feederText, so that JsTakeText
// copies exactly the text measured here. The length is in UTF-8 bytes without the terminating
// zero.
EM_JS(int, JsTextLength, (int index), {
  var control = Module.feederWindow.controls[index];
  Module.feederText = control.kind === 2 ? control.element.value : control.label.textContent;
  return lengthBytesUTF8(Module.feederText);
});

EM_JS(void, JsTakeText, (char* buffer, int size), {
  stringToUTF8(Module.feederText, buffer, size);
  Module.feederText = "";
});

// The name goes on the focusable element where there is one, which for a checkbox is the input and
// not its label. A null description leaves an earlier one in place.
EM_JS(void, JsSetAccessibleText, (int index, const char* name, const char* description), {
  var element = Module.feederWindow.controls[index].focusable ||
                Module.feederWindow.controls[index].element;
  element.setAttribute("aria-label", UTF8ToString(name));
  if (description) element.setAttribute("aria-description", UTF8ToString(description));
});

EM_JS(void, JsSetPaintedArea,
      (int x, int y, int w, int h, const char* name, const char* description), {
  var state = Module.feederWindow;
  if (!state.area) {
    state.area = document.createElement("div");
    state.area.className = "feeder-painted-area";
    state.area.setAttribute("role", "img");
    state.area.style.cssText = "position:absolute;pointer-events:none";
    // Placed right after the canvas, the area comes before the controls in the page and so lies
    // beneath them. Later calls move and rename this same element.
    state.root.insertBefore(state.area, state.canvas.nextSibling);
  }
  var area = state.area;
  area.style.left = x + "px";
  area.style.top = y + "px";
  area.style.width = w + "px";
  area.style.height = h + "px";
  area.setAttribute("aria-label", UTF8ToString(name));
  area.setAttribute("aria-description", UTF8ToString(description));
});

// Starting an id that is already running replaces its interval; otherwise both would go on firing.
EM_JS(void, JsStartTimer, (int id, int ms), {
  var state = Module.feederWindow;
  if (state.timers[id] !== undefined) clearInterval(state.timers[id]);
  state.timers[id] = setInterval(function() { Module._FeederWebTimer(id); }, ms);
});

EM_JS(void, JsStopTimer, (int id), {
  var state = Module.feederWindow;
  if (state.timers[id] !== undefined) clearInterval(state.timers[id]);
  delete state.timers[id];
});

// The box arrives as edges, but putImageData wants a width and height, hence the subtractions. The
// same coordinates serve source and canvas, as the image is always put at 0, 0.
EM_JS(void, JsPutPixels, (const void* pixels, int width, int height, int left, int top, int right,
                          int bottom), {
  var state = Module.feederWindow;
  if (state.image === null || state.image.data.buffer !== HEAPU8.buffer) {
    // The image is a view of the program's memory, not a copy, so later conversions show through
    // it. When that memory grows, HEAPU8 gets a new buffer and the old view is dead, so the view
    // is made again.
    state.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                width, height);
  }
  state.context.putImageData(state.image, 0, 0, left, top, right - left, bottom - top);
});

EM_JS(void, JsPainted, (int paints), { Module.feederWindow.paints = paints; });
// clang-format on

namespace {

// Set by the constructor and cleared by the destructor of the same window, so destroying an older
// window does not cut off a newer one. An older window does not become current again.
DialogWindow* g_current = nullptr;

// Bitmap pixels (0xFFRRGGBB in a little-endian word) as canvas pixels (bytes R, G, B, A).
constexpr std::uint32_t CanvasPixel(std::uint32_t p) {
  // Alpha and green keep their places while red and blue swap. For example, 0xFF112233 becomes
  // 0xFF332211, which lies in memory as 11 22 33 FF.
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// Adds rect to a region kept as a list, unless a rectangle there holds it already.
void AddRect(std::vector<RECT>& region, const RECT& rect) {
  for (const RECT& r : region) {
    if (r.left <= rect.left && r.top <= rect.top && r.right >= rect.right &&
        r.bottom >= rect.bottom) {
      return;
    }
  }
  // Rectangles that overlap, or that the new one covers, stay in the list. With 0,0,10,10 held,
  // 2,2,5,5 is dropped; in the opposite order both are kept.
  region.push_back(rect);
}

}  // namespace

DialogWindow* DialogWindow::Current() {
  return g_current;
}

DialogWindow* DialogWindow::Of(CWnd& wnd) {
  return wnd.window_.get();
}

void PaintPendingRegion(CWnd& window) {
  if (DialogWindow* dialog = DialogWindow::Of(window)) {
    dialog->PaintPending();
  }
}

namespace {
WebHostHooks g_hooks;
}  // namespace

// The whole set is replaced, so a hook left null in the argument is switched off.
void SetWebHostHooks(const WebHostHooks& hooks) {
  g_hooks = hooks;
}

const WebHostHooks& GetWebHostHooks() {
  return g_hooks;
}

// The initialisers rely on the header's member order: bitmap_ comes before everything sized from
// it, and blockColumns_ before changedBlocks_. Block counts round up to cover a partial last
// block: a width of 500 gives (500 + 63) / 64 = 8 columns.
DialogWindow::DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate)
    : owner_(owner),
      bitmap_(DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy),
              kDialogBackground),
      device_(bitmap_),
      rgba_(static_cast<std::size_t>(bitmap_.width()) * static_cast<std::size_t>(bitmap_.height())),
      blockColumns_((bitmap_.width() + kBlockWidth - 1) / kBlockWidth),
      changedBlocks_(
          static_cast<std::size_t>(blockColumns_) *
          static_cast<std::size_t>((bitmap_.height() + kBlockHeight - 1) / kBlockHeight)) {
  // The four lists trade storage by swapping in PaintPending, so all four get room; up to 16
  // rectangles need no allocation during a paint.
  pending_.reserve(16);
  pendingErase_.reserve(16);
  painting_.reserve(16);
  erasing_.reserve(16);
  JsCreateWindow(dialogTemplate.caption, bitmap_.width(), bitmap_.height());
  int index = 0;
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    const RECT r = ItemRectInPixels(item);
    JsCreateControl(static_cast<int>(item.kind), item.id, item.caption, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, (item.style & WS_TABSTOP) != 0 ? 1 : 0,
                    (item.style & WS_BORDER) != 0 ? 1 : 0);
    // The index counts calls to JsCreateControl, so a control must not be skipped on one side
    // only.
    controls_.push_back(ControlEntry{item.id, item.kind, index++, (item.style & WS_TABSTOP) != 0});
  }
  g_current = this;
}

DialogWindow::~DialogWindow() {
  if (g_current == this) {
    g_current = nullptr;
  }
}

void DialogWindow::Invalidate(const RECT& rect, bool erase) {
  // A rectangle to erase goes into both lists, so what is erased is also painted. A later call
  // without erase does not withdraw an earlier request to erase.
  AddRect(pending_, rect);
  if (erase) {
    AddRect(pendingErase_, rect);
  }
}

// Runs at most one paint. What the handler invalidates waits in pending_ for the next call, so a
// handler that invalidates its own window cannot loop here.
void DialogWindow::PaintPending() {
  if (pending_.empty() || ended_) {
    return;
  }
  // Invalidations made while the paint runs belong to the next one.
  painting_.swap(pending_);
  erasing_.swap(pendingErase_);
  // After the swaps these lists hold the previous paint's rectangles, which must go before new
  // ones are added.
  pending_.clear();
  pendingErase_.clear();

  clip_.Clear();
  for (const RECT& r : erasing_) {
    clip_.Add(r);
  }
  // The background is erased under the narrower clip first; the clip is then rebuilt from the full
  // region, so that the handler can draw on parts that keep their old pixels.
  device_.SetClip(clip_);
  device_.EraseClip(kDialogBackground);
  clip_.Clear();
  for (const RECT& r : painting_) {
    clip_.Add(r);
  }
  device_.SetClip(clip_);
  ++paints_;
  if (const WebHostHooks& hooks = GetWebHostHooks(); hooks.beforePaint != nullptr) {
    hooks.beforePaint(owner_, paints_);
  }
  // Whatever the handler does, the region counts as painted afterwards.
  paintContextOpened_ = false;
  owner_.SendMessage(WM_PAINT);
  device_.Settle();
  paintContextOpened_ = false;
  Present(painting_);
}

void DialogWindow::Present(const std::vector<RECT>& rects) {
  const std::uint32_t* const source = std::as_const(bitmap_).data();
  const auto width = static_cast<std::size_t>(bitmap_.width());
  // Converts one rectangle into rgba_ and flags the blocks it touches.
  const auto copy = [&](const RECT& r) {
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width;
      for (std::int32_t x = r.left; x < r.right; ++x) {
        rgba_[row + static_cast<std::size_t>(x)] =
            CanvasPixel(source[row + static_cast<std::size_t>(x)]);
      }
    }
    // Right and bottom are exclusive, hence the - 1: columns 60 to 64 touch only block 0 (63 /
    // 64), while a right edge of 65 adds block 1.
    for (std::int32_t by = r.top / kBlockHeight; by <= (r.bottom - 1) / kBlockHeight; ++by) {
      for (std::int32_t bx = r.left / kBlockWidth; bx <= (r.right - 1) / kBlockWidth; ++bx) {
        changedBlocks_[static_cast<std::size_t>(by * blockColumns_ + bx)] = 1;
      }
    }
  };
  for (const RECT& r : rects) {
    bitmap_.TakeUnsent(r, !presented_, copy);
  }
  // Set only after the loop, so every rectangle of the first presentation is passed with the flag
  // for a first showing.
  presented_ = true;
  // One canvas update per run of changed blocks in a row of blocks: the browser's cost grows
  // with the area it is handed, and one box around every change would cover most of the
  // drawing each frame.
  const std::int32_t blockRows = (bitmap_.height() + kBlockHeight - 1) / kBlockHeight;
  for (std::int32_t by = 0; by < blockRows; ++by) {
    std::uint8_t* const row = changedBlocks_.data() + by * blockColumns_;
    for (std::int32_t bx = 0; bx < blockColumns_;) {
      if (row[bx] == 0) {
        ++bx;
        continue;
      }
      const std::int32_t first = bx;
      // Flags are cleared as the run is read, leaving none set for the next paint.
      while (bx < blockColumns_ && row[bx] != 0) {
        row[bx++] = 0;
      }
      // The last block may reach past the bitmap, so the edges are cut. At width 500, a run of
      // blocks 6 and 7 spans 384 to min(512, 500) = 500.
      JsPutPixels(rgba_.data(), bitmap_.width(), bitmap_.height(), first * kBlockWidth,
                  by * kBlockHeight, std::min(bx * kBlockWidth, bitmap_.width()),
                  std::min((by + 1) * kBlockHeight, bitmap_.height()));
    }
  }
  JsPainted(static_cast<int>(paints_));
}

// This only queues the paint; the pixels appear when PaintPending next runs.
void DialogWindow::Show(bool focusFirstTabStop) {
  // The first paint of a window covers, and erases, its whole client area.
  Invalidate(RECT{0, 0, bitmap_.width(), bitmap_.height()}, true);
  int focus = -1;
  if (focusFirstTabStop) {
    for (const ControlEntry& control : controls_) {
      if (control.tabStop) {
        focus = control.index;
        break;
      }
    }
  }
  JsShowWindow(focus);
}

void DialogWindow::End(int result) {
  if (ended_) {
    return;
  }
  // Set before the page is told, so anything that calls back in from there finds the dialog ended.
  // A second End is ignored and the first result stands.
  ended_ = true;
  timers_.clear();
  JsEndWindow(result);
}

UINT_PTR DialogWindow::StartTimer(UINT_PTR id, UINT elapseMs) {
  if (ended_) {
    return 0;
  }
  // setInterval takes a 32-bit count of milliseconds; longer periods wait as long as it can.
  const int ms = static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFFu));
  JsStartTimer(static_cast<int>(id), ms);
  // Restarting an id must not list it twice, because StopTimer erases a single entry.
  if (std::find(timers_.begin(), timers_.end(), id) == timers_.end()) {
    timers_.push_back(id);
  }
  return id;
}

bool DialogWindow::StopTimer(UINT_PTR id) {
  const auto it = std::find(timers_.begin(), timers_.end(), id);
  if (it == timers_.end()) {
    return false;
  }
  timers_.erase(it);
  JsStopTimer(static_cast<int>(id));
  return true;
}

// With duplicate ids the first in template order wins. The pointer stays valid because controls_
// grows only in the constructor.
const DialogWindow::ControlEntry* DialogWindow::Find(int id) const {
  for (const ControlEntry& control : controls_) {
    if (control.id == id) {
      return &control;
    }
  }
  return nullptr;
}

bool DialogWindow::ControlKindOf(int id, ControlKind& kind) const {
  const ControlEntry* control = Find(id);
  if (control == nullptr) {
    return false;
  }
  kind = control->kind;
  return true;
}

bool DialogWindow::IsChecked(int id) const {
  const ControlEntry* control = Find(id);
  // The kind is checked before the page is asked, so an unknown id or another kind of control
  // reads as unchecked.
  return control != nullptr && control->kind == ControlKind::AutoCheckBox &&
         JsIsChecked(control->index) != 0;
}

void DialogWindow::SetChecked(int id, bool checked) {
  if (const ControlEntry* control = Find(id);
      control != nullptr && control->kind == ControlKind::AutoCheckBox) {
    // Setting the property from script raises no click, so the owner gets no WM_COMMAND for it.
    JsSetChecked(control->index, checked ? 1 : 0);
  }
}

void DialogWindow::SetText(int id, const char* text) {
  if (const ControlEntry* control = Find(id)) {
    JsSetText(control->index, text != nullptr ? text : "");
  }
}

std::string DialogWindow::Text(int id) const {
  const ControlEntry* control = Find(id);
  if (control == nullptr) {
    return {};
  }
  const int length = JsTextLength(control->index);
  // The extra byte is for the terminating zero that stringToUTF8 writes, and resize drops it
  // again. A two-byte character gives length 2, a buffer of 3 and a string of 2.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  JsTakeText(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void DialogWindow::SetAccessibleText(int id, const char* name, const char* description) {
  if (const ControlEntry* control = Find(id)) {
    JsSetAccessibleText(control->index, name != nullptr ? name : "", description);
  }
}

void DialogWindow::SetPaintedArea(const RECT& rect, const char* name, const char* description) {
  JsSetPaintedArea(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   name != nullptr ? name : "", description != nullptr ? description : "");
}

void DialogWindow::OnCommand(int id) {
  if (!ended_) {
    owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED));
  }
}

// Returning true tells the page to suppress the browser's own handling, whatever the owner did
// with the message. Modifiers matter only for F1; Escape and Enter act with or without them.
bool DialogWindow::OnKey(int key, int pushButtonId, bool modifiers) {
  if (ended_) {
    return false;
  }
  switch (key) {
    case kKeyEscape:
      owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(IDCANCEL_COMMAND), BN_CLICKED));
      return true;
    case kKeyEnter:
      // Enter on a push button presses it; anywhere else it is the dialog's OK.
      owner_.SendMessage(
          WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pushButtonId != 0 ? pushButtonId : IDOK_COMMAND),
                                 BN_CLICKED));
      return true;
    case kKeyF1:
      if (modifiers) {
        return false;
      }
      owner_.SendMessage(WM_HELP);
      return true;
    default:
      return false;
  }
}

void DialogWindow::OnTimer(UINT_PTR id) {
  // A tick is passed on only while its id is listed, so a stopped timer delivers nothing.
  if (!ended_ && std::find(timers_.begin(), timers_.end(), id) != timers_.end()) {
    owner_.SendMessage(WM_TIMER, id);
  }
}

// The page's script calls these for the current window's events.
extern "C" {

EMSCRIPTEN_KEEPALIVE void FeederWebCommand(int id) {
  if (DialogWindow* window = DialogWindow::Current()) {
    window->OnCommand(id);
    // The handler may have destroyed the window, so the pointer is fetched again before painting.
    if ((window = DialogWindow::Current()) != nullptr) {
      window->PaintPending();
    }
  }
}

EMSCRIPTEN_KEEPALIVE int FeederWebKey(int key, int pushButtonId, int modifiers) {
  DialogWindow* window = DialogWindow::Current();
  if (window == nullptr) {
    return 0;
  }
  // The answer is saved before the window is looked up again, so the page still learns that the
  // key was used when handling it destroyed the window.
  const bool consumed = window->OnKey(key, pushButtonId, modifiers != 0);
  if ((window = DialogWindow::Current()) != nullptr) {
    window->PaintPending();
  }
  return consumed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void FeederWebTimer(int id) {
  if (DialogWindow* window = DialogWindow::Current()) {
    window->OnTimer(static_cast<UINT_PTR>(id));
    if ((window = DialogWindow::Current()) != nullptr) {
      window->PaintPending();
    }
  }
}

}  // extern "C"
