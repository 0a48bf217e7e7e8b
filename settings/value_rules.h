// How feeder-export reads the value of an option, and what it says of one it cannot read. The
// browser page reads the values in its address by the same rules and names the same faults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/wave_kind.h"
#include "platform/gdi/gdi.h"

namespace feeder_export {

// What is wrong with a value.
enum class ValueFault {
  NotANumber,       // no number at its start (after white space)
  TextAfterNumber,  // a number, then more text
  NotACount,        // not a whole number from 1 to the allowed maximum
  EmptyRange,       // a list of frame ranges with an empty item
  NotARange,        // an item that is not N, N-M or N-
  RangeFromZero,    // an item that starts at frame 0
  RangeBackwards,   // an item that ends before it starts
  EmptyWaveName,    // a list of waves with an empty item
  NotAWave,         // an item that names no wave
  NotAColour,       // not six hexadecimal digits RRGGBB
};

struct ValueError {
  ValueFault fault = ValueFault::NotANumber;
  // The text at fault: the whole value, or for a list the item (the whole list when an item is
  // empty).
  std::string part;
  std::uint64_t max = 0;  // NotACount: the largest count allowed
};

// What feeder-export says of it, without the option's name: "'0,14' has text after the number".
std::string Describe(const ValueError& error);

// A whole number written with decimal digits only: no sign, no spaces, at most 64 bits.
std::optional<std::uint64_t> ParseDigits(std::string_view text);

// Each reads text into out and returns nothing, or leaves out as it was and returns the fault.
// A parameter is read as the Apply button reads a field (text/number_text.h), but the whole
// text must be the number.
std::optional<ValueError> ReadParameter(std::string_view text, float& out);
// A count from 1 to max.
std::optional<ValueError> ReadCount(std::string_view text, std::uint64_t max, std::uint64_t& out);
// A colour as six hexadecimal digits RRGGBB, in either case (the drawing's background).
std::optional<ValueError> ReadColour(std::string_view text, COLORREF& out);
// Names of waves, comma-separated (U, Uf, Ur, Us, Ub): each named one is set false in shown.
std::optional<ValueError> ReadHiddenWaves(std::string_view text,
                                          std::array<bool, kWaveCount>& shown);

}  // namespace feeder_export
