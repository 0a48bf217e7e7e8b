// The frames at which feeder-export ticks the direction box, as --direction gives them; the
// browser page reads its direction schedule with the same class.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/value_rules.h"

namespace feeder_export {

// The frames at which the direction box is ticked: a union of inclusive ranges of frame
// numbers, kept sorted and merged so that a lookup is a binary search.
class FrameRanges {
 public:
  struct Range {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive; kOpenEnd for "N-"
  };
  static constexpr std::uint64_t kOpenEnd = UINT64_MAX;

  // Reads "N", "N-M" and "N-" items separated by commas. On failure leaves the ranges as they
  // were and returns what is wrong.
  std::optional<ValueError> Parse(std::string_view text);
  bool Contains(std::uint64_t frame) const;
  const std::vector<Range>& ranges() const { return ranges_; }

 private:
  std::vector<Range> ranges_;
};

}  // namespace feeder_export
