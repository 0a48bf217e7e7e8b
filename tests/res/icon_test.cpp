// Checks the icon file the executable carries as IDR_MAINFRAME: nine BMP images, 48, 32 and
// 16 pixels square at 4, 8 and 24 bits per pixel, each wholly inside the file and laid out the
// way an icon loader reads it. The file is made by scripts/make-icons; these checks catch a
// broken or stale regeneration before it reaches the resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef FEEDER_ICON_PATH
#error "FEEDER_ICON_PATH must name the icon file to check"
#endif

namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeader = 40;

struct Expected {
  unsigned size;
  unsigned bitCount;
};

// The order scripts/make-icons writes: by depth, and within a depth from large to small.
constexpr Expected kImages[] = {{48, 4}, {32, 4},  {16, 4},  {48, 8}, {32, 8},
                                {16, 8}, {48, 24}, {32, 24}, {16, 24}};
constexpr std::size_t kImageCount = std::size(kImages);

// Little-endian reads; at() turns a read past the end into a test failure, not a wild read.
unsigned U8(const std::vector<unsigned char>& b, std::size_t at) {
  return b.at(at);
}
std::uint32_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8;
}
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
std::int32_t I32(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

struct Entry {
  unsigned width;
  unsigned height;
  unsigned colourCount;
  unsigned reserved;
  std::uint32_t planes;
  std::uint32_t bitCount;
  std::uint32_t bytes;
  std::uint32_t offset;
};

class IconFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(FEEDER_ICON_PATH, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << FEEDER_ICON_PATH;
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GE(file_.size(), kDirectoryHeader + kImageCount * kEntrySize);
    ASSERT_EQ(U16(file_, 0), 0u) << "reserved word";
    ASSERT_EQ(U16(file_, 2), 1u) << "resource type must be icon";
    ASSERT_EQ(U16(file_, 4), kImageCount);
    for (std::size_t i = 0; i < kImageCount; ++i) {
      const std::size_t at = kDirectoryHeader + i * kEntrySize;
      entries_.push_back({U8(file_, at), U8(file_, at + 1), U8(file_, at + 2), U8(file_, at + 3),
                          U16(file_, at + 4), U16(file_, at + 6), U32(file_, at + 8),
                          U32(file_, at + 12)});
    }
  }

  // True when [offset, offset + bytes) lies inside the file; written so it cannot overflow.
  bool Inside(const Entry& e) const {
    return e.offset <= file_.size() && e.bytes <= file_.size() - e.offset;
  }

  static std::size_t Stride(unsigned width, unsigned bitCount) {
    return (std::size_t{width} * bitCount + 31) / 32 * 4;
  }

  // Colours in the image's palette: the header's count, or all 2^bits when it says 0; images
  // of more than 8 bits per pixel have none.
  std::size_t PaletteColours(const Entry& e) const {
    if (e.bitCount > 8) {
      return 0;
    }
    const std::uint32_t used = U32(file_, e.offset + 32);
    return used == 0 ? std::size_t{1} << e.bitCount : used;
  }

  std::vector<unsigned char> file_;
  std::vector<Entry> entries_;
};

TEST_F(IconFile, DirectoryListsNineImagesBySizeAndDepth) {
  ASSERT_EQ(entries_.size(), kImageCount);
  for (std::size_t i = 0; i < kImageCount; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Entry& e = entries_[i];
    EXPECT_EQ(e.width, kImages[i].size);
    EXPECT_EQ(e.height, kImages[i].size);
    EXPECT_EQ(e.bitCount, kImages[i].bitCount);
    EXPECT_EQ(e.planes, 1u);
    EXPECT_EQ(e.reserved, 0u);
    // Palettes of fewer than 256 colours are counted here; 8 bpp and above say 0.
    EXPECT_EQ(e.colourCount, kImages[i].bitCount == 4 ? 16u : 0u);
  }
}

