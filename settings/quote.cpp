#include "settings/quote.h"

#include <cstdio>

namespace feeder_export {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The length of the well-formed UTF-8 character at the start of text, 0 when it is none (a
// stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80u) {
    return 1;
  }
  std::size_t length = 0;
  unsigned low = 0x80u;
  unsigned high = 0xBFu;  // the range of the second byte
  if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3;
    low = lead == 0xE0u ? 0xA0u : low;
    high = lead == 0xEDu ? 0x9Fu : high;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4;
    low = lead == 0xF0u ? 0x90u : low;
    high = lead == 0xF4u ? 0x8Fu : high;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(text[i])) {
      return 0;
    }
  }
  return length;
}

// text with every control character written as an escape: a terminal shown the result
// moves no cursor, sets no title and starts no sequence. Tab, line feed and carriage return
// become \t, \n and \r; the other C0 controls, NUL and DEL \xHH; the C1 controls \u0080 to
// \u009F; a byte that is no part of a UTF-8 character \xHH.
void AppendEscaped(std::string_view text, std::string& out) {
  char escape[8];
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = CharacterLength(text.substr(i));
    if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else if (c < 0x20u || c == 0x7Fu || length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else if (c == 0xC2u && static_cast<unsigned char>(text[i + 1]) < 0xA0u) {
      std::snprintf(escape, sizeof escape, "\\u%04X",
                    static_cast<unsigned>(static_cast<unsigned char>(text[i + 1])));
      out += escape;
    } else {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    i += length == 0 ? 1 : length;
  }
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  if (text.size() <= kQuoteLimit) {
    AppendEscaped(text, quoted);
    return quoted + "'";
  }
  std::size_t head = kQuoteHead;
  while (head > 0 && IsContinuation(text[head])) {
    --head;  // the cut falls before the character the byte belongs to
  }
  std::size_t tail = text.size() - kQuoteTail;
  while (tail < text.size() && IsContinuation(text[tail])) {
    ++tail;
  }
  AppendEscaped(text.substr(0, head), quoted);
  quoted += "...";
  AppendEscaped(text.substr(tail), quoted);
  return quoted + "'";
}

}  // namespace feeder_export
