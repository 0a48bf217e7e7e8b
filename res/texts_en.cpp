// The program's texts in English, for readers whose first language is English. Each fits its
// control as the Russian one does ("Ur - reflect." is cut short for that, as "Ur - отраж." is).
// res/texts.h says how a text is added.
#include "res/resource.h"
#include "res/texts.h"

namespace {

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
     "Animation of the voltage at a point of the feeder. On the left the phasor diagram: the "
     "rotating phasors of the incident wave Uf and the reflected wave Ur, their sum U and the two "
     "parts of the sum, the standing Us and the traveling Ub; dotted lines show how the phasors "
     "add, dots mark the paths of the phasor tips. On the right the time sweep: the vertical "
     "components of the phasors of the waves whose boxes are ticked."},
    {IDS_PAGE_ENDED, "The program has ended. Reload the page to run it again."},
    {IDS_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
};

}  // namespace

const StringTable kEnglishTexts{"en", kStrings};
