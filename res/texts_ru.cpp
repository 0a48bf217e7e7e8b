// The program's texts in its own language, Russian: exactly as the program has always shown
// them, byte for byte, the help failure message in English among them. Shown wherever the
// user's first language is not one of the other tables'. res/texts.h says how a text is added.
#include "res/resource.h"
#include "res/texts.h"

namespace {

constexpr StringResource kStrings[] = {
    {IDS_FEEDER_DIALOG, "Модель процесса в фидере."},
    {IDS_EXIT, "Exit"},
    {IDS_APPLY, "Применить"},
    {IDS_SHOW_U, "U"},
    {IDS_SHOW_UR, "Ur - отраж."},
    {IDS_SHOW_UF, "Uf - падающ."},
    {IDS_SHOW_US, "Us - стоячая"},
    {IDS_SHOW_UB, "Ub - бегущая"},
    {IDS_DIRECTION, "Направл.вращ"},
    {IDS_PAUSE, "Пауза"},
    {IDS_PHASE_TEXT, "Фаза стоячей волны, или расстояние от пучности (лямбда)"},
    {IDS_STEP, "Шаг"},
    {IDS_ANIMATION_TEXT,
     "Анимация процесса в точке фидера, заданной Амплитудами падающей и отраженной волн и "
     "расстоянием от пучности напряжения в \"лямбдах\""},
    {IDS_EDIT_UF_NAME, "Амплитуда Uf - падающ."},
    {IDS_EDIT_UR_NAME, "Амплитуда Ur - отраж."},
    {IDS_DRAWING_NAME, "Векторная диаграмма и развертка во времени"},
    {IDS_DRAWING_DESCRIPTION,
     "Анимация напряжения в точке фидера. Слева векторная диаграмма: вращающиеся векторы падающей "
     "волны Uf и отраженной волны Ur, их сумма U и две составляющие суммы, стоячая Us и бегущая "
     "Ub; пунктир показывает сложение векторов, точками отмечены пути концов векторов. Справа "
     "развертка во времени: вертикальные составляющие векторов тех волн, флажки которых отмечены."},
    {IDS_PAGE_ENDED,
     "Программа завершила работу. Чтобы запустить её снова, перезагрузите страницу."},
    {IDS_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
};

}  // namespace

const StringTable kRussianTexts{"ru", kStrings};
