// The resources of the feeder program: the main dialog's template and the table the window
// layer finds it in. Its texts are in texts.h.
#pragma once

#include <span>

#include "platform/window/dialog_template.h"

// IDD_FEEDER_DIALOG: caption, client size and the fifteen controls in tab order, the captions
// named by their string resources.
extern const DialogTemplate kFeederDialogTemplate;

// Every dialog template of the program, for SetDialogTemplates.
std::span<const DialogTemplate* const> FeederDialogTemplates();

// Path of the program's icon in the compiled-in Qt resources (IDR_MAINFRAME).
inline constexpr const char* kFeederIconResource = ":/icons/128.ico";
