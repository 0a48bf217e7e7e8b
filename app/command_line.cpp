/*
 * Walks the arguments once, left to right, filling a copy of the options that replaces the
 * caller's only after the last argument has been read. A repeated --background takes the last
 * colour given.
 */
#include "app/command_line.h"

#include <string_view>

#include "settings/value_rules.h"

namespace {

constexpr std::string_view kBackground = "--background";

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
      // Stepping i here keeps the loop from reading the value as an option too: in "--background
      // --line", "--line" goes to ReadColour.
      value = args[++i];
    } else if (arg.substr(0, kBackground.size() + 1) == "--background=") {
      value = arg.substr(kBackground.size() + 1);
    } else {
      continue;
    }
    if (const auto fault = feeder_export::ReadColour(value, read.background)) {
      // Describe quotes the value, its control bytes escaped: safe to print on a terminal.
      error = "--background: " + feeder_export::Describe(*fault);
      return false;
    }
  }
  options = read;
  return true;
}
