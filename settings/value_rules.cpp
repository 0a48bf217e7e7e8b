/*
 * Reads option values from text and puts into words what is wrong with one that cannot be read.
 * Each reader works on a local value and assigns its output only after the last check, so a fault
 * leaves the caller's value alone. A fault travels as a ValueError holding the offending text,
 * which Describe quotes and turns into an English sentence. ParseDigits is the strict base for
 * counts here and for the frame ranges in settings/frame_ranges.cpp.
 */
#include "settings/value_rules.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "settings/quote.h"
#include "text/number_text.h"

namespace feeder_export {
namespace {

// The position of a name is the index ReadHiddenWaves clears in the caller's array, so the order
// here must match the order of that array.
constexpr std::array<std::string_view, kWaveCount> kWaveNames{"U", "Uf", "Ur", "Us", "Ub"};

// The part is copied into a string because the view points into the caller's text, which may be
// gone when the error is described.
ValueError Fault(ValueFault fault, std::string_view part, std::uint64_t max = 0) {
  return ValueError{fault, std::string(part), max};
}

}  // namespace

std::string Describe(const ValueError& error) {
  const std::string part = Quote(error.part);
  // There is no default case, so a compiler that warns of unhandled enumerators points here when
  // ValueFault grows. A value outside the enumeration gets just the quoted text.
  switch (error.fault) {
    case ValueFault::NotANumber:
      return part + " is not a number";
    case ValueFault::TextAfterNumber:
      return part + " has text after the number";
    case ValueFault::NotACount:
      return part + " is not a whole number from 1 to " + std::to_string(error.max);
    case ValueFault::EmptyRange:
      return "empty range in " + part;
    case ValueFault::NotARange:
      return part + " is not a range (N, N-M or N-)";
    case ValueFault::RangeFromZero:
      return part + " starts at frame 0; frames count from 1";
    case ValueFault::RangeBackwards:
      return part + " ends before it starts";
    case ValueFault::EmptyWaveName:
      return "empty wave name in " + part;
    case ValueFault::NotAWave:
      return part + " is not a wave (U, Uf, Ur, Us, Ub)";
    case ValueFault::NotAColour:
      return part + " is not a colour in the form RRGGBB";
  }
  return part;
}

std::optional<std::uint64_t> ParseDigits(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  // With only digits left, what can still fail is the size: 18446744073709551616, one above the
  // 64-bit maximum, is refused rather than wrapped. Leading zeros are accepted, so "007" is 7.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<ValueError> ReadParameter(std::string_view text, float& out) {
  float value = 0.0f;
  const ScanResult scan = ScanFloat(text, value);
  if (!scan.converted) {
    return Fault(ValueFault::NotANumber, text);
  }
  // The number must end where the text ends. In "0,14" the scan stops at the comma after one
  // character of four, so it is refused instead of being read as 0.
  if (scan.offset + scan.length != text.size()) {
    return Fault(ValueFault::TextAfterNumber, text);
  }
  out = value;
  return std::nullopt;
}

std::optional<ValueError> ReadCount(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  const auto value = ParseDigits(text);
  // The value is tested for presence before it is dereferenced. A max of 0 refuses every count.
  if (!value || *value < 1 || *value > max) {
    return Fault(ValueFault::NotACount, text, max);
  }
  out = *value;
  return std::nullopt;
}

std::optional<ValueError> ReadColour(std::string_view text, COLORREF& out) {
  const bool hex =
      text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      });
  std::uint32_t rgb = 0;
  // The hex test comes first so that from_chars, which is given a fixed six characters, does not
  // run past a shorter text.
  if (!hex || std::from_chars(text.data(), text.data() + 6, rgb, 16).ec != std::errc()) {
    return Fault(ValueFault::NotAColour, text);
  }
  // RGB puts red in the lowest byte, while the text has it in the highest, so the parts are taken
  // out one by one: "FF8000" gives 255, 128 and 0.
  out = RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
            static_cast<std::uint8_t>(rgb & 0xFFu));
  return std::nullopt;
}

std::optional<ValueError> ReadHiddenWaves(std::string_view text,
                                          std::array<bool, kWaveCount>& shown) {
  // Starting from the caller's flags keeps waves that are already hidden. "Uf,Ub" clears entries 1
  // and 4; naming a wave twice changes nothing more.
  std::array<bool, kWaveCount> result = shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = text.substr(start, comma - start);
    // The match is exact, so "uf" or the " Uf" in "U, Uf" is NotAWave.
    const auto it = std::find(kWaveNames.begin(), kWaveNames.end(), name);
    if (name.empty()) {
      return Fault(ValueFault::EmptyWaveName, text);
    }
    if (it == kWaveNames.end()) {
      return Fault(ValueFault::NotAWave, name);
    }
    result[static_cast<std::size_t>(it - kWaveNames.begin())] = false;
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  shown = result;
  return std::nullopt;
}

}  // namespace feeder_export
