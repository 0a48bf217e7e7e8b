// The members of CWnd, CDialog and CPaintDC that reach the window: its controls, timers, paints,
// input and its run; wnd_messages.cpp has the message routing.
#include "platform/window/wnd.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/texts/string_table.h"
#include "platform/window/dialog_template.h"
#include "platform/window/edit_text.h"
#include "platform/window/winapp.h"

namespace {

// A template's caption in the program's language; empty for none.
const char* CaptionText(UINT caption) {
  const char* text = caption != 0 ? LoadStringResource(caption) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

// ---- CWnd: the window

CWnd::CWnd() : device_(bitmap_) {
  regionRects_.reserve(16);
  present_.reserve(256);
}

CWnd::~CWnd() {
  DestroyWindow();
}

void CWnd::CreateFromTemplate(const DialogTemplate& dialogTemplate) {
  DestroyWindow();
  ended_ = false;
  pressed_.reset();
  bitmap_.Resize(DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy),
                 kDialogBackground);
  backend_ = CreateWindowBackend(*this, CaptionText(dialogTemplate.caption), dialogTemplate.style);
  controls_.reserve(dialogTemplate.items.size());
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    const bool tabStop = (item.style & WS_TABSTOP) != 0 && item.kind != ControlKind::StaticText;
    backend_->CreateControl(static_cast<int>(controls_.size()), item, CaptionText(item.caption),
                            ItemRectInPixels(item), tabStop);
    controls_.push_back(Control{item.id, item.kind, tabStop});
  }
}

void CWnd::DestroyWindow() {
  if (backend_ == nullptr) {
    return;
  }
  End();
  backend_.reset();
  controls_.clear();
  pending_.Clear();
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
  }
}

void CWnd::Show(bool focusFirstTabStop, CWnd* beside, bool activate) {
  InvalidateRect(nullptr, TRUE);
  backend_->Show(focusFirstTabStop ? NextTabStop(-1, false) : -1,
                 beside != nullptr ? beside->backend_.get() : nullptr, activate);
}

void CWnd::End() {
  if (ended_) {
    return;
  }
  ended_ = true;
  if (backend_ == nullptr) {
    return;
  }
  for (const Timer& timer : timers_) {
    backend_->StopTimer(timer.handle);
  }
  timers_.clear();
  backend_->Disable();
  backend_->EndModalLoop();
}

// ---- controls

int CWnd::ControlIndex(int id) const {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [id](const Control& c) { return c.id == id; });
  return it != controls_.end() ? static_cast<int>(it - controls_.begin()) : -1;
}

int CWnd::ControlId(int index) const {
  return Valid(index) ? controls_[static_cast<std::size_t>(index)].id : 0;
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  const int index = ControlIndex(id);
  return Is(index, ControlKind::AutoCheckBox) && backend_->Checked(index) ? BST_CHECKED
                                                                          : BST_UNCHECKED;
}

BOOL CWnd::CheckDlgButton(int id, UINT check) {
  const int index = ControlIndex(id);
  if (!Is(index, ControlKind::AutoCheckBox)) {
    return FALSE;
  }
  backend_->SetChecked(index, check == BST_CHECKED);
  return TRUE;
}

BOOL CWnd::SetDlgItemText(int id, const char* text) {
  const int index = ControlIndex(id);
  if (index < 0) {
    return FALSE;
  }
  const std::string_view value = text != nullptr ? text : "";
  backend_->SetText(
      index, std::string(Is(index, ControlKind::Edit) ? CutToEditLimit(value) : value).c_str());
  return TRUE;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  const int index = ControlIndex(id);
  std::string value = index >= 0 ? backend_->Text(index) : std::string();
  // A field holds no more than its limit, even when something outside put more into it.
  if (Is(index, ControlKind::Edit)) {
    value.resize(CutToEditLimit(value).size());
  }
  text = CString(std::move(value));
  return text.GetLength();
}

