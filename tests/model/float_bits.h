// Bit-exact comparison of floats: 0.0 and -0.0 differ, NaN equals itself.
#pragma once

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

inline std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

#define EXPECT_FLOAT_BITS(expected, actual) \
  EXPECT_EQ(Bits(expected), Bits(actual)) << "expected " << (expected) << ", got " << (actual)
