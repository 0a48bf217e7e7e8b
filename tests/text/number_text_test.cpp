#include "text/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();  // 2^-149
// What the value holds before a scan; no text reads as it.
constexpr float kUntouched = 123.25f;

// Copied out, not std::bit_cast, which the WebAssembly toolchain's library lacks.
std::uint32_t Bits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Long texts are shown shortened in failure messages.
std::string Shown(const std::string& text) {
  return text.size() <= 60
             ? "\"" + text + "\""
             : "\"" + text.substr(0, 30) + "...\" (" + std::to_string(text.size()) + " chars)";
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

struct Converted {
  std::string text;
  std::size_t offset;  // where the number starts
  std::size_t length;  // how many characters it takes
  float value;         // compared bit for bit, so -0 and +0 differ
};

void ExpectConverted(const std::vector<Converted>& cases) {
  for (const Converted& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    float value = kUntouched;
    const ScanResult r = ScanFloat(c.text, value);
    EXPECT_TRUE(r.converted);
    EXPECT_EQ(c.offset, r.offset);
    EXPECT_EQ(c.length, r.length);
    EXPECT_EQ(Bits(c.value), Bits(value)) << "expected " << c.value << ", got " << value;
  }
}

TEST(ScanFloat, FieldTextsAsTyped) {
  ExpectConverted({
      // text, where the number starts, its length, the float read
      {"  42", 2, 2, 42.0f},
      {"-3.5e2", 0, 6, -350.0f},
      {".5", 0, 2, 0.5f},
      {"5.", 0, 2, 5.0f},
      {"12abc", 0, 2, 12.0f},
      {"1.5.3", 0, 3, 1.5f},
      {"1e", 0, 1, 1.0f},  // an exponent marker without digits is not part of the number
      {"1e+", 0, 1, 1.0f},
      {"1E-x", 0, 1, 1.0f},
      {"2E+2", 0, 4, 200.0f},
      {"0,14", 0, 1, 0.0f},  // the comma ends the number
      {"0.14", 0, 4, 0.14f},
      {"+.5", 0, 3, 0.5f},
      {"-0", 0, 2, -0.0f},
      {"-0.000e99", 0, 9, -0.0f},
      {"\t\n\v\f\r 7 8", 6, 1, 7.0f},
      {"0x1p3", 0, 1, 0.0f},   // no hexadecimal: the number is the "0"
      {"1e5e3", 0, 3, 1e5f},   // a second exponent is trailing text
      {"007.50", 0, 6, 7.5f},  // leading zeros are just digits
  });
}

TEST(ScanFloat, OutOfRangeBecomesInfinityOrZeroOfTheSameSign) {
  ExpectConverted({
      {"1e39", 0, 4, kInf},
      {"-1e39", 0, 5, -kInf},
      {"1e-50", 0, 5, 0.0f},
      {"-1e-50", 0, 6, -0.0f},
      // The largest float, and the boundary where rounding goes to infinity: the tie between
      // the largest float (odd significand) and 2^128 rounds to even, that is to infinity.
      {"3.40282347e38", 0, 13, kMax},
      {"340282356779733661637539395458142568447", 0, 39, kMax},
      {"340282356779733661637539395458142568448", 0, 39, kInf},
      {"-340282356779733661637539395458142568448", 0, 40, -kInf},
      // The exponent's sign alone does not tell overflow from underflow.
      {"1" + Repeat('0', 50) + "e-5", 0, 54, kInf},
      {"-0." + Repeat('0', 50) + "1e5", 0, 56, -0.0f},
      {"0.1e40", 0, 6, kInf},
      {"10e-47", 0, 6, 0.0f},
  });
}

TEST(ScanFloat, SubnormalsAndHalfwayCasesRoundToNearestEven) {
  ExpectConverted({
      {"1.4e-45", 0, 7, kTiny},
      {"-1.401298464324817e-45", 0, 22, -kTiny},
      {"2.8e-45", 0, 7, 2 * kTiny},
      {"1.1754942e-38", 0, 13, std::numeric_limits<float>::min() - kTiny},  // largest subnormal
      {"1.17549435e-38", 0, 14, std::numeric_limits<float>::min()},
      // Half the smallest subnormal, 2^-150, exactly: a tie that goes to the even value 0 ...
      {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
       "094181060791015625e-46",
       0, 110, 0.0f},
      // ... and just above and below it.
      {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
       "0941810607910156250001e-46",
       0, 114, kTiny},
      {"7.006492321624085e-46", 0, 21, 0.0f},
      {"-7.0064923216240854e-46", 0, 23, -kTiny},
      // 2^24 + 1 and 2^24 + 3 lie halfway between floats and round to the even neighbour.
      {"16777217", 0, 8, 16777216.0f},
      {"16777219", 0, 8, 16777220.0f},
      {"16777217.00000000000000000000000000001", 0, 38, 16777218.0f},
      {"16777216.99999999999999999999999999999", 0, 38, 16777216.0f},
  });
}

TEST(ScanFloat, VeryLongDigitStringsAndHugeExponents) {
  const std::string zeros = Repeat('0', 10000);
  const std::string nines = Repeat('9', 10000);
  const std::string tie = "16777217." + zeros;  // exactly halfway in 10010 digits
  ExpectConverted({
      {"1" + zeros + "e-10000", 0, 10008, 1.0f},
      {"0." + zeros + "1e10001", 0, 10009, 1.0f},
      {"0." + zeros + "1e10000", 0, 10009, 0.1f},
      {tie, 0, tie.size(), 16777216.0f},
      {tie + "1", 0, tie.size() + 1, 16777218.0f},  // the deciding digit is the last one
      {nines, 0, 10000, kInf},
      {"0." + nines, 0, 10002, 1.0f},
      {"-0." + zeros + "1", 0, 10004, -0.0f},
      {zeros + "." + zeros, 0, 20001, 0.0f},
      {"1e99999999999999999999", 0, 22, kInf},
      {"-1e+99999999999999999999", 0, 24, -kInf},
      {"1e-99999999999999999999", 0, 23, 0.0f},
      {"0e99999999999999999999", 0, 22, 0.0f},
      // Exponents at and beyond the 64-bit range; the digits still decide the side of 1.
      {"1e18446744073709551615", 0, 22, kInf},
      {"1e-18446744073709551616", 0, 23, 0.0f},
      {"0.0000000001e-" + nines, 0, 10014, 0.0f},
      {"1e" + zeros + "1", 0, 10003, 10.0f},
      {"2.5e" + zeros, 0, 10004, 2.5f},
  });
}

TEST(ScanFloat, TextWithoutANumberLeavesTheValueUntouched) {
  std::vector<std::string> texts = {"",         "   ",    "abc",   ".",    "-",    "+",
                                    "e5",       "E5",     "inf",   "nan",  "-inf", "+nan",
                                    "INFINITY", "NaN(1)", ".e5",   "-.e5", "+-1",  "--1",
                                    " - 1",     ",5",     "\t.\n", "x0.5", "(1)"};
  // Latin-1 / CP1251 and UTF-8 no-break spaces and a NUL are not white space to "%f".
  texts.insert(texts.end(), {std::string{'\xa0', '1'}, std::string{'\xc2', '\xa0', '1'},
                             std::string{'\0', '1'}});
  for (const std::string& text : texts) {
    SCOPED_TRACE(Shown(text));
    float value = kUntouched;
    const ScanResult r = ScanFloat(text, value);
    EXPECT_FALSE(r.converted);
    EXPECT_EQ(Bits(kUntouched), Bits(value));
  }
}

TEST(ScanFloat, ReadsOnlyTheGivenView) {
  // The view ends inside a longer buffer: nothing past its end may be taken into the number.
  const std::string buffer = "12.5e3";
  float value = kUntouched;
  const ScanResult r = ScanFloat(std::string_view(buffer).substr(0, 5), value);
  EXPECT_TRUE(r.converted);
  EXPECT_EQ(4u, r.length);  // "12.5", the "e" has no digits within the view
  EXPECT_EQ(12.5f, value);
}

struct Formatted {
  double value;
  const char* text;
};

TEST(FormatGeneral, WritesWhatGeneralFormatWrites) {
  const std::vector<Formatted> cases = {
      {120.0, "120"},
      {80.0, "80"},
      {static_cast<double>(0.14f), "0.14"},  // 0.14000000059604645
      {0.0, "0"},
      {-0.0, "-0"},
      {1.5, "1.5"},
      {-350.0, "-350"},
      {123456.0, "123456"},
      {1234567.0, "1.23457e+06"},
      {999999.5, "1e+06"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {1e100, "1e+100"},
      {1e-320, "9.99989e-321"},
      {-1.23456789e-308, "-1.23457e-308"},
      {std::numeric_limits<double>::max(), "1.79769e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Formatted& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, FormatGeneral(c.value));
    // The C library in the "C" locale, which the tests start in, is the reference.
    char reference[64];
    std::snprintf(reference, sizeof reference, "%g", c.value);
    EXPECT_STREQ(reference, FormatGeneral(c.value).c_str());
    EXPECT_LE(std::string(c.text).size(), kFormatGeneralMaxLength);
  }
}

TEST(FormatGeneral, BufferIsCutShortSafelyLikeSnprintf) {
  char buffer[8] = "XXXXXXX";
  EXPECT_EQ(11u, FormatGeneral(1234567.0, buffer, 4));
  EXPECT_STREQ("1.2", buffer);
  EXPECT_EQ('X', buffer[4]);

  EXPECT_EQ(3u, FormatGeneral(120.0, buffer, 0));  // size 0: nothing written
  EXPECT_STREQ("1.2", buffer);

  EXPECT_EQ(4u, FormatGeneral(0.14, buffer, 5));  // exactly enough room
  EXPECT_STREQ("0.14", buffer);

  char longest[kFormatGeneralMaxLength + 1];
  EXPECT_EQ(kFormatGeneralMaxLength, FormatGeneral(-1.23456789e-308, longest, sizeof longest));
  EXPECT_STREQ("-1.23457e-308", longest);
}

TEST(FormatFixed, WritesWhatFixedFormatWritesWhateverTheLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.0 / 3.0, 3, "0.667"},
      {5.0, 2, "5.00"},
      {-0.04, 1, "-0.0"},
      {154.1495, 1, "154.1"},
      {2.5, 0, "2"},
      {0.125, 2, "0.12"},
      {1e20, 1, "100000000000000000000.0"},
      {inf, 1, "inf"},
      {-inf, 0, "-inf"},
      {std::nan(""), 2, "nan"},
      {-std::nan(""), 2, "nan"},
  };
  for (const auto& c : cases) {
    char buffer[64];
    EXPECT_EQ(FormatFixed(c.value, c.decimals, buffer, sizeof buffer), std::strlen(c.text));
    EXPECT_STREQ(buffer, c.text) << c.value;
  }
  char small[4];
  EXPECT_EQ(FormatFixed(2.0 / 3.0, 3, small, sizeof small), 5u);  // cut short, as snprintf
  EXPECT_STREQ(small, "0.6");
}

TEST(NumberText, InitialFieldTextsReadBackAsTheSameFloats) {
  for (const float stored : {120.0f, 80.0f, 0.14f}) {
    const std::string text = FormatGeneral(static_cast<double>(stored));
    SCOPED_TRACE(text);
    float value = kUntouched;
    EXPECT_TRUE(ScanFloat(text, value).converted);
    EXPECT_EQ(Bits(stored), Bits(value));
  }
}

// Many generated values against the C library in the "C" locale: random doubles written with
// "%g", and random decimal texts (up to 30 digits, exponents far beyond the float range on both
// sides) read with strtof, which rounds correctly. A fixed seed keeps failures reproducible.
TEST(NumberText, AgreesWithTheCLibraryOnGeneratedValues) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    const std::uint64_t bits = next();
    std::memcpy(&value, &bits, sizeof value);
    char reference[64];
    std::snprintf(reference, sizeof reference, "%g", value);
    ASSERT_STREQ(reference, FormatGeneral(value).c_str()) << "bits " << bits;
  }
  for (int i = 0; i < 20000; ++i) {
    std::string text = (next() & 1) != 0 ? "-" : "";
    const std::size_t digits = 1 + next() % 30;
    const std::size_t point = next() % (digits + 1);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) {
        text += '.';
      }
      text += static_cast<char>('0' + next() % 10);
    }
    text += "e" + std::to_string(static_cast<int>(next() % 120) - 70);
    SCOPED_TRACE(text);
    float value = kUntouched;
    const ScanResult r = ScanFloat(text, value);
    ASSERT_TRUE(r.converted);
    ASSERT_EQ(text.size(), r.length);
    ASSERT_EQ(Bits(std::strtof(text.c_str(), nullptr)), Bits(value));
  }
}

