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
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// error remainder r, and one pixel further across when extra is 1. The line is monotone, so the end
// pixels of a run of steps bound it; a steep line is cut into runs of 8 steps, so that a diagonal
// does not mark the whole square it spans.
void MarkSteps(Bitmap& bitmap, const Line& line, std::int64_t first, std::int64_t last,
               std::int64_t k, std::int64_t r, std::int64_t extra) {
  const std::int64_t twoN = 2 * line.n;
  const std::int64_t twoDm = 2 * line.dm;
  // Painted steps lie inside the bitmap, and a run's bound a few pixels past it at most, so
  // their boxes fit in 32 bits.
  const auto mark = [&](std::int64_t i, std::int64_t j, std::int64_t kFrom, std::int64_t kTo) {
    const auto a =
        static_cast<std::int32_t>(std::min(line.a0 + line.sa * i, line.a0 + line.sa * j));
    const auto b =
        static_cast<std::int32_t>(std::min(line.b0 + line.sb * kFrom, line.b0 + line.sb * kTo));
    const auto along = static_cast<std::int32_t>(j - i + 1);
    const auto across = static_cast<std::int32_t>(kTo - kFrom + 1 + extra);
    bitmap.MarkDrawn(line.xMajor ? RECT{a, b, a + along, b + across}
                                 : RECT{b, a, b + across, a + along});
  };
  constexpr std::int64_t kChunk = 8;
  const std::int64_t steps = last - first;
  if (steps < kChunk || kChunk * twoDm <= twoN) {
    mark(first, last, k, k + MulAddDivMod(steps, twoDm, r, twoN).q);
    return;
  }
  // Each run of kChunk steps moves k by q, plus one when the remainder carries.
  const QuotRem perChunk = MulAddDivMod(kChunk, twoDm, 0, twoN);
  for (std::int64_t i = first; i <= last; i += kChunk) {
    std::int64_t kNext = k + perChunk.q;
    r += perChunk.r;
    if (r >= twoN) {
      r -= twoN;
      ++kNext;
    }
    // kNext is the offset of step i + kChunk, which bounds every step of this run.
    mark(i, std::min(i + kChunk - 1, last), k, kNext);
    k = kNext;
  }
}

enum class Stroke { kThin, kWide, kDotted };

// Marks and paints steps first .. last of line (and of its second strand, when wide), stepping
// from the state of step first (see k(i) above). Index arithmetic only: the index after the last
// step may lie outside and is never used.
void Paint(Stroke stroke, const Line& line, std::int64_t first, std::int64_t last, Bitmap& bitmap,
           std::uint32_t value) {
  const std::int64_t width = bitmap.width();
  // Step first: its minor offset k(first) = floor((2 * first * dm + n) / 2n), the remainder r of
  // that division, and its pixel's index.
  const QuotRem at =
      first > 0 ? MulAddDivMod(2 * first, line.dm, line.n, 2 * line.n) : QuotRem{0, line.n};
  MarkSteps(bitmap, line, first, last, at.q, at.r, stroke == Stroke::kWide ? 1 : 0);
  const std::int64_t a = line.a0 + line.sa * first;
  const std::int64_t b = line.b0 + line.sb * at.q;
  std::int64_t index = line.xMajor ? b * width + a : a * width + b;
  std::int64_t r = at.r;
  std::uint32_t* const pixels = bitmap.pixelsForDrawing();
  const std::int64_t majorStep = line.xMajor ? line.sa : line.sa * width;  // every step
  const std::int64_t minorStep = line.xMajor ? line.sb * width : line.sb;  // at each carry
  // To the second strand's pixel; a single strand paints its own pixel twice.
  const std::int64_t across = stroke != Stroke::kWide ? 0 : line.xMajor ? width : 1;
  const std::int64_t dots = stroke == Stroke::kDotted ? 3 : 0;  // (i & dots) >= 2 is a gap
  const std::int64_t twoN = 2 * line.n;
  const std::int64_t twoDm = 2 * line.dm;
  for (std::int64_t i = first; i <= last; ++i) {
    if ((i & dots) < 2) {
      pixels[index] = value;
      pixels[index + across] = value;
    }
    index += majorStep;
    r += twoDm;
    if (r >= twoN) {
      r -= twoN;
      index += minorStep;
    }
  }
}

// The steps first .. last of a line whose pixel lies inside the rectangle
// [left, right) x [top, bottom), which may be empty; none when first > last.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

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

// The column a strand's visible steps paint, when they are one whole column of the rows
// [top, bottom): a y-major line whose steps there share one minor offset; -1 otherwise.
std::int64_t WholeColumn(const Line& line, const StepRange& steps, std::int64_t top,
                         std::int64_t bottom) {
  if (line.xMajor || steps.first > steps.last || steps.last - steps.first + 1 != bottom - top) {
    return -1;
  }
  const std::int64_t kFirst = MulAddDivMod(2 * steps.first, line.dm, line.n, 2 * line.n).q;
  const std::int64_t kLast = MulAddDivMod(2 * steps.last, line.dm, line.n, 2 * line.n).q;
  return kFirst == kLast ? line.b0 + line.sb * kFirst : -1;
}

}  // namespace

