// Lines of the raster surface: the end-pixel rule, pen widths, the dotted pattern, and clipping
// that neither changes the pixels nor costs more than the visible part.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/raster_device.h"

namespace {

__extension__ typedef __int128 Int128;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr COLORREF kInk = RGB(200, 100, 50);

using Pixel = std::pair<std::int32_t, std::int32_t>;
using PixelSet = std::set<Pixel>;

enum class PenKind { Solid1, Solid2, Dot };

struct Segment {
  std::int32_t x0, y0, x1, y1;
};

std::string Describe(const Segment& s) {
  std::ostringstream text;
  text << "(" << s.x0 << ", " << s.y0 << ") to (" << s.x1 << ", " << s.y1 << ")";
  return text.str();
}

PixelSet Painted(const Bitmap& bitmap, COLORREF background = kBackground) {
  PixelSet painted;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      if (bitmap.Colour(x, y) != background) {
        painted.insert({x, y});
      }
    }
  }
  return painted;
}

// Draws one line on its own paint, with a fresh pen of the given kind, clipped to clip (the
// whole bitmap when empty).
void DrawLine(Bitmap& bitmap, const Segment& s, PenKind kind, std::vector<RECT> clip = {},
              COLORREF colour = kInk) {
  RasterDevice device(bitmap);
  if (clip.empty()) {
    clip.push_back({0, 0, bitmap.width(), bitmap.height()});
  }
  Region region;
  for (const RECT& r : clip) {
    region.Add(r);
  }
  device.SetClip(region);
  CPen pen;
  const int style = kind == PenKind::Dot ? PS_DOT : PS_SOLID;
  const int width = kind == PenKind::Solid2 ? 2 : 1;
  ASSERT_TRUE(device.CreatePen(pen, style, width, colour));
  CDC* dc = device.BeginPaint();
  ASSERT_NE(dc, nullptr);
  dc->SelectObject(&pen);
  dc->MoveTo(s.x0, s.y0);
  dc->LineTo(s.x1, s.y1);
  device.EndPaint();
  device.DeleteObject(pen);
}

PixelSet DrawAlone(std::int32_t width, std::int32_t height, const Segment& s, PenKind kind,
                   std::vector<RECT> clip = {}) {
  Bitmap bitmap(width, height, kBackground);
  DrawLine(bitmap, s, kind, std::move(clip));
  return Painted(bitmap);
}

// The documented pixel rule, evaluated step by step for the steps whose major coordinate lies
// in the image: step i paints minor offset floor((2 i dm + n) / 2n); no end pixel; a 2-pixel
// pen adds the pixel one further along the minor axis; a dotted pen paints steps i % 4 < 2.
PixelSet Expected(std::int32_t width, std::int32_t height, const Segment& s, PenKind kind) {
  const std::int64_t dx = std::int64_t{s.x1} - s.x0;
  const std::int64_t dy = std::int64_t{s.y1} - s.y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t dm = xMajor ? std::llabs(dy) : std::llabs(dx);
  const std::int64_t a0 = xMajor ? s.x0 : s.y0;
  const std::int64_t b0 = xMajor ? s.y0 : s.x0;
  const std::int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;
  PixelSet expected;
  for (std::int64_t a = 0; a < majorSize; ++a) {
    const std::int64_t i = (a - a0) * sa;
    if (i < 0 || i >= n || (kind == PenKind::Dot && i % 4 >= 2)) {
      continue;
    }
    const auto k = static_cast<std::int64_t>((Int128{2} * i * dm + n) / (Int128{2} * n));
    for (std::int64_t extra = 0; extra <= (kind == PenKind::Solid2 ? 1 : 0); ++extra) {
      const std::int64_t b = b0 + sb * k + extra;
      if (b >= 0 && b < minorSize) {
        expected.insert(xMajor ? Pixel{static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)}
                               : Pixel{static_cast<std::int32_t>(b), static_cast<std::int32_t>(a)});
      }
    }
  }
  return expected;
}

