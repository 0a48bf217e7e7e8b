#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// The white space "%f" skips: exactly these six, whatever the locale says.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Position of the first digit other than '0' in [begin, end), or end.
std::size_t FirstNonZero(std::string_view text, std::size_t begin, std::size_t end) {
  while (begin < end && text[begin] == '0') {
    ++begin;
  }
  return begin;
}

}  // namespace

std::size_t FormatGeneral(double value, char* buffer, std::size_t size) {
  char text[32];  // ample: the longest "%g" text of a double has 13 characters
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  const auto length = static_cast<std::size_t>(result.ptr - text);
  if (size > 0) {
    const std::size_t copied = std::min(length, size - 1);
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
  }
  return length;
}

std::string FormatGeneral(double value) {
  char text[FORMAT_GENERAL_MAX_LENGTH + 1];
  const std::size_t length = FormatGeneral(value, text, sizeof text);
  return std::string(text, length);
}

ScanResult ScanFloat(std::string_view text, float& value) {
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size && IsSpace(text[pos])) {
    ++pos;
  }
  const std::size_t start = pos;

  bool negative = false;
  if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  const std::size_t intBegin = pos;
  while (pos < size && IsDigit(text[pos])) {
    ++pos;
  }
  const std::size_t intEnd = pos;
  std::size_t fracBegin = pos;
  std::size_t fracEnd = pos;
  if (pos < size && text[pos] == '.') {
    fracBegin = ++pos;
    while (pos < size && IsDigit(text[pos])) {
      ++pos;
    }
    fracEnd = pos;
  }
  if (intBegin == intEnd && fracBegin == fracEnd) {
    return {};  // no digit at all: "", ".", "-", "e5", "inf", ...
  }

  // The exponent belongs to the number only when at least one digit follows the marker. Its
  // magnitude saturates at UINT64_MAX, which is still larger than any possible digit count, so
  // the range decision below stays exact for every text.
  bool expNegative = false;
  std::uint64_t expMagnitude = 0;
  if (pos < size && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    bool markerNegative = false;
    if (p < size && (text[p] == '+' || text[p] == '-')) {
      markerNegative = text[p] == '-';
      ++p;
    }
    if (p < size && IsDigit(text[p])) {
      expNegative = markerNegative;
      constexpr std::uint64_t kLimit = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;
      while (p < size && IsDigit(text[p])) {
        const auto digit = static_cast<std::uint64_t>(text[p] - '0');
        expMagnitude = expMagnitude <= kLimit ? expMagnitude * 10 + digit
                                              : std::numeric_limits<std::uint64_t>::max();
        ++p;
      }
      pos = p;
    }
  }
  const ScanResult scanned{true, start, pos - start};

  // Is |number| >= 1? Decided from the place of the first significant digit and the exponent,
  // without forming their sum, which could overflow.
  bool atLeastOne = false;
  const std::size_t intFirst = FirstNonZero(text, intBegin, intEnd);
  if (intFirst < intEnd) {
    // Leading digit at 10^(intDigits - 1 + exponent).
    const std::size_t intDigits = intEnd - intFirst;
    atLeastOne = !expNegative || expMagnitude <= intDigits - 1;
  } else {
    const std::size_t fracFirst = FirstNonZero(text, fracBegin, fracEnd);
    if (fracFirst == fracEnd) {
      value = negative ? -0.0f : 0.0f;  // only zeros, whatever the exponent
      return scanned;
    }
    // Leading digit at 10^(exponent - zeros - 1).
    const std::size_t zeros = fracFirst - fracBegin;
    atLeastOne = !expNegative && expMagnitude > zeros;
  }

  // The sign is applied here, so the conversion sees only digits, point and exponent; rounding
  // to nearest is symmetric, so negating afterwards is exact.
  float magnitude = 0.0f;
  const char* first = text.data() + intBegin;
  const char* last = text.data() + pos;
  const std::from_chars_result result =
      std::from_chars(first, last, magnitude, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // The value is left unwritten in this case: a number of at least 1 can only have
    // overflowed, a smaller one only underflowed.
    magnitude = atLeastOne ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (result.ec != std::errc{} || result.ptr != last) {
    return {};  // cannot happen for the validated span; never report a value we did not read
  }
  value = negative ? -magnitude : magnitude;
  return scanned;
}
