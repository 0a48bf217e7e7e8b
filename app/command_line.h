// What the feeder program reads from its command line: --line opens the line window at start,
// --background RRGGBB (or --background=RRGGBB) paints the drawings on that colour, read by the
// rule feeder-export reads its --background by. Other arguments are left alone, as they always
// were (the toolkit has taken its own by then).
#pragma once

#include <span>
#include <string>

#include "display/background.h"
#include "platform/gdi/gdi.h"

struct FeederOptions {
  bool lineWindow = false;
  COLORREF background = kDrawingBackground;
};

// Reads args (without the program's name) into options. On a fault returns false with a message
// that names the option and shows the value with any control character escaped, and leaves
// options as they were.
bool ReadCommandLine(std::span<const std::string> args, FeederOptions& options, std::string& error);
