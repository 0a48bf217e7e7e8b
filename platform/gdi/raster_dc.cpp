// The pixel rule of RasterDC.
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
// A wide pen paints a second strand: the same line one pixel further along the minor axis.
#include "platform/gdi/raster_dc.h"

#include <algorithm>
#include <cstdint>

namespace {

__extension__ typedef __int128 Int128;

struct QuotRem {
  std::int64_t q;
  std::int64_t r;
};

// floor((a * b + c) / den) and the remainder, for a non-negative numerator and den > 0 whose
// quotient fits in 64 bits; the numerator takes 128 bits when it does not fit in 64.
QuotRem MulAddDivMod(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t den) {
  std::int64_t num = 0;
  if (!__builtin_mul_overflow(a, b, &num) && !__builtin_add_overflow(num, c, &num)) {
    return {num / den, num % den};
  }
  const Int128 wide = static_cast<Int128>(a) * b + c;
  return {static_cast<std::int64_t>(wide / den), static_cast<std::int64_t>(wide % den)};
}

// A line, or one strand of a wide pen's line, in major/minor terms.
struct Line {
  std::int64_t a0;  // major coordinate of the first pixel
  std::int64_t b0;  // minor coordinate of the first pixel
  std::int64_t sa;  // direction of the major axis: +1 or -1
  std::int64_t sb;  // direction of the minor axis: +1 or -1
  std::int64_t n;   // steps; pixels 0 .. n - 1 are painted
  std::int64_t dm;  // minor extent, 0 <= dm <= n
  bool xMajor;
};

// Tells the bitmap where steps first .. last of a line paint, the first at minor offset k with
// error remainder r: the line is monotone, so the pixels of its end steps bound it.
void MarkSteps(Bitmap& bitmap, const Line& line, std::int64_t first, std::int64_t last,
               std::int64_t k, std::int64_t r) {
  const std::int64_t kLast = k + MulAddDivMod(last - first, 2 * line.dm, r, 2 * line.n).q;
  // Painted steps lie inside the bitmap, so their box fits in 32 bits.
  const auto a =
      static_cast<std::int32_t>(std::min(line.a0 + line.sa * first, line.a0 + line.sa * last));
  const auto b =
      static_cast<std::int32_t>(std::min(line.b0 + line.sb * k, line.b0 + line.sb * kLast));
  const auto along = static_cast<std::int32_t>(last - first + 1);
  const auto across = static_cast<std::int32_t>(kLast - k + 1);
  bitmap.MarkWritten(line.xMajor ? RECT{a, b, a + along, b + across}
                                 : RECT{b, a, b + across, a + along});
}

// The steps first .. last of a line whose pixel lies inside the rectangle
// [left, right) x [top, bottom), which may be empty; none when first > last.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

// Marks and paints the steps of line, every one or (dotted) steps 0 and 1 of every four, stepping
// from the state of the first (see k(i) above). Index arithmetic only: the index after the last
// step may lie outside and is never used.
void Paint(bool dotted, const Line& line, const StepRange& steps, Bitmap& bitmap,
           std::uint32_t value) {
  const std::int64_t first = steps.first;
  const std::int64_t last = steps.last;
  if (first > last) {
    return;
  }
  const std::int64_t width = bitmap.width();
  // Step first: its minor offset k(first) = floor((2 * first * dm + n) / 2n), the remainder r of
  // that division, and its pixel's index.
  const QuotRem at =
      first > 0 ? MulAddDivMod(2 * first, line.dm, line.n, 2 * line.n) : QuotRem{0, line.n};
  MarkSteps(bitmap, line, first, last, at.q, at.r);
  const std::int64_t a = line.a0 + line.sa * first;
  const std::int64_t b = line.b0 + line.sb * at.q;
  std::int64_t index = line.xMajor ? b * width + a : a * width + b;
  std::int64_t r = at.r;
  std::uint32_t* const pixels = bitmap.pixelsForDrawing();
  const std::int64_t majorStep = line.xMajor ? line.sa : line.sa * width;  // every step
  const std::int64_t minorStep = line.xMajor ? line.sb * width : line.sb;  // at each carry
  const std::int64_t dots = dotted ? 3 : 0;  // (i & dots) >= 2 is a gap
  const std::int64_t twoN = 2 * line.n;
  const std::int64_t twoDm = 2 * line.dm;
  for (std::int64_t i = first; i <= last; ++i) {
    if ((i & dots) < 2) {
      pixels[index] = value;
    }
    index += majorStep;
    r += twoDm;
    if (r >= twoN) {
      r -= twoN;
      index += minorStep;
    }
  }
}

StepRange VisibleSteps(const Line& line, std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) {
  const std::int64_t aLo = line.xMajor ? left : top;
  const std::int64_t aHi = (line.xMajor ? right : bottom) - 1;
  const std::int64_t bLo = line.xMajor ? top : left;
  const std::int64_t bHi = (line.xMajor ? bottom : right) - 1;
  const std::int64_t n = line.n;
  const std::int64_t dm = line.dm;
  constexpr StepRange kNone{0, -1};

  // Steps whose major coordinate lies inside.
  std::int64_t first = line.sa > 0 ? aLo - line.a0 : line.a0 - aHi;
  std::int64_t last = line.sa > 0 ? aHi - line.a0 : line.a0 - aLo;
  first = std::max(first, std::int64_t{0});
  last = std::min(last, n - 1);
  if (first > last) {
    return kNone;
  }
  // Minor offsets k that lie inside, then the steps that have them (k(i) never decreases).
  std::int64_t kLo = line.sb > 0 ? bLo - line.b0 : line.b0 - bHi;
  std::int64_t kHi = line.sb > 0 ? bHi - line.b0 : line.b0 - bLo;
  kLo = std::max(kLo, std::int64_t{0});
  kHi = std::min(kHi, dm);
  if (kLo > kHi) {
    return kNone;
  }
  if (kLo > 0) {
    // Smallest i with 2 * i * dm + n >= 2 * n * kLo.
    first = std::max(first, MulAddDivMod(n, 2 * kLo - 1, 2 * dm - 1, 2 * dm).q);
  }
  if (kHi < dm) {
    // Largest i with 2 * i * dm + n < 2 * n * (kHi + 1).
    last = std::min(last, MulAddDivMod(n, 2 * kHi + 1, -1, 2 * dm).q);
  }
  return first > last ? kNone : StepRange{first, last};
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

// Paints the parts of the line (both strands, when wide) that lie inside each rectangle of the
// clip and the bitmap.
void RasterDC::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = x_;
  const std::int64_t y0 = y_;
  x_ = x;
  y_ = y;
  const std::int64_t dx = x - x0;
  const std::int64_t dy = y - y0;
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
  if (pen_ == nullptr || !pen_->IsCreated() || line.n == 0) {
    return;
  }
  const bool dotted = pen_->style() == PS_DOT;
  const bool wide = !dotted && pen_->width() >= 2;
  const std::uint32_t value = PixelFromColour(pen_->colour());
  Line second = line;
  ++second.b0;
  for (const RECT& rect : clip_.rects()) {
    const RECT in = bitmap_.Within(rect);
    Paint(dotted, line, VisibleSteps(line, in.left, in.top, in.right, in.bottom), bitmap_, value);
    if (wide) {
      Paint(false, second, VisibleSteps(second, in.left, in.top, in.right, in.bottom), bitmap_,
            value);
    }
  }
}

void RasterDC::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  if (clip_.Contains(x, y)) {
    bitmap_.SetPixelValue(x, y, PixelFromColour(colour));
  }
}

void RasterDC::Reset() {
  pen_ = nullptr;
  x_ = 0;
  y_ = 0;
}