RasterDC::RasterDC(Bitmap& bitmap, const ClipRegion& clip) : bitmap_(bitmap), clip_(clip) {
  DropHeldColumns();
}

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
// clip and the bitmap. A solid strand that is a whole column of a rectangle is held instead; held
// columns that the line's box meets are written before it paints.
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
  const Stroke stroke = pen_->style() == PS_DOT ? Stroke::kDotted
                        : pen_->width() >= 2    ? Stroke::kWide
                                                : Stroke::kThin;
  const std::uint32_t value = PixelFromColour(pen_->colour());
  // The box of the line, its end pixel and second strand included.
  const std::int64_t extra = stroke == Stroke::kWide ? 1 : 0;
  const std::int64_t left = std::min<std::int64_t>(x0, x);
  const std::int64_t right = std::max<std::int64_t>(x0, x) + (line.xMajor ? 0 : extra);
  const std::int64_t top = std::min<std::int64_t>(y0, y);
  const std::int64_t bottom = std::max<std::int64_t>(y0, y) + (line.xMajor ? extra : 0);
  Line second = line;
  ++second.b0;
  for (const RECT& rect : clip_.rects()) {
    const RECT in = bitmap_.Within(rect);
    // Inside the rectangle, the common case, the line is painted whole in one pass; other
    // rectangles could only paint some of its pixels again.
    if (left >= in.left && top >= in.top && right < in.right && bottom < in.bottom) {
      FlushHeldColumnsIn(left, right);
      return Paint(stroke, line, 0, line.n - 1, bitmap_, value);
    }
    // Otherwise the steps visible of each strand.
    const StepRange one = VisibleSteps(line, in.left, in.top, in.right, in.bottom);
    const StepRange two =
        extra != 0 ? VisibleSteps(second, in.left, in.top, in.right, in.bottom) : StepRange{0, -1};
    const std::int64_t xOne =
        stroke == Stroke::kDotted ? -1 : WholeColumn(line, one, in.top, in.bottom);
    const std::int64_t xTwo = WholeColumn(second, two, in.top, in.bottom);
    // Holds the strand's column, or paints its steps with stroke s.
    const auto part = [&](const Line& strand, const StepRange& steps, std::int64_t column,
                          Stroke s) {
      if (column >= 0) {
        HoldColumn(column, in.top, in.bottom, value);
      } else if (steps.first <= steps.last) {
        FlushHeldColumnsIn(left, right);
        Paint(s, strand, steps.first, steps.last, bitmap_, value);
      }
    };
    // One pass for both where their visible steps are the same: they then have the same offsets,
    // so the second is a whole column only when the first is.
    if (extra != 0 && one.first == two.first && one.last == two.last && xOne < 0) {
      part(line, one, -1, Stroke::kWide);
    } else {
      part(line, one, xOne, extra != 0 ? Stroke::kThin : stroke);
      part(second, two, xTwo, Stroke::kThin);
    }
  }
}

void RasterDC::HoldColumn(std::int64_t x, std::int64_t top, std::int64_t bottom,
                          std::uint32_t value) {
  if (holding() && (top != heldTop_ || bottom != heldBottom_)) {
    FlushHeldColumns();
  }
  if (heldValues_.size() != static_cast<std::size_t>(bitmap_.width())) {
    DropHeldColumns();  // a new bitmap size, whose fill owes nothing to what was held
  }
  const auto column = static_cast<std::int32_t>(x);
  if (!holding()) {
    heldLeft_ = column;
    heldRight_ = column;
    heldTop_ = static_cast<std::int32_t>(top);
    heldBottom_ = static_cast<std::int32_t>(bottom);
  }
  heldLeft_ = std::min(heldLeft_, column);
  heldRight_ = std::max(heldRight_, column);
  heldValues_[static_cast<std::size_t>(column)] = value;
}

void RasterDC::FlushHeldColumns() {
  if (!holding()) {
    return;
  }
  if (heldValues_.size() != static_cast<std::size_t>(bitmap_.width()) ||
      heldBottom_ > bitmap_.height()) {
    DropHeldColumns();  // the bitmap changed size under the paint
    return;
  }
  bitmap_.MarkDrawn({heldLeft_, heldTop_, heldRight_ + 1, heldBottom_});
  const auto width = static_cast<std::size_t>(bitmap_.width());
  std::uint32_t* row = bitmap_.pixelsForDrawing() + static_cast<std::size_t>(heldTop_) * width;
  // Each row is one pass over the held span, four pixels at a time: a column in between that
  // is not held (value 0) keeps its pixel.
  using Lanes = std::uint32_t __attribute__((vector_size(16)));
  std::uint32_t* const values = heldValues_.data() + heldLeft_;
  const auto span = static_cast<std::size_t>(heldRight_ - heldLeft_ + 1);
  for (std::int32_t y = heldTop_; y < heldBottom_; ++y, row += width) {
    std::uint32_t* const out = row + heldLeft_;
    std::size_t i = 0;
    for (; i + 4 <= span; i += 4) {
      Lanes value;
      Lanes pixel;
      std::memcpy(&value, values + i, sizeof value);
      std::memcpy(&pixel, out + i, sizeof pixel);
      pixel = value | (pixel & reinterpret_cast<Lanes>(value == 0));
      std::memcpy(out + i, &pixel, sizeof pixel);
    }
    for (; i < span; ++i) {
      out[i] = values[i] != 0 ? values[i] : out[i];
    }
  }
  std::fill_n(values, span, 0);
  heldRight_ = heldLeft_ - 1;
}

void RasterDC::DropHeldColumns() {
  heldValues_.assign(static_cast<std::size_t>(bitmap_.width()), 0);
  heldRight_ = heldLeft_ - 1;
}

void RasterDC::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  if (clip_.Contains(x, y)) {
    FlushHeldColumnsIn(x, x);
    bitmap_.SetPixelValue(x, y, PixelFromColour(colour));
  }
}

void RasterDC::Reset() {
  FlushHeldColumns();
  pen_ = nullptr;
  x_ = 0;
  y_ = 0;
}
