// Where the image says it changed: every pixel a drawing, a fill or a copy from another image
// changes lies in a changed and unsent tile, and a copy kept up to date through TakeUnsent alone
// always equals the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/gdi/raster_device.h"

namespace {

constexpr COLORREF kBackground = RGB(240, 240, 240);

// A random mix of everything that writes pixels, on an image whose sides are not whole tiles.
class DamageTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kWidth = 83;
  static constexpr std::int32_t kHeight = 61;

  DamageTest() : bitmap_(kWidth, kHeight, kBackground), device_(bitmap_) {
    EXPECT_TRUE(device_.CreatePen(thin_, PS_SOLID, 1, RGB(200, 0, 0)));
    EXPECT_TRUE(device_.CreatePen(wide_, PS_SOLID, 2, RGB(0, 200, 0)));
    EXPECT_TRUE(device_.CreatePen(dotted_, PS_DOT, 1, RGB(0, 0, 200)));
    mirror_ = Pixels();
    bitmap_.ClearChanged();
    base_ = Pixels();
  }
  ~DamageTest() override {
    device_.DeleteObject(thin_);
    device_.DeleteObject(wide_);
    device_.DeleteObject(dotted_);
  }

  std::vector<std::uint32_t> Pixels() const {
    const std::uint32_t* p = std::as_const(bitmap_).data();
    return {p, p + kWidth * kHeight};
  }

  std::int32_t Coordinate(std::int32_t size) {
    // Mostly near the image, sometimes anywhere in 32 bits.
    if (random_() % 8 == 0) {
      return static_cast<std::int32_t>(random_());
    }
    return static_cast<std::int32_t>(random_() % static_cast<std::uint32_t>(size + 40)) - 20;
  }

  RECT RandomRect() {
    std::int32_t a = Coordinate(kWidth), b = Coordinate(kWidth);
    std::int32_t c = Coordinate(kHeight), d = Coordinate(kHeight);
    return {std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
  }

  // One random drawing operation through the paint context.
  void Draw() {
    CDC* dc = device_.BeginPaint();
    ASSERT_NE(dc, nullptr);
    const CPen* pens[] = {&thin_, &wide_, &dotted_};
    dc->SelectObject(pens[random_() % 3]);
    std::int32_t x = Coordinate(kWidth);
    std::int32_t y = Coordinate(kHeight);
    dc->MoveTo(x, y);
    for (int i = 0; i < 6; ++i) {
      if (random_() % 2 == 0 && x > -1000 && x < 1000 && y > -1000 && y < 1000) {
        // Short segments, as the sweep draws.
        x += static_cast<std::int32_t>(random_() % 21) - 10;
        y += static_cast<std::int32_t>(random_() % 21) - 10;
      } else {
        x = Coordinate(kWidth);
        y = Coordinate(kHeight);
      }
      dc->LineTo(x, y);
    }
    dc->SetPixel(Coordinate(kWidth), Coordinate(kHeight), RGB(1, 2, 3));
    device_.EndPaint();
  }

  void SetRandomClip() {
    Region clip;
    const int rects = 1 + static_cast<int>(random_() % 3);
    for (int i = 0; i < rects; ++i) {
      clip.Add(RandomRect());
    }
    device_.SetClip(clip);
  }

  // The invariants after any step: a pixel that differs from what it was at the last ClearChanged
  // lies in a drawn tile, a pixel that differs from the copy lies in an unsent one.
  void ExpectTracked(int step) {
    const std::vector<std::uint32_t> now = Pixels();
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::uint32_t p = now[static_cast<std::size_t>(y * kWidth + x)];
        if (p != base_[static_cast<std::size_t>(y * kWidth + x)]) {
          ASSERT_TRUE(bitmap_.IsChanged(x, y)) << "step " << step << " at " << x << "," << y;
        }
        if (p != mirror_[static_cast<std::size_t>(y * kWidth + x)]) {
          ASSERT_TRUE(bitmap_.IsUnsent(x, y)) << "step " << step << " at " << x << "," << y;
        }
      }
    }
  }

  // Runs write, which must leave expected(x, y) inside rect and every other pixel as it was.
  template <typename Write, typename Expected>
  void WriteInside(const RECT& rect, Write write, Expected expected, int step) {
    const std::vector<std::uint32_t> before = Pixels();
    write();
    const std::vector<std::uint32_t> after = Pixels();
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
        ASSERT_EQ(after[i], inside ? expected(x, y) : before[i])
            << "step " << step << " at " << x << "," << y;
      }
    }
  }

  void TakeInto(const RECT& rect, bool everything) {
    const std::uint32_t* source = std::as_const(bitmap_).data();
    bitmap_.TakeUnsent(rect, everything, [&](const RECT& r) {
      ASSERT_LT(r.left, r.right);
      ASSERT_LT(r.top, r.bottom);
      ASSERT_LE(r.bottom - r.top, Bitmap::kTileHeight);
      for (std::int32_t y = r.top; y < r.bottom; ++y) {
        for (std::int32_t x = r.left; x < r.right; ++x) {
          mirror_[static_cast<std::size_t>(y * kWidth + x)] = source[y * kWidth + x];
        }
      }
    });
  }

  std::mt19937 random_{20261218};
  Bitmap bitmap_;
  RasterDevice device_;
  CPen thin_, wide_, dotted_;
  std::vector<std::uint32_t> mirror_;
  std::vector<std::uint32_t> base_;              // the pixels at the last ClearChanged
  Bitmap other_{kWidth, kHeight, RGB(7, 8, 9)};  // what copies come from
};

TEST_F(DamageTest, RandomDrawingFillingAndCopyingKeepTrackOfEveryChange) {
  for (int step = 0; step < 3000; ++step) {
    const unsigned what = random_() % 12;
    if (what == 10) {
      bitmap_.ClearChanged();
      base_ = Pixels();
    } else if (what == 11) {
      // A copy from another image: exactly its pixels inside, nothing outside.
      other_.SetPixelValue(Coordinate(kWidth), Coordinate(kHeight), 0xFF000000u | random_());
      const RECT rect = RandomRect();
      WriteInside(
          rect, [&] { bitmap_.CopyFrom(other_, rect); },
          [&](std::int32_t x, std::int32_t y) { return other_.Pixel(x, y); }, step);
    } else if (what < 5) {
      SetRandomClip();
      Draw();
    } else if (what < 8) {
      // An erase: exactly a plain fill inside, nothing outside.
      const RECT rect = RandomRect();
      const COLORREF colour = what == 7 ? RGB(9, 9, 9) : kBackground;
      WriteInside(
          rect, [&] { bitmap_.Fill(rect, colour); },
          [&](std::int32_t, std::int32_t) { return PixelFromColour(colour); }, step);
    } else {
      TakeInto(RandomRect(), what == 9 && random_() % 4 == 0);
    }
    ExpectTracked(step);
  }
  // Taking everything left leaves the copy equal to the image.
  TakeInto({0, 0, kWidth, kHeight}, false);
  EXPECT_EQ(mirror_, Pixels());
}

TEST_F(DamageTest, WritingThroughTheMutablePixelsMarksEverything) {
  TakeInto({0, 0, kWidth, kHeight}, true);
  bitmap_.data()[kWidth * kHeight - 1] = 0xFF000000u;
  EXPECT_TRUE(bitmap_.IsChanged(kWidth - 1, kHeight - 1));
  EXPECT_TRUE(bitmap_.IsUnsent(0, 0));
  ExpectTracked(0);
}

}  // namespace
