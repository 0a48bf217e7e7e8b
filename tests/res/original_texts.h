// The texts the program has always shown, as the reference its Russian texts are checked
// against byte for byte, wherever the user's first language is not English: the window caption
// and the captions in template order as the dialog's description gives them, and the texts
// assistive technology, the help failure box and the page have been given.
#pragma once

#include <array>

namespace original {

inline constexpr const char* kTitle = "Модель процесса в фидере.";
inline constexpr const char* kPhaseText = "Фаза стоячей волны, или расстояние от пучности (лямбда)";
inline constexpr const char* kAnimationText =
    "Анимация процесса в точке фидера, заданной Амплитудами падающей и отраженной волн и "
    "расстоянием от пучности напряжения в \"лямбдах\"";
// Template order; the three edit fields have no caption.
inline constexpr std::array<const char*, 15> kCaptions = {
    "Exit",
    "Применить",
    "U",
    "Ur - отраж.",
    "Uf - падающ.",
    "Us - стоячая",
    "Ub - бегущая",
    "Направл.вращ",
    "",
    "",
    "",
    "Пауза",
    kPhaseText,
    "Шаг",
    kAnimationText,
};
inline constexpr const char* kEditUfName = "Амплитуда Uf - падающ.";
inline constexpr const char* kEditUrName = "Амплитуда Ur - отраж.";
inline constexpr const char* kDrawingName = "Векторная диаграмма и развертка во времени";
inline constexpr const char* kDrawingDescription =
    "Анимация напряжения в фидере. Слева векторная диаграмма: вращающиеся векторы падающей "
    "волны Uf и отраженной волны Ur, их сумма U и две составляющие суммы, стоячая Us и бегущая "
    "Ub; пунктир показывает сложение векторов, точками отмечены пути концов векторов. Пока Uf и "
    "Ur вращаются в разные стороны, рисунок показывает путь вдоль линии в один момент времени от "
    "пучности напряжения; после того как флажок направления остановил путь, в одной точке идет "
    "время. Справа развертка во времени: вертикальные составляющие векторов тех волн, флажки "
    "которых отмечены.";
inline constexpr const char* kHelpFailed = "Failed to launch help.";
inline constexpr const char* kPageEnded = "Программа завершила работу.";

}  // namespace original
