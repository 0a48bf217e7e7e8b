// Differential fuzzer for ScanFloat, with the C library's strtof in the "C" locale as reference
// (this program never sets a locale). For every input:
//  - no crash, no sanitizer finding;
//  - when ScanFloat reads nothing, the value keeps its bits and strtof finds no decimal number
//    either (it may read the "inf"/"nan" words, which ScanFloat must refuse);
//  - when it reads a number, the span starts after the white space, strtof reads exactly that
//    span to the same bits, and on the whole text strtof's number ends where the span ends,
//    except for hexadecimal forms, where ScanFloat takes only the leading "0";
//  - FormatGeneral of the value read writes what snprintf "%g" writes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/number_text.h"

namespace {

// A NaN with a payload: ScanFloat never produces a NaN, so these bits mean "not written".
constexpr std::uint32_t kUntouchedBits = 0x7fc05a5au;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "scan_float_fuzzer: %s\ntext (%zu bytes): \"", what, text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", byte);
    }
  }
  std::fputs("\"\n", stderr);
  std::abort();
}

// strtof on the text (up to its first NUL); returns how many characters it read.
std::size_t ReferenceScan(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return static_cast<std::size_t>(end - text.c_str());
}

void CheckFormat(float value, const std::string& text) {
  char reference[64];
  std::snprintf(reference, sizeof reference, "%g", static_cast<double>(value));
  if (FormatGeneral(static_cast<double>(value)) != reference) {
    Fail("FormatGeneral differs from snprintf %g", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  float value = std::bit_cast<float>(kUntouchedBits);
  const ScanResult result = ScanFloat(text, value);

  // Where the number may start, and what follows its optional sign.
  std::size_t start = 0;
  while (start < size && IsSpace(text[start])) {
    ++start;
  }
  std::size_t body = start;
  if (body < size && (text[body] == '+' || text[body] == '-')) {
    ++body;
  }
  const bool word = body < size && (Lower(text[body]) == 'i' || Lower(text[body]) == 'n');
  const bool hexPrefix = body + 1 < size && text[body] == '0' && Lower(text[body + 1]) == 'x';

  float whole = 0.0f;
  const std::size_t wholeEnd = ReferenceScan(text, whole);

  if (!result.converted) {
    if (std::bit_cast<std::uint32_t>(value) != kUntouchedBits) {
      Fail("value written although nothing was converted", text);
    }
    if (wholeEnd != 0 && !word) {
      Fail("strtof reads a decimal number that ScanFloat missed", text);
    }
    return 0;
  }

  if (word) {
    Fail("an inf/nan word was converted", text);
  }
  if (result.offset != start) {
    Fail("the number does not start right after the white space", text);
  }
  if (result.length == 0 || result.length > size - result.offset) {
    Fail("the span lies outside the text", text);
  }
  const std::string span = text.substr(result.offset, result.length);
  float reference = 0.0f;
  if (ReferenceScan(span, reference) != span.size()) {
    Fail("strtof does not read the whole span", text);
  }
  if (std::bit_cast<std::uint32_t>(reference) != std::bit_cast<std::uint32_t>(value)) {
    Fail("the value differs from strtof's", text);
  }
  if (hexPrefix) {
    if (result.offset + result.length != body + 1) {
      Fail("a hexadecimal form was read beyond its leading 0", text);
    }
  } else if (wholeEnd != result.offset + result.length) {
    Fail("the span ends elsewhere than strtof's number", text);
  }
  CheckFormat(value, text);
  return 0;
}