// Under a locale with a comma decimal point the C library changes its mind; these functions
// must not.
class CommaLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, GetParam()) == nullptr) {
      GTEST_SKIP() << GetParam() << " is not installed (scripts/setup generates it)";
    }
#ifdef __EMSCRIPTEN__
    // This C library writes "." under every locale, so there is no comma to resist.
    GTEST_SKIP() << "the WebAssembly C library has no locale with a decimal comma";
#endif
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
  }

 private:
  std::string saved_;
};

TEST_P(CommaLocale, ResultsDoNotFollowTheLocale) {
  char libc[64];
  std::snprintf(libc, sizeof libc, "%g", 0.5);
  ASSERT_STREQ("0,5", libc) << "the locale should use a decimal comma, else this proves nothing";

  EXPECT_EQ("0.14", FormatGeneral(static_cast<double>(0.14f)));
  EXPECT_EQ("1234.5", FormatGeneral(1234.5));
  EXPECT_EQ("-3.5e-07", FormatGeneral(-3.5e-7));

  float value = kUntouched;
  ScanResult r = ScanFloat(" 0.14", value);
  EXPECT_TRUE(r.converted);
  EXPECT_EQ(5u, r.offset + r.length);
  EXPECT_EQ(Bits(0.14f), Bits(value));

  r = ScanFloat("0,14", value);
  EXPECT_TRUE(r.converted);
  EXPECT_EQ(1u, r.length);
  EXPECT_EQ(Bits(0.0f), Bits(value));

  value = kUntouched;
  EXPECT_FALSE(ScanFloat(std::string{'\xa0', '1'}, value).converted);
  EXPECT_EQ(Bits(kUntouched), Bits(value));
}

INSTANTIATE_TEST_SUITE_P(Locales, CommaLocale, ::testing::Values("de_DE.UTF-8", "ru_RU.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           return name.substr(0, 5);
                         });

}  // namespace
