#include "res/line_dialog.h"

#include "res/resource.h"

namespace {

constexpr DWORD kText = SS_LEFT | WS_GROUP;
constexpr DWORD kSpeedBox = BS_AUTOCHECKBOX | WS_TABSTOP;

// Positions and sizes in dialog units (eight vertical units are one line of text). The numbers
// start below the picture (400 pixels are 246.2 units); each has room for two lines, the values
// in use for three, as notes on the fields can be long.
constexpr DialogItemTemplate kLineItems[] = {
    {IDC_LINE_REFLECTION, ControlKind::StaticText, 0, 4, 248, 246, 16, kText},
    {IDC_LINE_MAGNITUDE, ControlKind::StaticText, 0, 4, 264, 246, 16, kText},
    {IDC_LINE_POINT, ControlKind::StaticText, 0, 4, 280, 246, 16, kText},
    {IDC_LINE_INSTANT, ControlKind::StaticText, 0, 4, 296, 246, 9, kText},
    {IDC_LINE_THRESHOLD, ControlKind::StaticText, 0, 4, 305, 246, 16, kText},
    {IDC_LINE_STATE, ControlKind::StaticText, 0, 4, 321, 246, 16, kText},
    {IDC_LINE_IN_USE, ControlKind::StaticText, 0, 4, 337, 246, 24, kText},
    {IDC_STATIC, ControlKind::StaticText, IDS_SPEED_TEXT, 4, 364, 40, 10, kText},
    {IDC_SPEED_1_8, ControlKind::AutoCheckBox, IDS_SPEED_1_8, 46, 363, 30, 10, kSpeedBox},
    {IDC_SPEED_1_4, ControlKind::AutoCheckBox, IDS_SPEED_1_4, 78, 363, 30, 10, kSpeedBox},
    {IDC_SPEED_1_2, ControlKind::AutoCheckBox, IDS_SPEED_1_2, 110, 363, 30, 10, kSpeedBox},
    {IDC_SPEED_1, ControlKind::AutoCheckBox, IDS_SPEED_1, 142, 363, 30, 10, kSpeedBox},
    {IDC_SPEED_2, ControlKind::AutoCheckBox, IDS_SPEED_2, 174, 363, 30, 10, kSpeedBox},
};

}  // namespace

const DialogTemplate kLineDialogTemplate{
    IDD_LINE_DIALOG,
    IDS_LINE_DIALOG,
    0,
    0,
    254,
    377,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS,
    0,
    8,
    "MS Shell Dlg",
    kLineItems,
};