BOOL CWnd::SetDlgItemAccessibleText(int id, const char* name, const char* description) {
  const int index = ControlIndex(id);
  if (index < 0) {
    return FALSE;
  }
  backend_->SetAccessibleText(index, name != nullptr ? name : "", description);
  return TRUE;
}

BOOL CWnd::SetPaintedAreaAccessibleText(const RECT& rect, const char* name,
                                        const char* description) {
  const RECT clipped = bitmap_.Within(rect);
  if (backend_ == nullptr || IsRectEmpty(clipped)) {
    return FALSE;
  }
  backend_->SetPaintedArea(clipped, name != nullptr ? name : "",
                           description != nullptr ? description : "");
  return TRUE;
}

// ---- timers

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void (* /*callback*/)()) {
  if (backend_ == nullptr || ended_) {
    return 0;
  }
  const auto same =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (same != timers_.end()) {
    backend_->StopTimer(same->handle);
    timers_.erase(same);
  }
  // Native timers count milliseconds in an int; longer periods wait as long as they can.
  const int ms = static_cast<int>(std::min<UINT>(elapseMs, std::numeric_limits<int>::max()));
  const int handle = backend_->StartTimer(ms);
  if (handle == 0) {
    return 0;
  }
  timers_.push_back(Timer{id, handle});
  return id;
}

void CWnd::OnNativeTimer(int handle) {
  for (const Timer& timer : timers_) {
    if (timer.handle == handle && !ended_ && !held_) {
      SendMessage(WM_TIMER, timer.id);
      return;
    }
  }
}

// ---- paints

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL /*erase*/) {
  if (backend_ == nullptr) {
    return FALSE;
  }
  // Any rectangle, however odd, is just cut to the client area.
  const RECT clipped = bitmap_.Within(rect != nullptr ? *rect : bitmap_.Bounds());
  if (!IsRectEmpty(clipped)) {
    pending_.Add(clipped);
    backend_->RequestPaint(clipped);
  }
  return TRUE;
}

const Bitmap* CWnd::GetBackBuffer() const {
  if (backend_ == nullptr) {
    return nullptr;
  }
  // A paint in progress may have work the device put off; a reader sees it done.
  device_.Settle();
  return &bitmap_;
}

RasterDevice* CWnd::GetRasterDevice() {
  return backend_ != nullptr ? &device_ : nullptr;
}

void CWnd::Paint(std::span<const RECT> region, bool screenHolds) {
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
  const bool asked = pending_.Covers(painting_);
  // Invalidations made while the paint runs belong to the next one.
  pending_.Subtract(painting_);

  device_.SetClip(painting_);
  device_.EraseClip(kDialogBackground);
  SendMessage(WM_PAINT);
  device_.Settle();  // the erase, where the handler drew nothing

  const bool whole = !(screenHolds && asked);
  present_.clear();
  for (const RECT& r : painting_.rects()) {
    if (!held_) {
      bitmap_.TakeUnsent(r, whole, [this](const RECT& part) { present_.push_back(part); });
    } else if (whole) {
      bitmap_.MarkUnsent(r);  // sent whole at PresentHeld
    }
  }
  if (!held_) {
    backend_->Present(present_);
  }
}

void CWnd::Hold(bool held) {
  if (held_ == held) {
    return;
  }
  held_ = held;
  if (!held) {
    PresentHeld();
  }
}

void CWnd::PresentHeld() {
  if (backend_ == nullptr || ended_) {
    return;
  }
  present_.clear();
  bitmap_.TakeUnsent(bitmap_.Bounds(), false,
                     [this](const RECT& part) { present_.push_back(part); });
  if (!present_.empty()) {
    backend_->Present(present_);
  }
}

void CWnd::PaintPending() {
  if (pending_.IsEmpty()) {
    return;
  }
  regionRects_ = pending_.rects();
  // The screen keeps what was presented: nothing else draws where the picture is.
  Paint(regionRects_, true);
}

// ---- input

void CWnd::Command(int id) {
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED));
}

