/*
 * Turns a comma-separated list of frame numbers and ranges into sorted ranges with gaps between
 * them, and answers whether a frame lies in one. Parse checks each item in turn, then sorts and
 * merges them, and replaces the stored ranges only once the whole list has been read. Contains
 * depends on that order and on the gaps, since it looks at a single range. Before the first
 * successful Parse there are no ranges and no frame is contained.
 */
#include "settings/frame_ranges.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace feeder_export {

std::optional<ValueError> FrameRanges::Parse(std::string_view text) {
  std::vector<Range> parsed;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the length is huge and substr stops at the end of the text. After a
    // trailing comma, as in "1,", start equals the size and the item is empty.
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = ParseDigits(item.substr(0, dash));
    std::optional<std::uint64_t> last = first;
    if (dash != std::string_view::npos) {
      const std::string_view tail = item.substr(dash + 1);
      // An empty tail means an open end, so "5-" runs from 5 to kOpenEnd. A second dash, as in
      // "1-2-3", leaves "2-3" as the tail, which ParseDigits refuses.
      last = tail.empty() ? std::optional<std::uint64_t>(kOpenEnd) : ParseDigits(tail);
    }
    // This test comes before the next one because an empty item also has no first number and would
    // be reported as NotARange. The whole list is returned, as the empty item itself would show
    // nothing.
    if (item.empty()) {
      return ValueError{ValueFault::EmptyRange, std::string(text), 0};
    }
    if (!first || !last) {
      return ValueError{ValueFault::NotARange, std::string(item), 0};
    }
    if (*first == 0) {
      return ValueError{ValueFault::RangeFromZero, std::string(item), 0};
    }
    if (*last < *first) {
      return ValueError{ValueFault::RangeBackwards, std::string(item), 0};
    }
    parsed.push_back({*first, *last});
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // Sorting by the start is enough: ranges with equal starts touch, so the merge joins them
  // whatever their ends.
  std::sort(parsed.begin(), parsed.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<Range> merged;
  // For "8-,3-5,6" the sorted ranges are 3-5, 6-6 and 8 to the open end. 6 touches 5, giving 3-6;
  // 8 is more than 6 + 1 and stays apart. The kOpenEnd test must come first, since kOpenEnd + 1
  // would wrap to 0.
  for (const Range& r : parsed) {
    // Overlapping and touching ranges become one.
    if (!merged.empty() && (merged.back().last == kOpenEnd || r.first <= merged.back().last + 1)) {
      // The larger end is kept because a range may lie inside the one before it: 1-10 followed by
      // 3-5 must still end at 10.
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  ranges_ = std::move(merged);
  return std::nullopt;
}

bool FrameRanges::Contains(std::uint64_t frame) const {
  // The last range that starts at or before the frame is the only one that can hold it.
  const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), frame,
                                      [](std::uint64_t f, const Range& r) { return f < r.first; });
  // When after is the first range, either there are no ranges or the frame is before them all, and
  // std::prev would be invalid. With 3-6 and 8-, frame 7 finds 3-6 as its candidate and fails on 7
  // <= 6.
  return after != ranges_.begin() && frame <= std::prev(after)->last;
}

}  // namespace feeder_export
