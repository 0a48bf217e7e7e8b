#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "settings/value_rules.h"

namespace {

constexpr std::string_view kBackground = "--background";

// The message as a terminal may show it: a control byte written as \xHH cannot move the cursor,
// clear the screen or change the terminal's state.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20u || byte == 0x7Fu) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool ReadCommandLine(std::span<const std::string> args, FeederOptions& options,
                     std::string& error) {
  FeederOptions read = options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--line") {
      read.lineWindow = true;
      continue;
    }
    std::string_view value;
    if (arg == kBackground) {
      if (i + 1 == args.size()) {
        error = "--background needs a colour in the form RRGGBB";
        return false;
      }
      value = args[++i];
    } else if (arg.substr(0, kBackground.size() + 1) == "--background=") {
      value = arg.substr(kBackground.size() + 1);
    } else {
      continue;
    }
    if (const auto fault = feeder_export::ReadColour(value, read.background)) {
      error = Printable("--background: " + feeder_export::Describe(*fault));
      return false;
    }
  }
  options = read;
  return true;
}