void CWnd::OnClick(int index) {
  if (!ended_ && !held_ && Valid(index)) {
    Command(ControlId(index));
  }
}

void CWnd::OnClose() {
  if (!ended_ && !held_) {
    SendMessage(WM_CLOSE);
  }
}

int CWnd::NextTabStop(int index, bool backwards) const {
  const int count = static_cast<int>(controls_.size());
  // Without a focused control, the first stop is the first (or, backwards, the last) one.
  const int from = Valid(index) ? index : backwards ? count : -1;
  for (int step = 1; step <= count; ++step) {
    const int i = ((from + (backwards ? -step : step)) % count + count) % count;
    if (controls_[static_cast<std::size_t>(i)].tabStop) {
      return i;
    }
  }
  return -1;
}

bool CWnd::OnKey(const KeyPress& key) {
  if (ended_) {
    return false;
  }
  if (held_) {
    return true;  // swallowed
  }
  // A key's repeats belong to the window that had its press: one that comes forward while the key
  // is held (the other closed on the press) takes none of them.
  if (key.repeat && pressed_ != key.key) {
    return true;
  }
  pressed_ = key.key;
  // Chords with Ctrl, Alt or the Meta key belong to the platform.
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
    case DialogKey::Enter:
      // Enter presses the focused push button; anywhere else it is the dialog's OK.
      Command(Is(key.focus, ControlKind::PushButton) ? ControlId(key.focus) : IDOK);
      return true;
    case DialogKey::Escape:
      Command(IDCANCEL);
      return true;
    case DialogKey::F1:
    case DialogKey::F2:
      break;
  }
  // F1 and the accelerators take their key alone; a held key acts once.
  if (chord || key.shift) {
    return false;
  }
  if (key.key == DialogKey::F1) {
    if (!key.repeat) {
      SendMessage(WM_HELP);
    }
    return true;
  }
  for (const Accelerator& accelerator : accelerators_) {
    if (accelerator.key == key.key) {
      if (!key.repeat) {
        Command(accelerator.command);
      }
      return true;
    }
  }
  return false;
}

// ---- CDialog

INT_PTR CDialog::DoModal() {
  if (Open(nullptr, false, true) == FALSE) {
    return -1;
  }
  // In the browser the page's event loop is the modal loop, and this call does not return.
  if (!ended()) {
    loopRunning_ = true;
    GetBackend()->RunModalLoop();
    loopRunning_ = false;
  }
  DestroyWindow();
  return result_;
}

BOOL CDialog::Create(CWnd* parent, BOOL activate) {
  return Open(parent, true, activate != FALSE);
}

BOOL CDialog::Open(CWnd* parent, bool modeless, bool activate) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(static_cast<int>(templateId_));
  if (dialogTemplate == nullptr) {
    return FALSE;
  }
  modeless_ = modeless;
  CreateFromTemplate(*dialogTemplate);
  result_ = 0;
  const bool focusFirstTabStop = SendMessage(WM_INITDIALOG) != FALSE;
  if (!ended()) {
    Show(focusFirstTabStop, parent, activate);
  }
  return TRUE;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  const bool shown = !ended();
  End();
  if (modeless_ && shown && GetBackend() != nullptr) {
    GetBackend()->Hide();
  }
}

void CDialog::BringToFront() {
  if (GetBackend() != nullptr && !ended()) {
    GetBackend()->Raise();
  }
}

// ---- CPaintDC

CPaintDC::CPaintDC(CWnd* wnd) : wnd_(wnd != nullptr && wnd->backend_ != nullptr ? wnd : nullptr) {}

CPaintDC::~CPaintDC() {
  EndPaint();
}

CDC* CPaintDC::BeginPaint() {
  if (wnd_ == nullptr || open_) {
    return nullptr;
  }
  CDC* dc = wnd_->device_.BeginPaint();
  open_ = dc != nullptr;
  return dc;
}

void CPaintDC::EndPaint() {
  if (open_) {
    wnd_->device_.EndPaint();
    open_ = false;
  }
}
