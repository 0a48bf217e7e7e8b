// The program's texts in its own language, Russian: exactly as the program has always shown
// them, byte for byte, the help failure message in English among them. Shown wherever the
// user's first language is not one of the other tables'. res/texts.h says how a text is added.
#include "platform/window/winapp.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

// The accessibility test compares the control captions and the names of the edit fields and the
// drawing with fixed Russian strings, so "Exit" stays English and the short forms keep their dots.
// In IDS_DRAWING_DESCRIPTION it looks for whole words, among them "развертка" spelled with "е";
// "ё" there would fail. Words in braces are keys, not text: they stay in Latin letters, though a
// sentence may move them. IDS_PAGE_LINK_NOT_EXACT quotes the caption of IDS_APPLY, so the two
// change together. A Cyrillic letter takes two bytes in UTF-8: "Шаг" is three characters but six
// bytes, so byte length says nothing of width.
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
     "Анимация напряжения в фидере. Слева векторная диаграмма: вращающиеся векторы падающей "
     "волны Uf и отраженной волны Ur, их сумма U и две составляющие суммы, стоячая Us и бегущая "
     "Ub; пунктир показывает сложение векторов, точками отмечены пути концов векторов. Пока Uf и "
     "Ur вращаются в разные стороны, рисунок показывает путь вдоль линии в один момент времени от "
     "пучности напряжения; после того как флажок направления остановил путь, в одной точке идет "
     "время. Справа развертка во времени: вертикальные составляющие векторов тех волн, флажки "
     "которых отмечены."},
    {IDS_PAGE_ENDED, "Программа завершила работу."},
    {IDS_PAGE_NOTICE,
     "В адресе есть значения, которые страница не может принять; вместо них взяты значения по "
     "умолчанию:"},
    {IDS_PAGE_NOT_A_NUMBER, "{name}: {value} - не число"},
    {IDS_PAGE_TEXT_AFTER_NUMBER, "{name}: в {value} после числа стоит лишний текст"},
    {IDS_PAGE_NOT_A_COUNT, "{name}: {value} - не целое число от 1 до {max}"},
    {IDS_PAGE_NOT_A_SCALE, "{name}: {value} - не целое число от 1 до {max} и не 'fit'"},
    {IDS_PAGE_EMPTY_RANGE, "{name}: пустой диапазон в {value}"},
    {IDS_PAGE_NOT_A_RANGE, "{name}: {value} - не диапазон (N, N-M или N-)"},
    {IDS_PAGE_RANGE_FROM_ZERO, "{name}: {value} начинается с кадра 0, а кадры считаются с 1"},
    {IDS_PAGE_RANGE_BACKWARDS, "{name}: {value} кончается раньше, чем начинается"},
    {IDS_PAGE_TAKES_NO_VALUE,
     "{name}: задано значение {value}, но значение этому параметру не нужно"},
    {IDS_PAGE_VALUE_TOO_LONG, "{name}: значение длиннее {max} байт (его длина {length})"},
    {IDS_PAGE_NAME_TOO_LONG, "имя длиннее {max} байт (его длина {length})"},
    {IDS_PAGE_UNKNOWN_NAME,
     "{name} - не параметр страницы (uf, ur, d, frames, pause, direction, speed, background, "
     "line, scale, lang)"},
    {IDS_PAGE_MORE, "и ещё {count}"},
    {IDS_PAGE_PROGRESS, "Идут кадры, заданные в адресе"},
    {IDS_PAGE_HELP, "Справка"},
    {IDS_PAGE_RESTART, "Запустить снова с этими значениями"},
    {IDS_PAGE_NOT_A_COLOUR, "{name}: {value} - не цвет вида RRGGBB"},
    {IDS_PAGE_NOT_A_SPEED, "{name}: {value} - не одна из скоростей 1/8, 1/4, 1/2, 1, 2"},
    {IDS_PAGE_COPY_LINK, "Скопировать ссылку на этот рисунок"},
    {IDS_PAGE_LINK_COPIED, "Ссылка скопирована: она открывает этот рисунок"},
    {IDS_PAGE_LINK_NOT_EXACT,
     "Ссылка скопирована, но точно этот рисунок она не откроет: она запускает используемые "
     "значения с первого кадра и не переносит ни «Применить» после него, ни перерисовку без "
     "шага, ни снятые флажки волн, ни больше {max} кадров"},
    {IDS_PAGE_LINK_BY_HAND, "Браузер не дал доступа к буферу обмена; скопируйте ссылку вручную:"},
    {IDS_PAGE_LINE, "Линия"},
    {IDS_PAGE_NOT_A_SWITCH, "{name}: {value} - не 0 и не 1"},
    {IDS_LINE_DIALOG, "Фидер: напряжение вдоль линии"},
    {IDS_LINE_DRAWING_NAME, "Напряжение вдоль линии"},
    {IDS_LINE_DRAWING_DESCRIPTION,
     "Напряжение вдоль линии в данный момент на длине одной волны, пером U, между огибающими "
     "(пунктир); серые крестики отмечают узлы, пунктирные вертикали - пучности; падающая и "
     "отраженная волны - перьями Uf и Ur, пока отмечены их флажки; черный квадрат в белой рамке - "
     "наблюдаемая точка, на высоте конца U на диаграмме. Числа под рисунком дают то же в цифрах."},
    {IDS_SPEED_TEXT, "Скорость:"},
    {IDS_SPEED_1_8, "1/8"},
    {IDS_SPEED_1_4, "1/4"},
    {IDS_SPEED_1_2, "1/2"},
    {IDS_SPEED_1, "1"},
    {IDS_SPEED_2, "2"},
    {IDS_LINE_REFLECTION, "|Γ| = Ur/Uf = {reflection}    КСВ = {swr}"},
    {IDS_LINE_LOAD_GIVES_ENERGY,
     "|Γ| = Ur/Uf = {reflection}    КСВ = {swr}; |Γ| > 1: нагрузка отдает энергию, Ub "
     "направлена против Uf"},
    {IDS_LINE_MAGNITUDE, "|U| = {magnitude}, от |Uf − Ur| = {minimum} до Uf + Ur = {maximum}"},
    {IDS_LINE_POINT,
     "Точка: s = {walk} λ от начальной пучности (по модулю λ/2), {node} λ от "
     "ближайшего узла"},
    {IDS_LINE_POINT_NO_NODE,
     "Точка: s = {walk} λ от начальной пучности (по модулю λ/2); у огибающей нет узлов"},
    {IDS_LINE_INSTANT, "Момент обхода: 2πd = {angle} рад"},
    {IDS_LINE_THRESHOLD_WITHIN,
     "Флажок направления: порог T = {threshold} внутри размаха |U|: он может остановить обход"},
    {IDS_LINE_THRESHOLD_BELOW,
     "Флажок направления: порог T = {threshold} ≤ |Uf − Ur|: обход он не остановит "
     "(разве что отмеченный до первого кадра)"},
    {IDS_LINE_THRESHOLD_ABOVE,
     "Флажок направления: порог T = {threshold} ≥ Uf + Ur: обход он не остановит (разве что "
     "через округление)"},
    {IDS_LINE_THRESHOLD_NOT_POSITIVE,
     "Флажок направления: порог T = {threshold} ≤ 0: обход он не остановит никогда"},
    {IDS_LINE_THRESHOLD_NOT_A_NUMBER,
     "Флажок направления: порог T = {threshold}: обход он не остановит никогда"},
    {IDS_LINE_STATE_WALK, "Сейчас: обход вдоль линии в один момент; кривая стоит, точка идет"},
    {IDS_LINE_STATE_TIME,
     "Сейчас: время идет в одной точке; точка стоит, кривая движется внутри огибающей"},
    {IDS_LINE_IN_USE, "Используются: {uf}; {ur}; {d}"},
    {IDS_LINE_FIELD_READ, "{name} = {value}"},
    {IDS_LINE_FIELD_PARTLY_READ, "{name} = {value} (текст после {number} не прочитан)"},
    {IDS_LINE_FIELD_NOT_READ, "{name} = {value} ({text} - не число, значение осталось прежним)"},
    {IDS_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {IDS_PAGE_CLOSE_HELP, "Закрыть"},
};

}  // namespace

// The code "ru" marks the language of the array above, and the accessibility test sets the user's
// languages to "ru" to get these texts whatever the environment's language is. An id must stand
// for the same message here as in kEnglishTexts, with the same placeholders, because the code that
// shows a text names only the id. For instance, IDS_LINE_POINT has {walk} and {node} in both
// tables, while IDS_LINE_POINT_NO_NODE has {walk} alone in both.
const StringTable kRussianTexts{"ru", kStrings};
