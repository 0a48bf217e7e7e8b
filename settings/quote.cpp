#include "settings/quote.h"

namespace feeder_export {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

std::string Quote(std::string_view text) {
  if (text.size() <= kQuoteLimit) {
    return "'" + std::string(text) + "'";
  }
  std::size_t head = kQuoteHead;
  while (head > 0 && IsContinuation(text[head])) {
    --head;  // the cut falls before the character the byte belongs to
  }
  std::size_t tail = text.size() - kQuoteTail;
  while (tail < text.size() && IsContinuation(text[tail])) {
    ++tail;
  }
  return "'" + std::string(text.substr(0, head)) + "..." + std::string(text.substr(tail)) + "'";
}

}  // namespace feeder_export
