// The frames at which feeder-export ticks the direction box, as --direction gives them; the
// browser page reads its direction schedule with the same class.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feeder_export {

// A whole number written with decimal digits only: no sign, no spaces, at most 64 bits.
std::optional<std::uint64_t> ParseDigits(std::string_view text);

// The frames at which the direction box is ticked: a union of inclusive ranges of frame
// numbers, kept sorted and merged so that a lookup is a binary search.
class FrameRanges {
 public:
  struct Range {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive; kOpenEnd for "N-"
  };
  static constexpr std::uint64_t kOpenEnd = UINT64_MAX;

  // Reads "N", "N-M" and "N-" items separated by commas. On failure returns false, leaves
  // the ranges as they were and says what is wrong in `error`.
  bool Parse(std::string_view text, std::string& error);
  bool Contains(std::uint64_t frame) const;
  const std::vector<Range>& ranges() const { return ranges_; }

 private:
  std::vector<Range> ranges_;
};

}  // namespace feeder_export
