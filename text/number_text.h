// Number <-> text conversion for the parameter fields, independent of the C library locale.
//
// The toolkit sets the C locale from the environment at start-up, so printf/scanf/strtod would
// write and read "0,14" for many users. These functions keep "." as the decimal point always:
// FormatGeneral writes what "%g" writes in the "C" locale, ScanFloat reads what "%f" reads into a
// float in the "C" locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Longest text FormatGeneral can produce, without the terminating NUL ("-1.23457e-308").
inline constexpr std::size_t kFormatGeneralMaxLength = 13;

// Writes `value` as "%g" does: six significant digits, fixed or exponent form by the usual rule,
// trailing zeros and a trailing point dropped ("120", "0.14", "1e+06", "-inf", "nan").
// Like snprintf: writes at most size - 1 characters and a terminating NUL (nothing when size is
// 0) and returns the length of the whole text, so a result >= size means it was cut short.
std::size_t FormatGeneral(double value, char* buffer, std::size_t size);
std::string FormatGeneral(double value);

// Writes `value` as "%.*f" does with `decimals` (0 to 17) digits after the point, rounded to
// nearest ("0.667", "5.00", "-0.0", "inf", "nan"), with FormatGeneral's contract for the buffer.
std::size_t FormatFixed(double value, int decimals, char* buffer, std::size_t size);

// Outcome of ScanFloat. When `converted` is false nothing was read and the value was not touched.
// Otherwise text.substr(offset, length) is exactly the number that was read: `offset` is past the
// leading white space, and offset + length == text.size() means nothing follows the number.
struct ScanResult {
  bool converted = false;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Reads a number from the start of `text` into `value` as "%f" does for a float:
//  - leading " \t\n\v\f\r" is skipped;
//  - an optional "+" or "-", then digits with an optional "." and more digits, at least one
//    digit in all;
//  - then, only if digits follow it (after an optional sign), an "e" or "E" exponent;
//  - the number ends at the first character that does not fit; the rest is not looked at.
// No "inf", "nan" or hexadecimal forms, no comma as decimal point. The value is the float
// nearest to the decimal number (ties to even); beyond the float range it is an infinity of the
// number's sign, below half the smallest subnormal a zero of the number's sign. Any length of
// digits and any size of exponent is handled in time linear in the text.
ScanResult ScanFloat(std::string_view text, float& value);
