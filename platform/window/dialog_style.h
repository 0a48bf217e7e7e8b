// The look of the controls of every dialog of the layer.
#pragma once

class QStyle;

// The Fusion style (the one the dialogs are laid out for) with the focus drawn as desktop
// dialogs draw it: a dotted frame in the text colour around the focused control's caption, on
// push buttons and check boxes alike. One object for the process, owned by the application.
QStyle* DialogControlStyle();
