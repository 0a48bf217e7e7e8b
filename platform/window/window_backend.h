// What a platform does for the layer, and nothing more: for each window, the native window, its
// controls, timers and the screen; for the application, its name, help and messages. CWnd holds
// every rule; a back end (qt/, web/) carries them out and reports the user's actions to its
// CWnd. Controls are named by template index; texts come in the program's language.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/dialog_template.h"
#include "platform/window/edit_text.h"
#include "platform/window/types.h"

class CWnd;

// The keys a back end reports: those a dialog handles itself, and F2, which only accelerators
// bind. Space stays the focused control's own, reported as its click.
enum class DialogKey { Tab, Enter, Escape, F1, F2 };
// Those keys by their browser names (KeyboardEvent.key): the one list every back end maps
// through.
struct DialogKeyName {
  DialogKey key;
  const char* name;
};
inline constexpr DialogKeyName kDialogKeys[] = {{DialogKey::Tab, "Tab"},
                                                {DialogKey::Enter, "Enter"},
                                                {DialogKey::Escape, "Escape"},
                                                {DialogKey::F1, "F1"},
                                                {DialogKey::F2, "F2"}};
struct KeyPress {
  DialogKey key = DialogKey::Tab;
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool meta = false;
  bool repeat = false;  // sent again by the keyboard while the key is held
  int focus = -1;       // the control with the focus, -1 for none
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // The native control for template entry index at rect (client pixels), showing caption;
  // tabStop: the keyboard may focus it. An edit field refuses typing beyond kEditTextLimit.
  virtual void CreateControl(int index, const DialogItemTemplate& item, const char* caption,
                             const RECT& rect, bool tabStop) = 0;

  // A periodic native timer reporting to CWnd::OnNativeTimer; its handle, 0 when none started.
  virtual int StartTimer(int ms) = 0;
  virtual void StopTimer(int handle) = 0;

  // rect needs a paint (a back end that paints after each event has nothing to do).
  virtual void RequestPaint(const RECT& rect) = 0;
  // Copies these rectangles of the back buffer to the screen, from within CWnd::Paint.
  virtual void Present(std::span<const RECT> rects) = 0;

  // Shows the window, the focus on control focus (-1: none), beside beside's window when given
  // (to its right, tops level, as the screen allows), else centred. It takes the keyboard when
  // activate holds; else the active window keeps it.
  virtual void Show(int focus, WindowBackend* beside, bool activate) = 0;
  // Hides the window (a modeless dialog has ended); Show shows it again.
  virtual void Hide() = 0;
  // Brings the shown window to the front and gives it the keyboard.
  virtual void Raise() = 0;
  // Runs the platform's events until EndModalLoop (in the browser it never returns).
  virtual void RunModalLoop() = 0;
  virtual void EndModalLoop() = 0;
  // The window will take no more input (the dialog has ended).
  virtual void Disable() = 0;
  virtual void SetFocus(int index) = 0;

  virtual std::string Text(int index) const = 0;
  virtual void SetText(int index, const char* text) = 0;
  virtual bool Checked(int index) const = 0;
  virtual void SetChecked(int index, bool checked) = 0;
  // Names for assistive technology: a control's (description may be null), and the painted
  // picture's at rect.
  virtual void SetAccessibleText(int index, const char* name, const char* description) = 0;
  virtual void SetPaintedArea(const RECT& rect, const char* name, const char* description) = 0;
};

// The linked back end's hidden native window for window, of its client size, titled caption,
// with no controls yet; with WS_SYSMENU in style, a close button.
std::unique_ptr<WindowBackend> CreateWindowBackend(CWnd& window, const char* caption, DWORD style);

// ---- what the back end provides for the application object

// An application object's name when it is given none, and its help file (m_pszHelpFilePath).
std::string DefaultAppName();
std::string DefaultHelpFilePath();
bool HasIconResource(UINT resourceId);
// A warning with an OK button over the main window, detail (when not empty) below the text;
// returns when the user has closed it.
void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail);
