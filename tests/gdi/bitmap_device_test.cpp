// The pixel image, SetPixel and the paint devices' bookkeeping and faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/gdi/raster_device.h"

namespace {

// Checks an in-memory image of 32-bit pixels and the device that paints on it. The first tests use
// the image alone: pixel layout, access past its edges, filling and resizing. The rest go through
// the device in the order a paint needs: set the clip, ask for an erase, begin the paint, draw
// through the context it returns, end the paint. They read the result back from the image, which
// the device shares with the test. The last tests make the device fail on request and compare its
// pen counts.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Bitmap, PixelLayoutIsRgb32RowMajor) {
  Bitmap bitmap(3, 2, RGB(1, 2, 3));
  // Three pixels of 4 bytes make a 12-byte row, with no padding, so pixel (2, 1) is element 1 * 3
  // + 2 = 5.
  EXPECT_EQ(bitmap.strideBytes(), 12u);
  EXPECT_EQ(bitmap.data()[0], 0xFF010203u);
  bitmap.SetPixelValue(2, 1, PixelFromColour(RGB(0xAA, 0xBB, 0xCC)));
  EXPECT_EQ(bitmap.data()[1 * 3 + 2], 0xFFAABBCCu);
  EXPECT_EQ(bitmap.Colour(2, 1), RGB(0xAA, 0xBB, 0xCC));
  EXPECT_EQ(ColourFromPixel(PixelFromColour(RGB(9, 8, 7))), RGB(9, 8, 7));
}

TEST(Bitmap, OutOfRangeAccessIsHarmless) {
  Bitmap bitmap(4, 4, RGB(5, 5, 5));
  // One step past each edge, then the extremes. Without a range check, (4, 0) would be element 4,
  // which is really pixel (0, 1), and the extreme coordinates would overflow 32-bit index
  // arithmetic; the loop below would show such a stray write.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {kMin, kMin}, {kMax, kMax}}) {
    EXPECT_EQ(bitmap.Pixel(x, y), 0u);
    bitmap.SetPixelValue(x, y, 0xFFFFFFFFu);
  }
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(bitmap.Colour(x, y), RGB(5, 5, 5));
    }
  }
}

