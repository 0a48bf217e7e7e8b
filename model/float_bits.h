// The bits of a float, for comparing stored values exactly: 0.0 and -0.0 differ, a NaN equals
// itself. (memcpy, not std::bit_cast: the page's toolchain builds this too and its library has
// none.)
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