TEST_F(IconFile, EveryImageLiesInsideTheFileAfterTheDirectoryWithoutOverlap) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Entry& e = entries_[i];
    EXPECT_GE(e.offset, kDirectoryHeader + kImageCount * kEntrySize);
    EXPECT_GE(e.bytes, kBitmapHeader);
    EXPECT_TRUE(Inside(e)) << "offset " << e.offset << " + " << e.bytes << " bytes, file "
                           << file_.size();
    ranges.emplace_back(e.offset, std::uint64_t{e.offset} + e.bytes);
  }
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i - 1].second, ranges[i].first) << "images overlap";
  }
}

// Each image is a bitmap header, its palette, the colour rows and the 1-bit mask rows, both
// padded to 32 bits; the header's height counts both bitmaps. A loader that trusts the
// directory's byte count reads exactly this much.
TEST_F(IconFile, EveryImageIsABitmapMatchingItsEntry) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Entry& e = entries_[i];
    ASSERT_TRUE(Inside(e));
    ASSERT_GE(e.bytes, kBitmapHeader);
    const std::size_t at = e.offset;
    EXPECT_EQ(U32(file_, at), kBitmapHeader);
    EXPECT_EQ(I32(file_, at + 4), static_cast<std::int32_t>(e.width));
    EXPECT_EQ(I32(file_, at + 8), static_cast<std::int32_t>(2 * e.height));
    EXPECT_EQ(U16(file_, at + 12), 1u) << "planes";
    EXPECT_EQ(U16(file_, at + 14), e.bitCount);
    EXPECT_EQ(U32(file_, at + 16), 0u) << "uncompressed";

    const std::size_t paletteColours = PaletteColours(e);
    if (e.bitCount <= 8) {
      EXPECT_LE(paletteColours, std::size_t{1} << e.bitCount);
    }
    const std::size_t expected = kBitmapHeader + 4 * paletteColours +
                                 Stride(e.width, e.bitCount) * e.height +
                                 Stride(e.width, 1) * e.height;
    EXPECT_EQ(e.bytes, expected);
  }
}

// The picture is a rounded square: its corner pixels must be masked out and carry black colour
// (so the screen shows through unchanged), and the centre must be drawn.
TEST_F(IconFile, MaskClearsTheCornersAndKeepsTheCentre) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const Entry& e = entries_[i];
    ASSERT_TRUE(Inside(e));
    const std::size_t n = e.width;
    const std::size_t paletteColours = PaletteColours(e);
    const std::size_t palette = e.offset + kBitmapHeader;
    const std::size_t colour = palette + 4 * paletteColours;
    const std::size_t mask = colour + Stride(e.width, e.bitCount) * n;
    ASSERT_LE(mask + Stride(e.width, 1) * n, std::size_t{e.offset} + e.bytes);

    // Rows are stored bottom-up; x and y here count from the top-left corner.
    auto masked = [&](std::size_t x, std::size_t y) {
      const std::size_t row = mask + (n - 1 - y) * Stride(e.width, 1);
      return (U8(file_, row + x / 8) & (0x80u >> (x % 8))) != 0;
    };
    auto black = [&](std::size_t x, std::size_t y) {
      const std::size_t row = colour + (n - 1 - y) * Stride(e.width, e.bitCount);
      if (e.bitCount == 24) {
        return U8(file_, row + 3 * x) == 0 && U8(file_, row + 3 * x + 1) == 0 &&
               U8(file_, row + 3 * x + 2) == 0;
      }
      unsigned index = U8(file_, row + x * e.bitCount / 8);
      if (e.bitCount == 4) {
        index = x % 2 == 0 ? index >> 4 : index & 0x0Fu;
      }
      const std::size_t entry = palette + 4 * std::size_t{index};
      return index < paletteColours && U8(file_, entry) == 0 && U8(file_, entry + 1) == 0 &&
             U8(file_, entry + 2) == 0;
    };

    const std::size_t last = n - 1;
    const std::pair<std::size_t, std::size_t> corners[] = {
        {0, 0}, {last, 0}, {0, last}, {last, last}};
    for (const auto& [x, y] : corners) {
      EXPECT_TRUE(masked(x, y)) << "corner " << x << "," << y;
      EXPECT_TRUE(black(x, y)) << "corner " << x << "," << y;
    }
    EXPECT_FALSE(masked(n / 2, n / 2)) << "centre";
  }
}

}  // namespace
