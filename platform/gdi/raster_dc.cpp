// Line and pixel drawing of the software raster surface.
//
// A line from (x0, y0) to (x1, y1) is stepped along its major axis, the one with the larger
// extent (x when both are equal). With n the number of steps (the major extent) and dm the
// minor extent, step i (0 <= i < n) paints one pixel at major offset i and minor offset
//     k(i) = floor((2 * i * dm + n) / (2 * n)),
// the ideal line rounded to the nearest pixel, a tie going away from the start. Step n would
// paint the end pixel, which is never painted, so a line of no length paints nothing and a
// polyline paints each joint once.
//
// The pixels are a function of the two endpoints alone. Clipping does not shift them: for each
// clip rectangle the range of steps whose pixel can lie inside is worked out first, and
// stepping starts there with the exact error term of that step. Drawing therefore costs the
// visible length, whatever the endpoints (any 32-bit values).
//
// Pens:
// - solid, width 1 or less: one pixel per step;
// - solid, width 2 or more: two pixels per step, the second one pixel further along the minor
//   axis in screen terms (below the line when x is the major axis, to its right when y is), so
//   that horizontal and vertical lines are both exactly two pixels wide;
// - dotted (PS_DOT), always one pixel wide: steps 0 and 1 of every four are painted, counted
//   from the line's first pixel, so each LineTo starts its own pattern; the gaps are
//   transparent (whatever was there stays);
// - any other style draws as solid.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/raster.h"

namespace {

__extension__ typedef __int128 Int128;

// Below this step count every product of the stepping set-up (at most about 2 * n * n) fits
// in 64 bits; longer lines, which only far-off endpoints give, take 128-bit arithmetic.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

// floor((n * a + b) / den) for a non-negative numerator and den > 0, where a <= 2 * n + 1 and
// |b| <= 2 * n.
std::int64_t MulAddDiv(std::int64_t n, std::int64_t a, std::int64_t b, std::int64_t den) {
  if (n < kNarrowLimit) {
    return (n * a + b) / den;
  }
  return static_cast<std::int64_t>((static_cast<Int128>(n) * a + b) / den);
}

// One line in major/minor terms.
struct Line {
  std::int64_t a0;  // major coordinate of the first pixel
  std::int64_t b0;  // minor coordinate of the first pixel
  std::int64_t sa;  // direction of the major axis: +1 or -1
  std::int64_t sb;  // direction of the minor axis: +1 or -1
  std::int64_t n;   // steps; pixels 0 .. n - 1 are painted
  std::int64_t dm;  // minor extent, 0 <= dm <= n
  bool xMajor;
};

enum class Stroke { kThin, kWide, kDotted };

// What one step does to the pixel index, for a line on a given bitmap.
struct Stepping {
  std::int64_t majorStep;  // every step
  std::int64_t minorStep;  // when the error term carries
  std::int64_t across;     // from a pixel to the second one of a wide pen
  std::int64_t twoN;
  std::int64_t twoDm;
};

// Paints steps first .. last, starting at pixel index with error remainder r (see k(i) above).
// Index arithmetic only: the index after the last step may lie outside and is never used.
template <Stroke kStroke>
void Run(std::uint32_t* pixels, std::int64_t index, std::int64_t r, std::int64_t first,
         std::int64_t last, const Stepping& s, std::uint32_t value) {
  for (std::int64_t i = first; i <= last; ++i) {
    if (kStroke != Stroke::kDotted || (i & 3) < 2) {
      pixels[index] = value;
    }
    if (kStroke == Stroke::kWide) {
      pixels[index + s.across] = value;
    }
    index += s.majorStep;
    r += s.twoDm;
    if (r >= s.twoN) {
      r -= s.twoN;
      index += s.minorStep;
    }
  }
}

// Paints the steps of line (its minor coordinate shifted by minorOffset) that fall inside the
// rectangle [left, right) x [top, bottom), which lies inside the bitmap.
template <Stroke kStroke>
void RunClipped(const Line& line, std::int64_t minorOffset, std::int64_t left, std::int64_t top,
                std::int64_t right, std::int64_t bottom, const Stepping& s, Bitmap& bitmap,
                std::uint32_t value) {
  const std::int64_t aLo = line.xMajor ? left : top;
  const std::int64_t aHi = (line.xMajor ? right : bottom) - 1;
  const std::int64_t bLo = line.xMajor ? top : left;
  const std::int64_t bHi = (line.xMajor ? bottom : right) - 1;
  const std::int64_t b0 = line.b0 + minorOffset;
  const std::int64_t n = line.n;
  const std::int64_t dm = line.dm;

  // Steps whose major coordinate lies inside.
  std::int64_t first = line.sa > 0 ? aLo - line.a0 : line.a0 - aHi;
  std::int64_t last = line.sa > 0 ? aHi - line.a0 : line.a0 - aLo;
  first = std::max(first, std::int64_t{0});
  last = std::min(last, n - 1);
  if (first > last) {
    return;
  }
  // Minor offsets k that lie inside, then the steps that have them (k(i) never decreases).
  std::int64_t kLo = line.sb > 0 ? bLo - b0 : b0 - bHi;
  std::int64_t kHi = line.sb > 0 ? bHi - b0 : b0 - bLo;
  kLo = std::max(kLo, std::int64_t{0});
  kHi = std::min(kHi, dm);
  if (kLo > kHi) {
    return;
  }
  if (kLo > 0) {
    // Smallest i with 2 * i * dm + n >= 2 * n * kLo.
    first = std::max(first, MulAddDiv(n, 2 * kLo - 1, 2 * dm - 1, 2 * dm));
  }
  if (kHi < dm) {
    // Largest i with 2 * i * dm + n < 2 * n * (kHi + 1).
    last = std::min(last, MulAddDiv(n, 2 * kHi + 1, -1, 2 * dm));
  }
  if (first > last) {
    return;
  }

  // Error term of the first visible step: k(first) and the remainder r of its division.
  std::int64_t k = 0;
  std::int64_t r = n;
  if (first > 0) {
    if (n < kNarrowLimit) {
      const std::int64_t num = 2 * first * dm + n;
      k = num / s.twoN;
      r = num % s.twoN;
    } else {
      const Int128 num = static_cast<Int128>(2 * first) * dm + n;
      k = static_cast<std::int64_t>(num / s.twoN);
      r = static_cast<std::int64_t>(num % s.twoN);
    }
  }
  const std::int64_t a = line.a0 + line.sa * first;
  const std::int64_t b = b0 + line.sb * k;
  const std::int64_t x = line.xMajor ? a : b;
  const std::int64_t y = line.xMajor ? b : a;
  Run<kStroke>(bitmap.data(), y * bitmap.width() + x, r, first, last, s, value);
}

}  // namespace

