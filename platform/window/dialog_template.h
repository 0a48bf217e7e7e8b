// Dialog templates as plain data: a dialog's caption, size and styles and its controls, all in
// dialog units, the way a resource compiler would lay them out. The layer builds real controls
// from them; the executable's resources are one table of them, where a dialog finds its own by
// id. Captions are string resources (platform/texts/string_table.h), so one template shows in every
// language the program has.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/gdi.h"
#include "platform/window/types.h"

enum class ControlKind {
  PushButton,
  AutoCheckBox,
  Edit,        // single-line edit field
  StaticText,  // left-aligned, word-wrapped text
};

struct DialogItemTemplate {
  int id = 0;
  ControlKind kind = ControlKind::StaticText;
  UINT caption = 0;  // string resource; 0: none
  int x = 0;         // position and size in dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;  // beyond WS_CHILD | WS_VISIBLE
};

struct DialogTemplate {
  int id = 0;
  UINT caption = 0;  // string resource; 0: none
  int x = 0;         // position and client size in dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int pointSize = 8;  // font size asked for; the layer picks the concrete font
  const char* typeface = "MS Shell Dlg";
  std::span<const DialogItemTemplate> items;  // in template order: tab and stacking order
};

// The face colour of a dialog's client area: the layer erases to it before a paint, and its
// controls sit on it.
inline constexpr COLORREF kDialogBackground = RGB(240, 240, 240);

// Dialog base units of the template font at 96 dpi: one horizontal dialog unit is a quarter of
// the width, one vertical unit an eighth of the height.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

// Dialog units to pixels: units * base / divisor in 64 bits, rounded to the nearest integer,
// halves away from zero.
constexpr int DialogUnitsToPixels(int units, int base, int divisor) {
  const std::int64_t product = static_cast<std::int64_t>(units) * base;
  return static_cast<int>((product < 0 ? product - divisor / 2 : product + divisor / 2) / divisor);
}
constexpr int DialogUnitsToPixelsX(int x) {
  return DialogUnitsToPixels(x, kDialogBaseUnitX, 4);
}
constexpr int DialogUnitsToPixelsY(int y) {
  return DialogUnitsToPixels(y, kDialogBaseUnitY, 8);
}

// The pixel rectangle of a control in the dialog's client area.
constexpr RECT ItemRectInPixels(const DialogItemTemplate& item) {
  const int left = DialogUnitsToPixelsX(item.x);
  const int top = DialogUnitsToPixelsY(item.y);
  return RECT{left, top, left + DialogUnitsToPixelsX(item.cx), top + DialogUnitsToPixelsY(item.cy)};
}

// The executable's dialog templates: the table FindDialogTemplate looks in, replacing the one
// before (an empty table: none).
void SetDialogTemplates(std::span<const DialogTemplate* const> templates);
// The template with this id in that table, or null.
const DialogTemplate* FindDialogTemplate(int id);
