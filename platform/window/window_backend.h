// What a platform does for the layer, and nothing more: for each window, the native window and
// its controls, timers and the screen; for the application, its name, help and messages. CWnd
// holds every rule; a back end (qt/ on the desktop, web/ in the browser page) only carries them
// out and reports what the user does to the CWnd it was made for. Controls are named by their
// index in the template; every text comes in the program's language (string_table.h), ready
// to show.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/window/dialog_template.h"
#include "platform/window/edit_text.h"
#include "platform/window/types.h"

class CWnd;

// The keys a dialog handles itself, as a back end reports them when pressed, and F2, which
// only a window's accelerators bind (CWnd::SetAccelerators). Space is the focused control's
// own: the native push button presses and the check box toggles, and each reports it as a click.
enum class DialogKey { Tab, Enter, Escape, F1, F2 };
// Those keys by the names the browser gives them (KeyboardEvent.key): the one list each back
// end maps its own keys through.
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

  // The native control for template entry index, placed at rect (pixels of the client area),
  // showing caption (UTF-8); tabStop says whether the keyboard may give it the focus. An edit
  // field refuses typing and pasting beyond kEditTextLimit UTF-16 units.
  virtual void CreateControl(int index, const DialogItemTemplate& item, const char* caption,
                             const RECT& rect, bool tabStop) = 0;

  // A periodic native timer; its handle (never 0), or 0 when none could be started. Each expiry
  // goes to CWnd::OnNativeTimer.
  virtual int StartTimer(int ms) = 0;
  virtual void StopTimer(int handle) = 0;

  // rect needs a paint: a back end that paints when the platform asks schedules one; one that
  // paints after each event it delivers has nothing to do.
  virtual void RequestPaint(const RECT& rect) = 0;
  // Copies these rectangles of the back buffer to the screen (from within CWnd::Paint).
  virtual void Present(std::span<const RECT> rects) = 0;

  // Shows the window with the focus on control focus (-1: none): beside the window of beside
  // when there is one (to its right, tops level, or to its left when the screen has no room on
  // the right), else centred.
  virtual void Show(int focus, WindowBackend* beside) = 0;
  // Hides the window (a dialog shown beside others has ended); Show shows it again.
  virtual void Hide() = 0;
  // Brings the shown window to the front and gives it the keyboard.
  virtual void Raise() = 0;
  // Runs the platform's events until EndModalLoop (in the browser it never returns: the page's
  // event loop is the modal loop).
  virtual void RunModalLoop() = 0;
  virtual void EndModalLoop() = 0;
  // The window will take no more input (the dialog has ended).
  virtual void Disable() = 0;
  virtual void SetFocus(int index) = 0;

  virtual std::string Text(int index) const = 0;
  virtual void SetText(int index, const char* text) = 0;
  virtual bool Checked(int index) const = 0;
  virtual void SetChecked(int index, bool checked) = 0;
  // Names for assistive technology: a control's (description may be null), and a picture the
  // paint draws at rect.
  virtual void SetAccessibleText(int index, const char* name, const char* description) = 0;
  virtual void SetPaintedArea(const RECT& rect, const char* name, const char* description) = 0;
};

// Made by the back end the program is linked with: the hidden native window for window, of
// window's client size, titled caption (the template's, UTF-8) and with no controls yet. With
// WS_SYSMENU in style its title bar has a close button.
std::unique_ptr<WindowBackend> CreateWindowBackend(CWnd& window, const char* caption, DWORD style);

// ---- what the back end provides for the application object

// The name of an application object constructed without one (the executable's file name
// without extension on the desktop), and its help file (CWinApp::m_pszHelpFilePath).
std::string DefaultAppName();
std::string DefaultHelpFilePath();
// Whether the executable has the icon resourceId.
bool HasIconResource(UINT resourceId);
// The languages the user prefers, most preferred first, as the platform keeps them (language
// tags such as "en-GB" or "ru"); string_table.h picks the program's language from them.
std::vector<std::string> UserLanguages();
// The help document the help file stands for, in the program's language (UiLanguage); empty
// when there is none.
std::string HelpDocument(const std::string& helpFile);
// The files HelpDocument looks for, for a message that says where none was; empty where the
// help is no file.
std::vector<std::string> HelpDocumentsLookedFor(const std::string& helpFile);
// A warning with an OK button, titled title, over the application's main window, with detail
// (when not empty) below the text; returns when the user has closed it.
void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail);