TEST(Bitmap, FillIsLimitedToTheImage) {
  Bitmap bitmap(5, 4, RGB(0, 0, 0));
  // Right and bottom are exclusive and get cut to the image, so this covers x 3 to 4 and y 2 to 3.
  // The next rectangle covers only (0, 0), and its width, 1 - kMin, does not fit in 32 bits.
  bitmap.Fill({3, 2, kMax, kMax}, RGB(9, 9, 9));
  bitmap.Fill({kMin, kMin, 1, 1}, RGB(7, 7, 7));
  bitmap.Fill({2, 2, 2, 4}, RGB(1, 1, 1));  // empty
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      const COLORREF expected = (x >= 3 && y >= 2) ? RGB(9, 9, 9)
                                : (x < 1 && y < 1) ? RGB(7, 7, 7)
                                                   : RGB(0, 0, 0);
      EXPECT_EQ(bitmap.Colour(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Bitmap, ResizeKeepsPixelsOnlyWhenTheSizeStays) {
  Bitmap bitmap(4, 3, RGB(1, 1, 1));
  bitmap.SetPixelValue(1, 1, PixelFromColour(RGB(2, 2, 2)));
  // With the size unchanged, the fill colour is ignored and both earlier colours survive.
  bitmap.Resize(4, 3, RGB(3, 3, 3));
  EXPECT_EQ(bitmap.Colour(1, 1), RGB(2, 2, 2));
  EXPECT_EQ(bitmap.Colour(0, 0), RGB(1, 1, 1));

  bitmap.Resize(6, 2, RGB(3, 3, 3));
  EXPECT_EQ(bitmap.width(), 6);
  EXPECT_EQ(bitmap.height(), 2);
  EXPECT_EQ(bitmap.Colour(1, 1), RGB(3, 3, 3));
  EXPECT_EQ(bitmap.Colour(5, 1), RGB(3, 3, 3));

  // One side of zero or less empties the image, so the valid 7 is dropped as well.
  bitmap.Resize(-3, 7);
  EXPECT_EQ(bitmap.width(), 0);
  EXPECT_EQ(bitmap.height(), 0);
  EXPECT_EQ(Bitmap(5, 0).width(), 0);
}

TEST(RasterDC, SetPixelIsClippedAndConvertsTheColour) {
  Bitmap bitmap(10, 10, RGB(0, 0, 0));
  RasterDevice device(bitmap);
  Region clip({2, 2, 6, 6});
  clip.Add({8, 8, 20, 20});
  device.SetClip(clip);
  CDC* dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  dc->SetPixel(3, 4, RGB(0x12, 0x34, 0x56));
  dc->SetPixel(9, 9, RGB(1, 2, 3));
  // In turn: left of the first rectangle, on its exclusive right and bottom edges, between the two
  // rectangles, inside the second but off the image, then off everything.
  for (auto [x, y] : {std::pair{1, 4}, {6, 4}, {3, 6}, {7, 7}, {10, 9}, {-1, -1}, {kMin, kMax}}) {
    dc->SetPixel(x, y, RGB(255, 255, 255));
  }
  device.EndPaint();
  EXPECT_EQ(bitmap.Pixel(3, 4), 0xFF123456u);
  EXPECT_EQ(bitmap.Colour(9, 9), RGB(1, 2, 3));
  int changed = 0;
  for (std::int32_t y = 0; y < 10; ++y) {
    for (std::int32_t x = 0; x < 10; ++x) {
      changed += bitmap.Colour(x, y) != RGB(0, 0, 0) ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 2);
}

TEST(RasterDevice, EraseFillsExactlyTheClipRectangles) {
  constexpr COLORREF kErase = RGB(240, 240, 240);
  Bitmap bitmap(8, 6, RGB(0, 0, 0));
  RasterDevice device(bitmap);
  // Cut to the 8 by 6 image, the clip leaves x 0 to 1 with y 0 to 1, and x 5 to 7 on row 3.
  Region clip({-5, -5, 2, 2});
  clip.Add({5, 3, 100, 4});
  device.SetClip(clip);
  device.EraseClip(kErase);
  device.Settle();  // a paint that never opened its context still erases
  for (std::int32_t y = 0; y < 6; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) {
      const bool inside = (x < 2 && y < 2) || (x >= 5 && y == 3);
      EXPECT_EQ(bitmap.Colour(x, y), inside ? kErase : RGB(0, 0, 0)) << x << "," << y;
    }
  }
}

TEST(RasterDevice, EachPaintStartsWithAFreshContext) {
  Bitmap bitmap(4, 4);
  RasterDevice device(bitmap);
  CPen pen;
  ASSERT_TRUE(device.CreatePen(pen, PS_SOLID, 1, RGB(1, 1, 1)));
  CDC* dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(device.painting());
  dc->SelectObject(&pen);
  dc->MoveTo(3, 2);
  device.EndPaint();
  EXPECT_FALSE(device.painting());
  EXPECT_EQ(device.dc().selectedPen(), nullptr);  // no pointer to a pen that dies with its paint

  dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(device.dc().selectedPen(), nullptr);
  EXPECT_EQ(device.dc().currentX(), 0);
  EXPECT_EQ(device.dc().currentY(), 0);
  // SelectObject returns the pen selected before: none at first, then this one when null deselects
  // it.
  EXPECT_EQ(dc->SelectObject(&pen), nullptr);
  EXPECT_EQ(dc->SelectObject(nullptr), &pen);
  device.EndPaint();
  device.DeleteObject(pen);
}

TEST(FaultablePaintDevice, PaintContextFailsOnceWhenAsked) {
  Bitmap bitmap(4, 4);
  RasterDevice device(bitmap);
  device.FailNextPaintContext();
  EXPECT_EQ(device.BeginPaint(), nullptr);
  // A refused paint does not count as begun, so the next BeginPaint needs no EndPaint first.
  EXPECT_FALSE(device.painting());
  EXPECT_NE(device.BeginPaint(), nullptr);
  device.EndPaint();
}

TEST(FaultablePaintDevice, TheKthPenCreationFailsOnceAndPensAreCounted) {
  Bitmap bitmap(4, 4);
  RasterDevice device(bitmap);
  CPen pens[5];
  // The count starts at this call and includes attempts, so pens[2] fails at the third and its
  // retry, the fourth, succeeds.
  device.FailPenCreation(3);
  EXPECT_TRUE(device.CreatePen(pens[0], PS_SOLID, 2, RGB(1, 0, 0)));
  EXPECT_TRUE(device.CreatePen(pens[1], PS_DOT, 1, RGB(2, 0, 0)));
  EXPECT_FALSE(device.CreatePen(pens[2], PS_SOLID, 1, RGB(3, 0, 0)));
  EXPECT_FALSE(pens[2].IsCreated());
  EXPECT_TRUE(device.CreatePen(pens[2], PS_SOLID, 1, RGB(3, 0, 0)));
  EXPECT_TRUE(device.CreatePen(pens[3], PS_SOLID, 1, RGB(4, 0, 0)));
  EXPECT_EQ(device.livePens(), 4);
  EXPECT_EQ(device.pensCreated(), 4u);

  device.DeleteObject(pens[1]);
  device.DeleteObject(pens[1]);  // a second release of the same pen changes nothing
  EXPECT_EQ(device.livePens(), 3);

  device.FailPenCreation(1);
  device.FailPenCreation(0);  // turned off again
  EXPECT_TRUE(device.CreatePen(pens[4], PS_SOLID, 1, RGB(5, 0, 0)));
  // pens[1] is released yet again here, and the live count must still end at 0, not below.
  for (CPen& pen : pens) {
    device.DeleteObject(pen);
  }
  EXPECT_EQ(device.livePens(), 0);
  // Releases do not lower this total: four pens before and one after make 5, with the failed
  // attempt left out.
  EXPECT_EQ(device.pensCreated(), 5u);
}

}  // namespace

// A paint's clip and erase are fixed when it starts: asking for another during it is a fault
// in the caller, caught in debug builds and ignored otherwise.
TEST(RasterDeviceDeathTest, TheClipCannotChangeDuringAPaint) {
  Bitmap bitmap(4, 4);
  RasterDevice device(bitmap);
  device.SetClip({0, 0, 4, 4});
  ASSERT_NE(device.BeginPaint(), nullptr);
  EXPECT_DEBUG_DEATH(device.SetClip({0, 0, 1, 1}), "painting");
  EXPECT_DEBUG_DEATH(device.EraseClip(RGB(1, 1, 1)), "painting");
#ifdef NDEBUG
  // Without debug checks the two calls above run in this very process, so the clip set before the
  // paint must have survived them. In debug builds they die in a child process, which leaves this
  // paint open for EndPaint either way.
  EXPECT_EQ(device.clip(), Region({0, 0, 4, 4}));
#endif
  device.EndPaint();
}