TEST(Line, StopsJustBeforeItsEndPixelInEveryDirection) {
  const std::vector<std::pair<int, int>> deltas = {
      {37, 11}, {11, 37}, {-11, 37}, {-37, 11}, {-37, -11}, {-11, -37}, {11, -37}, {37, -11},
      {20, 0},  {-20, 0}, {0, 20},   {0, -20},  {15, 15},   {-15, 15},  {15, -15}, {-15, -15},
      {1, 0},   {0, -1},  {1, 1},    {2, 1},    {-1, 2},    {40, 39},   {3, -40}};
  for (auto [dx, dy] : deltas) {
    const Segment s{50, 50, 50 + dx, 50 + dy};
    SCOPED_TRACE(Describe(s));
    const PixelSet painted = DrawAlone(101, 101, s, PenKind::Solid1);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = xMajor ? std::abs(dx) : std::abs(dy);
    const int db = xMajor ? dy : dx;
    ASSERT_EQ(painted.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(painted.count({s.x0, s.y0}));
    EXPECT_FALSE(painted.count({s.x1, s.y1}));
    // One pixel per step before the end, each within half a pixel of the ideal line.
    std::set<int> majors;
    for (auto [x, y] : painted) {
      const int i = std::abs(xMajor ? x - s.x0 : y - s.y0);
      const int b = xMajor ? y - s.y0 : x - s.x0;
      majors.insert(i);
      EXPECT_LT(i, n);
      EXPECT_LE(std::abs(2 * b * n - 2 * i * db), n) << x << "," << y;
      EXPECT_EQ((xMajor ? x - s.x0 : y - s.y0) * (xMajor ? dx : dy) >= 0, true) << x << "," << y;
    }
    EXPECT_EQ(majors.size(), static_cast<std::size_t>(n));
  }
}

TEST(Line, KnownShapes) {
  struct Case {
    Segment s;
    PenKind kind;
    PixelSet pixels;
  };
  const std::vector<Case> cases = {
      // A tie (half way between two rows) goes to the row away from the start.
      {{0, 0, 4, 1}, PenKind::Solid1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{4, 1, 0, 0}, PenKind::Solid1, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {{3, 3, 3, 3}, PenKind::Solid1, {}},
      // 2 pixels: the extra one below an x-major line, right of a y-major one.
      {{2, 5, 6, 5},
       PenKind::Solid2,
       {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}},
      {{5, 6, 5, 3}, PenKind::Solid2, {{5, 6}, {5, 5}, {5, 4}, {6, 6}, {6, 5}, {6, 4}}},
      {{1, 1, 4, 4}, PenKind::Solid2, {{1, 1}, {2, 2}, {3, 3}, {1, 2}, {2, 3}, {3, 4}}},
      // Dotted: two on, two off from the first pixel, whichever way the line runs.
      {{0, 2, 11, 2}, PenKind::Dot, {{0, 2}, {1, 2}, {4, 2}, {5, 2}, {8, 2}, {9, 2}}},
      {{11, 2, 0, 2}, PenKind::Dot, {{11, 2}, {10, 2}, {7, 2}, {6, 2}, {3, 2}, {2, 2}}},
      {{7, 0, 7, 7}, PenKind::Dot, {{7, 0}, {7, 1}, {7, 4}, {7, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.s));
    EXPECT_EQ(DrawAlone(16, 16, c.s, c.kind), c.pixels);
  }
}

TEST(Line, TwoPixelPenIsTwoWideHorizontallyAndVertically) {
  for (const Segment& s : {Segment{3, 10, 40, 10}, Segment{40, 10, 3, 10}, Segment{10, 3, 10, 40},
                           Segment{10, 40, 10, 3}}) {
    SCOPED_TRACE(Describe(s));
    const PixelSet painted = DrawAlone(50, 50, s, PenKind::Solid2);
    std::set<std::int32_t> across;  // rows of a horizontal line, columns of a vertical one
    for (auto [x, y] : painted) {
      across.insert(s.y0 == s.y1 ? y : x);
    }
    EXPECT_EQ(across.size(), 2u);
    EXPECT_EQ(painted.size(), 2u * 37u);
  }
  // Any width from 2 on draws the same two pixels; 0 and 1 draw one.
  Bitmap wide(20, 20, kBackground);
  RasterDevice device(wide);
  device.SetClip({0, 0, 20, 20});
  CPen pen7;
  CPen pen0;
  ASSERT_TRUE(device.CreatePen(pen7, PS_SOLID, 7, kInk));
  ASSERT_TRUE(device.CreatePen(pen0, PS_SOLID, 0, kInk));
  CDC* dc = device.BeginPaint();
  dc->SelectObject(&pen7);
  dc->MoveTo(1, 1);
  dc->LineTo(15, 9);
  dc->SelectObject(&pen0);
  dc->MoveTo(1, 15);
  dc->LineTo(15, 19);
  device.EndPaint();
  PixelSet expected = Expected(20, 20, {1, 1, 15, 9}, PenKind::Solid2);
  expected.merge(Expected(20, 20, {1, 15, 15, 19}, PenKind::Solid1));
  EXPECT_EQ(Painted(wide), expected);
}

TEST(Line, DottedGapsKeepWhatWasThere) {
  Bitmap bitmap(12, 3, kBackground);
  bitmap.Fill({0, 1, 12, 2}, RGB(1, 2, 3));
  DrawLine(bitmap, {0, 1, 12, 1}, PenKind::Dot, {}, RGB(120, 120, 120));
  for (std::int32_t x = 0; x < 12; ++x) {
    EXPECT_EQ(bitmap.Colour(x, 1), x % 4 < 2 ? RGB(120, 120, 120) : RGB(1, 2, 3)) << x;
  }
}

TEST(Line, WithoutALivePenOnlyMoves) {
  Bitmap bitmap(20, 20, kBackground);
  RasterDevice device(bitmap);
  device.SetClip({0, 0, 20, 20});
  CPen pen;
  ASSERT_TRUE(device.CreatePen(pen, PS_SOLID, 2, kInk));
  CDC* dc = device.BeginPaint();
  dc->MoveTo(1, 1);
  dc->LineTo(10, 1);  // no pen selected
  dc->SelectObject(&pen);
  device.DeleteObject(pen);  // released while selected
  dc->LineTo(10, 10);
  EXPECT_EQ(device.dc().currentX(), 10);
  EXPECT_EQ(device.dc().currentY(), 10);
  EXPECT_EQ(device.livePens(), 0);
  ASSERT_TRUE(device.CreatePen(pen, PS_SOLID, 1, kInk));  // the same object made anew draws
  dc->LineTo(10, 15);
  device.EndPaint();
  device.DeleteObject(pen);
  EXPECT_EQ(Painted(bitmap), Expected(20, 20, {10, 10, 10, 15}, PenKind::Solid1));
}

// Lines that run along, start on or end on the edges of a clip rectangle, where a 2-pixel
// pen's second pixel or a line's first pixel lies just outside.
TEST(Line, ClipEdgesAreExact) {
  const RECT clip{10, 10, 30, 30};
  const std::vector<Segment> segments = {
      {12, 29, 25, 29}, {25, 29, 12, 29}, {12, 9, 25, 9},   {29, 12, 29, 25}, {29, 25, 29, 12},
      {9, 12, 9, 25},   {30, 15, 12, 15}, {12, 15, 30, 15}, {15, 30, 15, 12}, {15, 12, 15, 30},
      {10, 10, 29, 29}, {29, 29, 10, 10}, {30, 30, 10, 10}, {10, 29, 29, 10}, {12, 28, 27, 29},
      {28, 12, 29, 27}, {9, 9, 30, 30},   {29, 10, 10, 29}};
  for (const Segment& s : segments) {
    for (PenKind kind : {PenKind::Solid1, PenKind::Solid2, PenKind::Dot}) {
      SCOPED_TRACE(Describe(s) + " pen " + std::to_string(static_cast<int>(kind)));
      PixelSet expected;
      for (const Pixel& p : Expected(40, 40, s, kind)) {
        if (p.first >= clip.left && p.first < clip.right && p.second >= clip.top &&
            p.second < clip.bottom) {
          expected.insert(p);
        }
      }
      EXPECT_EQ(DrawAlone(40, 40, s, kind, {clip}), expected);
    }
  }
}

// Random lines, partly outside the image, against random clip rectangles (overlapping, some
// reaching beyond the image): inside the clip each pixel is that of the same line drawn
// unclipped on a larger image; outside it nothing changes.
TEST(Line, ClippingShowsExactlyTheUnclippedPixels) {
  constexpr std::int32_t kSize = 40;
  constexpr std::int32_t kMargin = 30;
  constexpr std::int32_t kBig = kSize + 2 * kMargin + 2;
  std::mt19937 random(20240607u);
  std::uniform_int_distribution<std::int32_t> coordinate(-kMargin, kSize + kMargin - 1);
  std::uniform_int_distribution<std::int32_t> edge(-10, kSize + 10);
  std::uniform_int_distribution<int> count(1, 3);
  const PenKind kinds[] = {PenKind::Solid1, PenKind::Solid2, PenKind::Dot};
  for (int trial = 0; trial < 3000; ++trial) {
    const Segment s{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    const PenKind kind = kinds[trial % 3];
    std::vector<RECT> clip;
    for (int r = count(random); r > 0; --r) {
      std::int32_t a = edge(random);
      std::int32_t b = edge(random);
      std::int32_t c = edge(random);
      std::int32_t d = edge(random);
      clip.push_back({std::min(a, b), std::min(c, d), std::max(a, b) + 1, std::max(c, d) + 1});
    }
    SCOPED_TRACE(Describe(s) + " trial " + std::to_string(trial));

    Bitmap whole(kBig, kBig, kBackground);
    DrawLine(whole, {s.x0 + kMargin, s.y0 + kMargin, s.x1 + kMargin, s.y1 + kMargin}, kind);
    Bitmap clipped(kSize, kSize, kBackground);
    DrawLine(clipped, s, kind, clip);

    Region region;
    for (const RECT& r : clip) {
      region.Add(r);
    }
    int mismatches = 0;
    for (std::int32_t y = 0; y < kSize; ++y) {
      for (std::int32_t x = 0; x < kSize; ++x) {
        const COLORREF expected =
            region.Contains(x, y) ? whole.Colour(x + kMargin, y + kMargin) : kBackground;
        mismatches += clipped.Colour(x, y) != expected ? 1 : 0;
      }
    }
    ASSERT_EQ(mismatches, 0);
  }
}

// Endpoints anywhere in 32 bits: only the visible part is stepped, and it shows the pixels of
// the whole line.
TEST(Line, FarEndpointsDrawTheirVisiblePart) {
  const std::vector<std::pair<Segment, PenKind>> cases = {
      {{200, 200, kMax, kMin}, PenKind::Solid1},         {{kMax, kMin, 200, 200}, PenKind::Solid2},
      {{kMin, kMin, kMax, kMax}, PenKind::Solid1},       {{kMax, kMax, kMin, kMin}, PenKind::Dot},
      {{kMin, 100, kMax, 300}, PenKind::Solid2},         {{kMax, 0, kMin, 399}, PenKind::Dot},
      {{300, kMin, 301, kMax}, PenKind::Solid1},         {{-7, kMax, 599, kMin}, PenKind::Solid2},
      {{kMin, -1, kMax, -1}, PenKind::Solid2},    // above the image but for its second row
      {{kMin, 400, kMax, 400}, PenKind::Solid1},  // just below the image
      {{-1000000000, 399, 1000000000, 0}, PenKind::Dot},
  };
  for (const auto& [s, kind] : cases) {
    SCOPED_TRACE(Describe(s));
    EXPECT_EQ(DrawAlone(600, 400, s, kind), Expected(600, 400, s, kind));
  }
  // The line to the far corner leaves the image at its top edge along the diagonal.
  PixelSet diagonal;
  for (std::int32_t i = 0; i <= 200; ++i) {
    diagonal.insert({200 + i, 200 - i});
  }
  EXPECT_EQ(DrawAlone(600, 400, {200, 200, kMax, kMin}, PenKind::Solid1, {{0, 0, 600, 400}}),
            diagonal);
}

// Lines that cross a clip rectangle top to bottom from far beyond the image, mixed in one paint
// with pixels, short and dotted lines and lines across them, under one to three clip rectangles
// that cut a wide pen's two strands differently: the picture is that of the pixel rule applied
// operation by operation, in the order of drawing.
TEST(Line, MixedDrawingUnderSeveralClipRectanglesFollowsThePixelRule) {
  constexpr std::int32_t kWidth = 48;
  constexpr std::int32_t kHeight = 30;
  struct Op {
    int kind;  // 0 .. 2: a line with that pen kind, 3: a pixel
    Segment s;
    COLORREF colour;
  };
  std::mt19937 random(20261219u);
  const auto below = [&](std::int32_t n) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
  };
  const auto op = [&]() {
    const COLORREF colour = RGB(static_cast<std::uint8_t>(below(256)), 7, 9);
    const std::int32_t x = 20 + below(8);  // most operations meet the same few columns
    switch (below(7)) {
      case 0:
      case 1:  // through every row, far beyond the image, one or two columns across
        return Op{below(2), {x, kMin + below(1000), x + below(3), kMax - below(1000)}, colour};
      case 2:  // a short line among them
        return Op{below(3), {x, below(kHeight), x + below(5) - 2, below(kHeight)}, colour};
      case 3:  // a line across them
        return Op{below(3), {0, below(kHeight), kWidth, below(kHeight)}, colour};
      case 4:  // a dotted line through every row
        return Op{2, {x, -5 - below(3), x, kHeight + 5}, colour};
      case 5:  // through every row, one column further on the way down
        return Op{below(2), {x, -below(20), x + 1, kHeight + below(20)}, colour};
      default:
        return Op{3, {x, below(kHeight), 0, 0}, colour};
    }
  };
  const PenKind kinds[] = {PenKind::Solid1, PenKind::Solid2, PenKind::Dot};
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::vector<Op> ops(12);
    for (Op& o : ops) {
      o = op();
    }
    Region region;
    for (int r = 1 + below(3); r > 0; --r) {
      const std::int32_t top = below(kHeight);
      region.Add({below(kWidth / 2), trial % 2 == 0 ? 0 : top, kWidth - below(kWidth / 2),
                  trial % 2 == 0 ? kHeight : top + 1 + below(kHeight - top)});
    }

    // One paint for everything.
    Bitmap together(kWidth, kHeight, kBackground);
    {
      RasterDevice device(together);
      device.SetClip(region);
      CPen pens[3];
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(device.CreatePen(pens[k], k == 2 ? PS_DOT : PS_SOLID, k == 1 ? 2 : 1, kInk));
      }
      CDC* dc = device.BeginPaint();
      ASSERT_NE(dc, nullptr);
      std::vector<CPen> coloured(ops.size());
      for (std::size_t i = 0; i < ops.size(); ++i) {
        const Op& o = ops[i];
        if (o.kind == 3) {
          dc->SetPixel(o.s.x0, o.s.y0, o.colour);
          continue;
        }
        ASSERT_TRUE(device.CreatePen(coloured[i], o.kind == 2 ? PS_DOT : PS_SOLID,
                                     o.kind == 1 ? 2 : 1, o.colour));
        dc->SelectObject(&coloured[i]);
        dc->MoveTo(o.s.x0, o.s.y0);
        dc->LineTo(o.s.x1, o.s.y1);
      }
      device.EndPaint();
      for (CPen& pen : coloured) {
        device.DeleteObject(pen);
      }
      for (CPen& pen : pens) {
        device.DeleteObject(pen);
      }
    }
    // The pixel rule, operation by operation.
    std::vector<COLORREF> expected(kWidth * kHeight, kBackground);
    for (const Op& o : ops) {
      const PixelSet pixels =
          o.kind == 3 ? PixelSet{{o.s.x0, o.s.y0}} : Expected(kWidth, kHeight, o.s, kinds[o.kind]);
      for (const auto& [x, y] : pixels) {
        if (region.Contains(x, y)) {
          expected[static_cast<std::size_t>(y * kWidth + x)] = o.colour;
        }
      }
    }
    int mismatches = 0;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        mismatches +=
            together.Colour(x, y) != expected[static_cast<std::size_t>(y * kWidth + x)] ? 1 : 0;
      }
    }
    ASSERT_EQ(mismatches, 0);
  }
}

}  // namespace
