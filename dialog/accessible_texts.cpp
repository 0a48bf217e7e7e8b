#include "dialog/accessible_texts.h"

#include "platform/texts/string_table.h"
#include "platform/window/wnd.h"
#include "res/resource.h"

namespace {

// Push buttons, check boxes and static texts are named by their captions, which the toolkit
// passes on by itself. The edit fields have no caption (their text is the value), so they are
// named here after what labels them on screen: each amplitude field after the wave check box in
// its row, with "Amplitude" so that field and box do not sound alike; the d field after the
// static text to its right, word for word. Every text is in the dialog's language, so that a
// screen reader speaks it in the voice of that language.
struct ControlName {
  int id;
  UINT name;
};
constexpr ControlName kControlNames[] = {
    {IDC_EDIT_UF, IDS_EDIT_UF_NAME},
    {IDC_EDIT_UR, IDS_EDIT_UR_NAME},
    {IDC_EDIT_PHASE, IDS_PHASE_TEXT},
};

// The drawing area every frame repaints, at the top left of the client area.
constexpr RECT kDrawingArea{0, 0, 600, 400};

}  // namespace

void SetFeederAccessibleTexts(CWnd& dialog) {
  for (const ControlName& control : kControlNames) {
    dialog.SetDlgItemAccessibleText(control.id, LoadStringResource(control.name));
  }
  dialog.SetPaintedAreaAccessibleText(kDrawingArea, LoadStringResource(IDS_DRAWING_NAME),
                                      LoadStringResource(IDS_DRAWING_DESCRIPTION));
}
