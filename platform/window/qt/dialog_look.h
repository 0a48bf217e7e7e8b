// The look of every dialog of the layer, whatever the desktop's colour scheme and style: the
// dialog background is fixed (the paint handler erases to it), so texts and controls must match
// it, and the controls are laid out for the Fusion style.
#pragma once

#include <QFont>
#include <QPalette>
#include <vector>

class QStyle;

// The dialog font: the first installed of two sans faces with Cyrillic, each at the size at which
// every text of the program's dialogs, in each language, fits its control with Fusion's margins.
// DialogFontChoices gives both, most preferred first, for tests that measure the texts in each.
QFont DialogFont();
std::vector<QFont> DialogFontChoices();

// A light palette with every role set in every group: window and buttons in the dialog
// background colour, black texts, white edit fields. Set on a dialog, it reaches its controls
// and no colour of the application's palette shows through.
QPalette DialogPalette();

// The Fusion style with the focus drawn as desktop dialogs draw it: a dotted frame in the text
// colour around the focused control's caption, on push buttons and check boxes alike. One object
// for the process, owned by the application.
QStyle* DialogControlStyle();
