/*
 * Turns a comma-separated list of frame numbers into sorted, disjoint inclusive ranges and answers
 * whether a frame lies in one. Parse reads both ends of each item with ParseDigits, then sorts and
 * merges in local vectors, so ranges_ changes only after the whole text has been accepted.
 * Contains relies on that order for its binary search.
 */
#include "tools/export/frame_ranges.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <system_error>

#include "tools/export/quote.h"

namespace feeder_export {

std::optional<std::uint64_t> ParseDigits(std::string_view text) {
  // Empty text needs its own test, because all_of holds for an empty range.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still exceed 64 bits, which from_chars reports through ec.
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

namespace {

std::string Quoted(std::string_view text) {
  return Quote(text);
}

}  // namespace

bool FrameRanges::Parse(std::string_view text, std::string& error) {
  std::vector<Range> parsed;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // After the last comma the count is far too large, and substr cuts it at the end of the text.
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = ParseDigits(item.substr(0, dash));
    std::optional<std::uint64_t> last = first;
    if (dash != std::string_view::npos) {
      const std::string_view tail = item.substr(dash + 1);
      last = tail.empty() ? std::optional<std::uint64_t>(kOpenEnd) : ParseDigits(tail);
    }
    // Empty text, a doubled comma and a trailing comma as in "3," all end here.
    if (item.empty()) {
      error = "empty range in " + Quoted(text);
      return false;
    }
    if (!first || !last) {
      error = Quoted(item) + " is not a range (N, N-M or N-)";
      return false;
    }
    if (*first == 0) {
      error = Quoted(item) + " starts at frame 0; frames count from 1";
      return false;
    }
    if (*last < *first) {
      error = Quoted(item) + " ends before it starts";
      return false;
    }
    parsed.push_back({*first, *last});
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  std::sort(parsed.begin(), parsed.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<Range> merged;
  // Testing kOpenEnd first keeps last + 1 from wrapping to 0. "5-7,1-2,3" becomes 1-3 and 5-7: 3
  // <= 2 + 1 joins, 5 <= 3 + 1 does not.
  for (const Range& r : parsed) {
    // Overlapping and touching ranges become one.
    if (!merged.empty() && (merged.back().last == kOpenEnd || r.first <= merged.back().last + 1)) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  ranges_ = std::move(merged);
  return true;
}

bool FrameRanges::Contains(std::uint64_t frame) const {
  // The last range that starts at or before the frame is the only one that can hold it.
  const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), frame,
                                      [](std::uint64_t f, const Range& r) { return f < r.first; });
  // With 1-3 and 5-7, frame 4 finds 1-3 and fails 4 <= 3; a frame before the first range has no
  // predecessor to look at.
  return after != ranges_.begin() && frame <= std::prev(after)->last;
}

}  // namespace feeder_export