const CPen* RasterDC::SelectObject(const CPen* pen) {
  const CPen* previous = pen_;
  pen_ = pen;
  return previous;
}

void RasterDC::MoveTo(std::int32_t x, std::int32_t y) {
  x_ = x;
  y_ = y;
}

void RasterDC::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = x_;
  const std::int64_t y0 = y_;
  const std::int64_t x1 = x;
  const std::int64_t y1 = y;
  x_ = x;
  y_ = y;
  if (pen_ == nullptr || !pen_->IsCreated()) {
    return;
  }
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  Line line{};
  line.xMajor = adx >= ady;
  line.a0 = line.xMajor ? x0 : y0;
  line.b0 = line.xMajor ? y0 : x0;
  line.sa = (line.xMajor ? dx : dy) < 0 ? -1 : 1;
  line.sb = (line.xMajor ? dy : dx) < 0 ? -1 : 1;
  line.n = line.xMajor ? adx : ady;
  line.dm = line.xMajor ? ady : adx;
  if (line.n == 0) {
    return;
  }
  const Stroke stroke = pen_->style() == PS_DOT ? Stroke::kDotted
                        : pen_->width() >= 2    ? Stroke::kWide
                                                : Stroke::kThin;
  const std::uint32_t value = PixelFromColour(pen_->colour());
  const std::int64_t width = bitmap_.width();
  const std::int64_t height = bitmap_.height();
  Stepping s{};
  s.majorStep = line.xMajor ? line.sa : line.sa * width;
  s.minorStep = line.xMajor ? line.sb * width : line.sb;
  s.across = line.xMajor ? width : 1;
  s.twoN = 2 * line.n;
  s.twoDm = 2 * line.dm;

  // The box that holds every pixel of the line (and its end pixel), for the common case of a
  // line that lies wholly inside one clip rectangle.
  const std::int64_t boxLeft = std::min(x0, x1);
  const std::int64_t boxTop = std::min(y0, y1);
  const std::int64_t boxRight =
      std::max(x0, x1) + (stroke == Stroke::kWide && !line.xMajor ? 1 : 0);
  const std::int64_t boxBottom =
      std::max(y0, y1) + (stroke == Stroke::kWide && line.xMajor ? 1 : 0);

  for (const RECT& rect : clip_.rects()) {
    const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.right, width);
    const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height);
    if (left >= right || top >= bottom) {
      continue;
    }
    if (boxLeft >= left && boxTop >= top && boxRight < right && boxBottom < bottom) {
      // Every pixel is inside: paint them all; other rectangles could only repeat them.
      std::uint32_t* pixels = bitmap_.data();
      const std::int64_t start = y0 * width + x0;
      switch (stroke) {
        case Stroke::kThin:
          Run<Stroke::kThin>(pixels, start, line.n, 0, line.n - 1, s, value);
          break;
        case Stroke::kWide:
          Run<Stroke::kWide>(pixels, start, line.n, 0, line.n - 1, s, value);
          break;
        case Stroke::kDotted:
          Run<Stroke::kDotted>(pixels, start, line.n, 0, line.n - 1, s, value);
          break;
      }
      return;
    }
    if (stroke == Stroke::kDotted) {
      RunClipped<Stroke::kDotted>(line, 0, left, top, right, bottom, s, bitmap_, value);
    } else {
      RunClipped<Stroke::kThin>(line, 0, left, top, right, bottom, s, bitmap_, value);
      if (stroke == Stroke::kWide) {
        // The second pixel of each step is the same line moved one pixel across.
        RunClipped<Stroke::kThin>(line, 1, left, top, right, bottom, s, bitmap_, value);
      }
    }
  }
}

void RasterDC::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= bitmap_.width() || y >= bitmap_.height()) {
    return;
  }
  for (const RECT& r : clip_.rects()) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      bitmap_.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap_.width()) +
                     static_cast<std::size_t>(x)] = PixelFromColour(colour);
      return;
    }
  }
}

void RasterDC::Reset() {
  pen_ = nullptr;
  x_ = 0;
  y_ = 0;
}
