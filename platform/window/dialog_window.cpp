#include "platform/window/dialog_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/window/dialog_background.h"
#include "platform/window/string_table.h"

namespace {

// A template's caption in the program's language; empty for none.
const char* CaptionText(UINT caption) {
  // Caption 0 and an id without a string both give "", so callers never pass on a null pointer.
  const char* text = caption != 0 ? LoadStringResource(caption) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

DialogWindow::DialogWindow(MessageTarget& owner, const DialogTemplate& dialogTemplate)
    : owner_(owner),
      bitmap_(DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy),
              kDialogBackground),
      device_(bitmap_),
      backend_(CreateWindowBackend(*this, CaptionText(dialogTemplate.caption))) {
  regionRects_.reserve(16);
  present_.reserve(256);
  controls_.reserve(dialogTemplate.items.size());
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    // Static text is kept out of the tab order even if its template sets WS_TABSTOP.
    const bool tabStop = (item.style & WS_TABSTOP) != 0 && item.kind != ControlKind::StaticText;
    // The index given to the backend must equal the control's place in controls_, since backend
    // calls and events identify controls by it. Both follow template order.
    const int index = static_cast<int>(controls_.size());
    backend_->CreateControl(index, item, CaptionText(item.caption), ItemRectInPixels(item),
                            tabStop);
    if (item.kind == ControlKind::Edit) {
      backend_->SetTextLimit(index, kEditTextLimit);
    }
    controls_.push_back(Control{item.id, item.kind, tabStop});
  }
}

DialogWindow::~DialogWindow() = default;

// ---- controls

int DialogWindow::ControlIndex(int id) const {
  // With duplicate ids the first control in template order is found, and the others cannot be
  // reached by id.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].id == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int DialogWindow::ControlId(int index) const {
  return Valid(index) ? controls_[static_cast<std::size_t>(index)].id : 0;
}

bool DialogWindow::Checked(int id) const {
  const int index = ControlIndex(id);
  return index >= 0 &&
         controls_[static_cast<std::size_t>(index)].kind == ControlKind::AutoCheckBox &&
         backend_->Checked(index);
}

bool DialogWindow::SetChecked(int id, bool checked) {
  const int index = ControlIndex(id);
  if (index < 0 || controls_[static_cast<std::size_t>(index)].kind != ControlKind::AutoCheckBox) {
    return false;
  }
  backend_->SetChecked(index, checked);
  return true;
}

bool DialogWindow::SetText(int id, const char* text) {
  const int index = ControlIndex(id);
  if (index >= 0) {
    backend_->SetText(index, text != nullptr ? text : "");
  }
  return index >= 0;
}

bool DialogWindow::Text(int id, std::string& text) const {
  const int index = ControlIndex(id);
  // An unknown id empties the caller's string as well as returning false, so no old text is left
  // in it.
  text = index >= 0 ? backend_->Text(index) : std::string();
  return index >= 0;
}

bool DialogWindow::SetAccessibleText(int id, const char* name, const char* description) {
  const int index = ControlIndex(id);
  if (index >= 0) {
    backend_->SetAccessibleText(index, name != nullptr ? name : "", description);
  }
  return index >= 0;
}

void DialogWindow::SetPaintedArea(const RECT& rect, const char* name, const char* description) {
  backend_->SetPaintedArea(rect, name != nullptr ? name : "",
                           description != nullptr ? description : "");
}

// ---- timers

UINT_PTR DialogWindow::StartTimer(UINT_PTR id, UINT elapseMs) {
  if (ended_) {
    return 0;
  }
  // Starting an id that is already running replaces its timer. The old one is gone even if the
  // backend then fails to start the new one.
  StopTimer(id);
  // Native timers count milliseconds in an int; longer periods wait as long as they can.
  const int ms = static_cast<int>(std::min<UINT>(elapseMs, std::numeric_limits<int>::max()));
  const int handle = backend_->StartTimer(ms);
  if (handle == 0) {
    return 0;
  }
  timers_.push_back(Timer{id, handle});
  return id;
}

bool DialogWindow::StopTimer(UINT_PTR id) {
  const auto it =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (it == timers_.end()) {
    return false;
  }
  backend_->StopTimer(it->handle);
  timers_.erase(it);
  return true;
}

void DialogWindow::OnNativeTimer(int handle) {
  if (held_) {
    return;  // expires into nothing, as a busy program's timer would
  }
  for (const Timer& timer : timers_) {
    if (timer.handle == handle && !ended_) {
      owner_.SendMessage(WM_TIMER, timer.id);
      return;
    }
  }
}

// ---- paints

void DialogWindow::Invalidate(const RECT& rect, bool erase) {
  // Areas to erase are added to both regions, and Paint subtracts the same area from both, so
  // pendingErase_ stays within pending_.
  pending_.Add(rect);
  if (erase) {
    pendingErase_.Add(rect);
  }
  backend_->RequestPaint(rect);
}

