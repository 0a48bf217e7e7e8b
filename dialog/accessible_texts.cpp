#include "dialog/accessible_texts.h"

#include "platform/window/wnd.h"
#include "res/resource.h"

namespace {

// Push buttons, check boxes and static texts are named by their captions, which the toolkit
// passes on by itself. The edit fields have no caption (their text is the value), so they are
// named here, in the dialog's language, after what labels them on screen: each amplitude field
// after the wave check box in its row, with "Амплитуда" so that field and box do not sound
// alike; the d field after the static text to its right, word for word.
struct ControlName {
  int id;
  const char* name;
};
constexpr ControlName kControlNames[] = {
    {IDC_EDIT_UF, "Амплитуда Uf - падающ."},
    {IDC_EDIT_UR, "Амплитуда Ur - отраж."},
    {IDC_EDIT_PHASE, "Фаза стоячей волны, или расстояние от пучности (лямбда)"},
};

// The drawing area every frame repaints, at the top left of the client area, and what it shows.
// Russian only, like the captions: a user of the program reads Russian, and a screen reader
// speaking Russian would garble an English sentence in the same text.
constexpr RECT kDrawingArea{0, 0, 600, 400};
constexpr const char* kDrawingAreaName = "Векторная диаграмма и развертка во времени";
constexpr const char* kDrawingAreaDescription =
    "Анимация напряжения в точке фидера. Слева векторная диаграмма: вращающиеся векторы "
    "падающей волны Uf и отраженной волны Ur, их сумма U и две составляющие суммы, стоячая Us и "
    "бегущая Ub; пунктир показывает сложение векторов, точками отмечены пути концов векторов. "
    "Справа "
    "развертка во времени: вертикальные составляющие векторов тех волн, флажки которых отмечены.";

}  // namespace

void SetFeederAccessibleTexts(CWnd& dialog) {
  for (const ControlName& control : kControlNames) {
    dialog.SetDlgItemAccessibleText(control.id, control.name);
  }
  dialog.SetPaintedAreaAccessibleText(kDrawingArea, kDrawingAreaName, kDrawingAreaDescription);
}
