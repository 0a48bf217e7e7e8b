// The program's texts in English, for readers whose first language is English. Each fits its
// control as the Russian one does ("Ur - reflect." is cut short for that, as "Ur - отраж." is).
// res/texts.h says how a text is added.
#include "platform/window/winapp.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

// The braces mark where values go. Both tables use the same names, but not always in the same
// order: IDS_PAGE_VALUE_TOO_LONG has {length} before {max} here and after it in Russian. The
// threshold texts compare T with the swing of |U|. For Uf = 2 and Ur = 1 the swing is 1 to 3, so T
// = 0.5 fits the "below" text, 2 "within" and 3 "above"; T = -1 has its own wording, because
// "never" is stronger than "only if ticked before the first frame". IDS_PAGE_UNKNOWN_NAME and
// IDS_PAGE_NOT_A_SPEED spell out their accepted values, so a new parameter or speed must be added
// there too.
constexpr StringResource kStrings[] = {
    {IDS_FEEDER_DIALOG, "Feeder process model"},
    {IDS_EXIT, "Exit"},
    {IDS_APPLY, "Apply"},
    {IDS_SHOW_U, "U"},
    {IDS_SHOW_UR, "Ur - reflect."},
    {IDS_SHOW_UF, "Uf - incident"},
    {IDS_SHOW_US, "Us - standing"},
    {IDS_SHOW_UB, "Ub - traveling"},
    {IDS_DIRECTION, "Rotation dir."},
    {IDS_PAUSE, "Pause"},
    {IDS_PHASE_TEXT, "Standing wave phase, or distance from the antinode (wavelengths)"},
    {IDS_STEP, "Step"},
    {IDS_ANIMATION_TEXT,
     "Animation of the process at a point of the feeder set by the amplitudes of the incident and "
     "reflected waves and the distance from the voltage antinode in wavelengths"},
    {IDS_EDIT_UF_NAME, "Amplitude Uf - incident"},
    {IDS_EDIT_UR_NAME, "Amplitude Ur - reflected"},
    {IDS_DRAWING_NAME, "Phasor diagram and time sweep"},
    {IDS_DRAWING_DESCRIPTION,
     "Animation of the voltage on the feeder. On the left the phasor diagram: the rotating "
     "phasors of the incident wave Uf and the reflected wave Ur, their sum U and the two parts of "
     "the sum, the standing Us and the traveling Ub; dotted lines show how the phasors add, dots "
     "mark the paths of the phasor tips. While Uf and Ur turn opposite ways, the picture walks "
     "along the line at one instant, starting at a voltage antinode; once the direction box has "
     "stopped the walk, time passes at one point. On the right the time sweep: the vertical "
     "components of the phasors of the waves whose boxes are ticked."},
    {IDS_PAGE_ENDED, "The program has ended."},
    {IDS_PAGE_NOTICE,
     "The address holds values the page cannot use; it runs with these left at their defaults:"},
    {IDS_PAGE_NOT_A_NUMBER, "{name}: {value} is not a number"},
    {IDS_PAGE_TEXT_AFTER_NUMBER, "{name}: {value} has text after the number"},
    {IDS_PAGE_NOT_A_COUNT, "{name}: {value} is not a whole number from 1 to {max}"},
    {IDS_PAGE_NOT_A_SCALE, "{name}: {value} is not a whole number from 1 to {max} or 'fit'"},
    {IDS_PAGE_EMPTY_RANGE, "{name}: empty range in {value}"},
    {IDS_PAGE_NOT_A_RANGE, "{name}: {value} is not a range (N, N-M or N-)"},
    {IDS_PAGE_RANGE_FROM_ZERO, "{name}: {value} starts at frame 0; frames count from 1"},
    {IDS_PAGE_RANGE_BACKWARDS, "{name}: {value} ends before it starts"},
    {IDS_PAGE_TAKES_NO_VALUE, "{name}: {value} given, but it takes no value"},
    {IDS_PAGE_VALUE_TOO_LONG,
     "{name}: a value of {length} bytes, longer than the {max} the page reads"},
    {IDS_PAGE_NAME_TOO_LONG, "a name of {length} bytes, longer than the {max} the page reads"},
    {IDS_PAGE_UNKNOWN_NAME,
     "{name} is not one of the page's parameters (uf, ur, d, frames, pause, direction, speed, "
     "background, line, scale, lang)"},
    {IDS_PAGE_MORE, "and {count} more"},
    {IDS_PAGE_PROGRESS, "Running the frames the address asks for"},
    {IDS_PAGE_HELP, "Help"},
    {IDS_PAGE_RESTART, "Start again with these values"},
    {IDS_PAGE_NOT_A_COLOUR, "{name}: {value} is not a colour in the form RRGGBB"},
    {IDS_PAGE_NOT_A_SPEED, "{name}: {value} is not one of the speeds 1/8, 1/4, 1/2, 1, 2"},
    {IDS_PAGE_COPY_LINK, "Copy a link to this picture"},
    {IDS_PAGE_LINK_COPIED, "Link copied: it opens this picture"},
    {IDS_PAGE_LINK_NOT_EXACT,
     "Link copied, but it does not open this picture exactly: it runs the values in use from the "
     "first frame, and carries no Apply after that frame, no redraw without a step, no cleared "
     "wave box and no more than {max} frames"},
    {IDS_PAGE_LINK_BY_HAND, "The browser refused the clipboard; copy this link by hand:"},
    {IDS_PAGE_LINE, "The line"},
    {IDS_PAGE_NOT_A_SWITCH, "{name}: {value} is neither 0 nor 1"},
    {IDS_LINE_DIALOG, "Feeder: the voltage along the line"},
    {IDS_LINE_DRAWING_NAME, "Voltage along the line"},
    {IDS_LINE_DRAWING_DESCRIPTION,
     "The voltage along the line at this instant over one wavelength, in the pen of U, between "
     "its envelope (dotted); grey crosses mark the nodes, dotted verticals the antinodes; the "
     "incident and reflected waves in the pens of Uf and Ur, while their boxes are ticked; a black "
     "square in a white ring is the observed point, as high as the tip of U in the diagram. The "
     "numbers below the picture give the same in figures."},
    {IDS_SPEED_TEXT, "Speed:"},
    {IDS_SPEED_1_8, "1/8"},
    {IDS_SPEED_1_4, "1/4"},
    {IDS_SPEED_1_2, "1/2"},
    {IDS_SPEED_1, "1"},
    {IDS_SPEED_2, "2"},
    {IDS_LINE_REFLECTION, "|Γ| = Ur/Uf = {reflection}    SWR = {swr}"},
    {IDS_LINE_LOAD_GIVES_ENERGY,
     "|Γ| = Ur/Uf = {reflection}    SWR = {swr}; |Γ| > 1: the load gives energy back, "
     "Ub points against Uf"},
    {IDS_LINE_MAGNITUDE,
     "|U| = {magnitude}, between |Uf − Ur| = {minimum} and Uf + Ur = {maximum}"},
    {IDS_LINE_POINT,
     "Point: s = {walk} λ from the starting antinode (modulo λ/2), {node} λ from "
     "the nearest node"},
    {IDS_LINE_POINT_NO_NODE,
     "Point: s = {walk} λ from the starting antinode (modulo λ/2); the envelope has no "
     "node"},
    {IDS_LINE_INSTANT, "Instant of the walk: 2πd = {angle} rad"},
    {IDS_LINE_THRESHOLD_WITHIN,
     "Direction box: threshold T = {threshold} lies within the swing of |U|: it can stop the walk"},
    {IDS_LINE_THRESHOLD_BELOW,
     "Direction box: threshold T = {threshold} ≤ |Uf − Ur|: it cannot stop the walk "
     "(only if ticked before the first frame)"},
    {IDS_LINE_THRESHOLD_ABOVE,
     "Direction box: threshold T = {threshold} ≥ Uf + Ur: it cannot stop the walk (only "
     "through rounding)"},
    {IDS_LINE_THRESHOLD_NOT_POSITIVE,
     "Direction box: threshold T = {threshold} ≤ 0: it can never stop the walk"},
    {IDS_LINE_THRESHOLD_NOT_A_NUMBER,
     "Direction box: threshold T = {threshold}: it can never stop the walk"},
    {IDS_LINE_STATE_WALK,
     "Now: a walk along the line at one instant; the curve stands still, the point walks"},
    {IDS_LINE_STATE_TIME,
     "Now: time passes at one point; the point stands still, the curve moves inside its envelope"},
    {IDS_LINE_IN_USE, "In use: {uf}; {ur}; {d}"},
    {IDS_LINE_FIELD_READ, "{name} = {value}"},
    {IDS_LINE_FIELD_PARTLY_READ, "{name} = {value} (the text after {number} was not read)"},
    {IDS_LINE_FIELD_NOT_READ, "{name} = {value} ({text} is not a number, the value stayed)"},
    {IDS_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {IDS_PAGE_CLOSE_HELP, "Close"},
};

}  // namespace

// A const at namespace scope is local to its source file unless an earlier declaration says
// extern. The one in res/texts.h does, so that include must stay, or other files could not link to
// this table. The array it is built from is the opposite case: kStrings sits in an unnamed
// namespace, which lets each language's file use that same name without a clash. The language code
// "en" is what tells this table from the Russian one, since both carry the same ids.
const StringTable kEnglishTexts{"en", kStrings};
