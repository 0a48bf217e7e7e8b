// How much text an edit field of the layer holds, and the cut that keeps it there.
#pragma once

#include <cstddef>
#include <string_view>

// The most characters an edit field holds, counted in UTF-16 code units as both toolkits count
// them: no value a field is for needs more, and a field with millions of them keeps a toolkit
// busy redrawing it. A back end refuses typing and pasting beyond; the window cuts what is set
// or read.
inline constexpr int kEditTextLimit = 32767;

// The longest start of text (UTF-8) that fits in limit UTF-16 units, never ending inside a
// character: one that needs two units (a surrogate pair) and finds one left is cut whole. A byte
// that starts no valid sequence counts as one unit, as the toolkits show it.
constexpr std::string_view CutToEditLimit(std::string_view text, int limit = kEditTextLimit) {
  std::size_t at = 0;
  int units = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xC0 && lead < 0xE0 ? 2
                                                       : 1;
    length = length < text.size() - at ? length : text.size() - at;
    const int needs = length == 4 ? 2 : 1;
    if (units + needs > limit) {
      break;
    }
    units += needs;
    at += length;
  }
  return text.substr(0, at);
}