void DialogWindow::Paint(std::span<const RECT> region, bool screenHolds) {
  if (ended_) {
    return;
  }
  if (beforePaint_) {
    beforePaint_();
  }
  painting_.Clear();
  for (const RECT& r : region) {
    painting_.Add(bitmap_.Within(r));
  }
  // What was asked for without erase keeps its pixels (usually nothing); the rest is erased,
  // also what the platform repaints by itself.
  kept_.Clear();
  if (pendingErase_.rects() != pending_.rects()) {
    kept_ = pending_;
    kept_.Subtract(pendingErase_);
  }
  erasing_ = painting_;
  erasing_.Subtract(kept_);
  const bool asked = pending_.Covers(painting_.rects());
  // Invalidations made while the paint runs belong to the next one.
  pending_.Subtract(painting_);
  pendingErase_.Subtract(painting_);

  clip_.Clear();
  for (const RECT& r : erasing_.rects()) {
    clip_.Add(r);
  }
  device_.SetClip(clip_);
  device_.EraseClip(kDialogBackground);
  clip_.Clear();
  for (const RECT& r : painting_.rects()) {
    clip_.Add(r);
  }
  device_.SetClip(clip_);
  // Whatever the handler does, the region counts as painted afterwards.
  paintContextOpened_ = false;
  owner_.SendMessage(WM_PAINT);
  device_.Settle();
  paintContextOpened_ = false;

  if (held_) {
    // The tiles stay unsent until PresentHeld; what the screen may have lost is sent whole then.
    if (!(screenHolds && asked)) {
      for (const RECT& r : painting_.rects()) {
        bitmap_.MarkUnsent(r);
      }
    }
    return;
  }
  present_.clear();
  for (const RECT& r : painting_.rects()) {
    bitmap_.TakeUnsent(r, !(screenHolds && asked),
                       [this](const RECT& part) { present_.push_back(part); });
  }
  backend_->Present(present_);
}

void DialogWindow::Hold(bool held) {
  if (held_ == held) {
    return;
  }
  held_ = held;
  if (!held) {
    PresentHeld();
  }
}

void DialogWindow::PresentHeld() {
  if (ended_) {
    return;
  }
  present_.clear();
  bitmap_.TakeUnsent(RECT{0, 0, bitmap_.width(), bitmap_.height()}, false,
                     [this](const RECT& part) { present_.push_back(part); });
  if (!present_.empty()) {
    backend_->Present(present_);
  }
}

void DialogWindow::PaintPending() {
  if (pending_.IsEmpty()) {
    return;
  }
  // Paint cuts pending_ down while it works, so it is given a copy of the rectangles.
  regionRects_ = pending_.rects();
  // The screen keeps what was presented: nothing else draws where the picture is.
  Paint(regionRects_, true);
}

// ---- running and ending

void DialogWindow::RunModal(bool focusFirstTabStop) {
  // The first paint covers, and erases, the whole client area.
  Invalidate(RECT{0, 0, bitmap_.width(), bitmap_.height()}, true);
  // Index -1 is no control, so the search starts at the first one; a result of -1 means that no
  // control is a tab stop.
  backend_->ShowModal(focusFirstTabStop ? NextTabStop(-1, false) : -1);
}

void DialogWindow::End(int result) {
  if (ended_) {
    return;
  }
  // Set before anything is stopped, so a nested call to End returns at once and the first result
  // stands.
  ended_ = true;
  for (const Timer& timer : timers_) {
    backend_->StopTimer(timer.handle);
  }
  timers_.clear();
  backend_->EndModal(result);
}

// ---- input

void DialogWindow::Command(int id) {
  // Clicks and keys both arrive here, so the owner sees the same BN_CLICKED command for either.
  owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED));
}

void DialogWindow::OnClick(int index) {
  if (!ended_ && !held_ && Valid(index)) {
    Command(controls_[static_cast<std::size_t>(index)].id);
  }
}

void DialogWindow::OnClose() {
  if (!ended_) {
    owner_.SendMessage(WM_CLOSE);
  }
}

int DialogWindow::NextTabStop(int index, bool backwards) const {
  const int count = static_cast<int>(controls_.size());
  // The last step comes back to the starting control, so a sole tab stop finds itself.
  for (int step = 1; step <= count; ++step) {
    int i = 0;
    if (!Valid(index)) {
      i = backwards ? count - step : step - 1;
    } else {
      // The remainder of a negative number is negative in C++, hence the added count. With 4
      // controls, one step back from index 0 gives (-1 % 4 + 4) % 4 = 3.
      i = ((index + (backwards ? -step : step)) % count + count) % count;
    }
    if (controls_[static_cast<std::size_t>(i)].tabStop) {
      return i;
    }
  }
  return -1;
}

bool DialogWindow::OnKey(const KeyPress& key) {
  if (ended_) {
    return false;
  }
  if (held_) {
    return true;  // swallowed: a held window takes no input
  }
  // Chords with Ctrl, Alt or the Meta key belong to the platform (and, for F1, so do those with
  // Shift).
  const bool chord = key.control || key.alt || key.meta;
  switch (key.key) {
    case DialogKey::Tab:
      if (chord) {
        return false;
      }
      if (const int next = NextTabStop(key.focus, key.shift); next >= 0) {
        backend_->SetFocus(next);
      }
      return true;
    case DialogKey::Enter: {
      // Enter presses the focused push button; anywhere else it is the dialog's OK.
      const bool onButton =
          Valid(key.focus) &&
          controls_[static_cast<std::size_t>(key.focus)].kind == ControlKind::PushButton;
      Command(onButton ? controls_[static_cast<std::size_t>(key.focus)].id : IDOK);
      return true;
    }
    case DialogKey::Escape:
      Command(IDCANCEL);
      return true;
    case DialogKey::F1:
      if (chord || key.shift) {
        return false;
      }
      // A held key asks once.
      if (!key.repeat) {
        owner_.SendMessage(WM_HELP);
      }
      return true;
  }
  return false;
}
