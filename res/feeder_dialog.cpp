/*
 * Lays out the main dialog as constant data and lists it with the line window's template for
 * lookup. Shared style sets feed the control table, the dialog template refers to that table, and
 * the function at the end hands out pointers to both templates.
 */
#include "res/feeder_dialog.h"

#include "res/line_dialog.h"
#include "res/resource.h"

namespace {

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kLeftCheckBox = BS_AUTOCHECKBOX | BS_LEFT | WS_TABSTOP;
// ES_AUTOHSCROLL lets a value wider than the 37-unit field scroll instead of stopping at its edge.
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Without WS_TABSTOP, so Tab passes over the static texts.
constexpr DWORD kText = SS_LEFT | WS_GROUP;

// Template order is tab order and stacking order. Positions and sizes in dialog units; captions
// are string resources (texts_<language>.cpp).
constexpr DialogItemTemplate kFeederItems[] = {
    {IDCANCEL, ControlKind::PushButton, IDS_EXIT, 3, 324, 50, 16, kButton},
    {IDC_APPLY, ControlKind::PushButton, IDS_APPLY, 354, 322, 54, 16, kButton},
    {IDC_SHOW_U, ControlKind::AutoCheckBox, IDS_SHOW_U, 96, 252, 21, 10, kCheckBox},
    {IDC_SHOW_UR, ControlKind::AutoCheckBox, IDS_SHOW_UR, 96, 277, 54, 10, kLeftCheckBox},
    {IDC_SHOW_UF, ControlKind::AutoCheckBox, IDS_SHOW_UF, 96, 264, 61, 10, kLeftCheckBox},
    {IDC_SHOW_US, ControlKind::AutoCheckBox, IDS_SHOW_US, 96, 291, 58, 10, kLeftCheckBox},
    {IDC_SHOW_UB, ControlKind::AutoCheckBox, IDS_SHOW_UB, 96, 305, 61, 10, kLeftCheckBox},
    {IDC_DIRECTION, ControlKind::AutoCheckBox, IDS_DIRECTION, 331, 301, 65, 10, kCheckBox},
    {IDC_EDIT_UF, ControlKind::Edit, 0, 24, 264, 37, 12, kEdit},
    {IDC_EDIT_UR, ControlKind::Edit, 0, 24, 277, 37, 12, kEdit},
    {IDC_EDIT_PHASE, ControlKind::Edit, 0, 177, 301, 37, 12, kEdit},
    {IDC_PAUSE, ControlKind::AutoCheckBox, IDS_PAUSE, 24, 301, 36, 10, kCheckBox},
    {IDC_STATIC, ControlKind::StaticText, IDS_PHASE_TEXT, 220, 296, 83, 26, kText},
    {IDC_STEP, ControlKind::PushButton, IDS_STEP, 63, 300, 19, 15, kButton},
    {IDC_STATIC, ControlKind::StaticText, IDS_ANIMATION_TEXT, 185, 255, 183, 36, kText},
};

}  // namespace

// The header's extern declaration gives this const external linkage; without that include it would
// be local to this file. Controls must fit in 417 by 342 units: the lowest, Exit, ends at 324 + 16
// = 340.
const DialogTemplate kFeederDialogTemplate{
    IDD_FEEDER_DIALOG,
    IDS_FEEDER_DIALOG,
    0,
    0,
    417,
    342,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    WS_EX_APPWINDOW,
    8,
    "MS Shell Dlg",
    kFeederItems,
};

std::span<const DialogTemplate* const> FeederDialogTemplates() {
  // Static because the returned span only points at the array, which must outlive the call.
  static const DialogTemplate* const templates[] = {&kFeederDialogTemplate, &kLineDialogTemplate};
  return templates;
}
