// How a message shows a path or an argument the user gave.
#pragma once

#include <string>
#include <string_view>

namespace feeder_export {

// Longest text quoted whole; a longer one keeps its first kQuoteHead and last kQuoteTail bytes
// (never splitting a UTF-8 character) with "..." between them.
inline constexpr std::size_t kQuoteLimit = 80;
inline constexpr std::size_t kQuoteHead = 30;
inline constexpr std::size_t kQuoteTail = 40;

// The text in single quotes, shortened as above, with every control character (NUL, C0, DEL,
// C1) and every byte that is no part of a UTF-8 character written as a visible escape, so the
// result is safe to print to a terminal. The text may hold NUL bytes: its length is its size.
std::string Quote(std::string_view text);

}  // namespace feeder_export
