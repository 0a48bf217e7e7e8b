#include "res/feeder_dialog.h"

#include "res/resource.h"

namespace {

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kLeftCheckBox = BS_AUTOCHECKBOX | BS_LEFT | WS_TABSTOP;
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kText = SS_LEFT | WS_GROUP;

// Template order is tab order and stacking order. Positions and sizes in dialog units.
constexpr DialogItemTemplate kFeederItems[] = {
    {IDCANCEL, ControlKind::PushButton, "Exit", 3, 324, 50, 16, kButton},
    {IDC_APPLY, ControlKind::PushButton, "Применить", 354, 322, 54, 16, kButton},
    {IDC_SHOW_U, ControlKind::AutoCheckBox, "U", 96, 252, 21, 10, kCheckBox},
    {IDC_SHOW_UR, ControlKind::AutoCheckBox, "Ur - отраж.", 96, 277, 54, 10, kLeftCheckBox},
    {IDC_SHOW_UF, ControlKind::AutoCheckBox, "Uf - падающ.", 96, 264, 61, 10, kLeftCheckBox},
    {IDC_SHOW_US, ControlKind::AutoCheckBox, "Us - стоячая", 96, 291, 58, 10, kLeftCheckBox},
    {IDC_SHOW_UB, ControlKind::AutoCheckBox, "Ub - бегущая", 96, 305, 61, 10, kLeftCheckBox},
    {IDC_DIRECTION, ControlKind::AutoCheckBox, "Направл.вращ", 331, 301, 65, 10, kCheckBox},
    {IDC_EDIT_UF, ControlKind::Edit, "", 24, 264, 37, 12, kEdit},
    {IDC_EDIT_UR, ControlKind::Edit, "", 24, 277, 37, 12, kEdit},
    {IDC_EDIT_PHASE, ControlKind::Edit, "", 177, 301, 37, 12, kEdit},
    {IDC_PAUSE, ControlKind::AutoCheckBox, "Пауза", 24, 301, 36, 10, kCheckBox},
    {IDC_STATIC, ControlKind::StaticText, "Фаза стоячей волны, или расстояние от пучности (лямбда)",
     220, 296, 83, 26, kText},
    {IDC_STEP, ControlKind::PushButton, "Шаг", 63, 300, 19, 15, kButton},
    {IDC_STATIC, ControlKind::StaticText,
     "Анимация процесса в точке фидера, заданной Амплитудами падающей и отраженной волн и "
     "расстоянием от пучности напряжения в \"лямбдах\"",
     185, 255, 183, 36, kText},
};

}  // namespace

const DialogTemplate kFeederDialogTemplate{
    IDD_FEEDER_DIALOG,
    "Модель процесса в фидере.",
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
  static const DialogTemplate* const templates[] = {&kFeederDialogTemplate};
  return templates;
}
