// The resources of the feeder program: the main dialog's template and the table the window
// layer finds it in. Its texts are in texts.h.
#pragma once

#include <span>

#include "platform/window/dialog_template.h"
#include "platform/window/wnd.h"
#include "res/resource.h"

// IDD_FEEDER_DIALOG: caption, client size and the fifteen controls in tab order, the captions
// named by their string resources.
extern const DialogTemplate kFeederDialogTemplate;

// The main dialog's keys beyond its template's rules: F2 opens the line window.
inline constexpr Accelerator kFeederAccelerators[] = {{DialogKey::F2, ID_VIEW_LINE}};

// Every dialog template of the program, for SetDialogTemplates.
std::span<const DialogTemplate* const> FeederDialogTemplates();

// Path of the program's icon in the compiled-in Qt resources (IDR_MAINFRAME).
inline constexpr const char* kFeederIconResource = ":/icons/128.ico";
