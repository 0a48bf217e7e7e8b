#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

// Two implementations of the conversions themselves, with the same results: the standard
// library's floating-point std::to_chars / std::from_chars where it has them, and otherwise
// (the WebAssembly toolchain's library) the C library's "%g" and strtof, run in a "C" locale
// object of their own so that no global locale setting can reach them. Defining
// FEEDER_NUMBER_TEXT_FALLBACK selects the second on any toolchain, so both are tested.
#if defined(__cpp_lib_to_chars) && !defined(FEEDER_NUMBER_TEXT_FALLBACK)
#define FEEDER_NUMBER_TEXT_CHARCONV 1
#else
#define FEEDER_NUMBER_TEXT_CHARCONV 0
#include <locale.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#endif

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

#if !FEEDER_NUMBER_TEXT_CHARCONV
// Makes the "C" locale the calling thread's locale while it lives, and puts back the one before.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    // Without a locale object the thread's locale stays; that is still "C" in the page.
    return c != locale_t{} ? c : LC_GLOBAL_LOCALE;
  }
  locale_t previous_;
};

// Significant digits handed to strtof. Every value halfway between two floats (or between the
// largest float and 2^128) has at most 113 significant digits, so cutting a longer digit string
// after 200 digits and putting a 1 in place of any non-zero rest keeps it on the same side of
// every such value, and rounds exactly as the whole string does.
constexpr std::size_t kKeptDigits = 200;
#endif

// Writes the "%g" text of value (precision 6) into text; returns its length.
std::size_t GeneralText(double value, char (&text)[32]) {
#if FEEDER_NUMBER_TEXT_CHARCONV
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return static_cast<std::size_t>(result.ptr - text);
#else
  const CLocaleScope scope;
  const int length = std::snprintf(text, sizeof text, "%g", value);
  return length > 0 ? std::min(static_cast<std::size_t>(length), sizeof text - 1) : 0;
#endif
}

}  // namespace

std::size_t FormatFixed(double value, int decimals, char* buffer, std::size_t size) {
  decimals = std::clamp(decimals, 0, 17);
  char text[400];  // the longest: "-1.797...e308" written out, and 17 decimals
  std::size_t length = 0;
  if (std::isnan(value)) {
    length = static_cast<std::size_t>(std::copy_n("nan", 3, text) - text);  // of either sign
  } else {
#if FEEDER_NUMBER_TEXT_CHARCONV
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    length = static_cast<std::size_t>(result.ptr - text);
#else
    const CLocaleScope scope;
    const int written = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    length = written > 0 ? std::min(static_cast<std::size_t>(written), sizeof text - 1) : 0;
#endif
  }
  if (size > 0) {
    const std::size_t copied = std::min(length, size - 1);
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
  }
  return length;
}

std::size_t FormatGeneral(double value, char* buffer, std::size_t size) {
  char text[32];  // ample: the longest "%g" text of a double has 13 characters
  const std::size_t length = GeneralText(value, text);
  if (size > 0) {
    const std::size_t copied = std::min(length, size - 1);
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
  }
  return length;
}

std::string FormatGeneral(double value) {
  char text[kFormatGeneralMaxLength + 1];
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
  [[maybe_unused]] bool atLeastOne = false;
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
#if FEEDER_NUMBER_TEXT_CHARCONV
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
#else
  // The number is 0.D1D2D3... x 10^power, D1 its first significant digit. strtof gets it in that
  // form, with at most kKeptDigits digits and an exponent it cannot overflow.
  char digits[kKeptDigits + 2];
  std::size_t kept = 0;
  bool restNonZero = false;
  const std::size_t first = intFirst < intEnd ? intFirst : FirstNonZero(text, fracBegin, fracEnd);
  for (std::size_t p = first; p < fracEnd; ++p) {
    if (!IsDigit(text[p])) {
      continue;  // the point
    }
    if (kept < kKeptDigits) {
      digits[kept++] = text[p];
    } else if (text[p] != '0') {
      restNonZero = true;
    }
  }
  if (restNonZero) {
    digits[kept++] = '1';
  }
  // Where the point stands relative to D1: intDigits places right of it, or zeros left of it.
  // Past 10^15 either way the exponent alone decides, and the sum below cannot overflow.
  constexpr std::uint64_t kExponentLimit = 1'000'000'000'000'000;
  const auto place = intFirst < intEnd ? static_cast<std::int64_t>(intEnd - intFirst)
                                       : -static_cast<std::int64_t>(first - fracBegin);
  std::int64_t power = 0;
  if (expMagnitude > kExponentLimit) {
    power = expNegative ? -1000 : 1000;
  } else {
    const auto exponent = static_cast<std::int64_t>(expMagnitude);
    power = std::clamp<std::int64_t>(place + (expNegative ? -exponent : exponent), -1000, 1000);
  }
  // Beyond +-1000 the value is far outside the float range either way: 10^999 overflows and
  // 10^-1000 is below half the smallest subnormal.
  char decimal[sizeof digits + 16];
  decimal[0] = '0';
  decimal[1] = '.';
  std::memcpy(decimal + 2, digits, kept);
  {
    const CLocaleScope scope;
    std::snprintf(decimal + 2 + kept, sizeof decimal - 2 - kept, "e%d", static_cast<int>(power));
    magnitude = std::strtof(decimal, nullptr);
  }
#endif
  value = negative ? -magnitude : magnitude;
  return scanned;
}
