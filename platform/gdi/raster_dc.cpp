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

// floor(num / den) and the remainder, for num >= 0 and den > 0.
QuotRem DivMod(std::int64_t num, std::int64_t den) {
  return {num / den, num % den};
}

// floor((a * b + c) / den) and the remainder, for a non-negative numerator and den > 0 whose
// quotient fits in 64 bits; the numerator takes 128 bits when it does not fit in 64.
QuotRem MulAddDivMod(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t den) {
  std::int64_t num = 0;
  if (!__builtin_mul_overflow(a, b, &num) && !__builtin_add_overflow(num, c, &num)) {
    return DivMod(num, den);
  }
  const Int128 wide = static_cast<Int128>(a) * b + c;
  return {static_cast<std::int64_t>(wide / den), static_cast<std::int64_t>(wide % den)};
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

// Where step `first` of a line lies: its pixel index, the remainder of its error term and its
// minor offset.
struct StepState {
  std::int64_t index;
  std::int64_t r;
  std::int64_t k;
};

StepState StateAt(const Line& line, std::int64_t first, const Stepping& s, std::int64_t width) {
  // k(first) = floor((2 * first * dm + n) / 2n), and r its remainder.
  QuotRem kr{0, line.n};
  if (first > 0) {
    kr = MulAddDivMod(2 * first, line.dm, line.n, s.twoN);
  }
  const std::int64_t a = line.a0 + line.sa * first;
  const std::int64_t b = line.b0 + line.sb * kr.q;
  const std::int64_t x = line.xMajor ? a : b;
  const std::int64_t y = line.xMajor ? b : a;
  return {y * width + x, kr.r, kr.q};
}

// Tells the bitmap where steps first .. last of a line paint, the first at minor offset k with
// error remainder r, with one pixel more across when across is set. The line is monotone, so
// the end pixels of a run of steps bound it; a steep line is cut into runs of 8 steps, so that a
// diagonal does not mark the whole square it spans.
void MarkSteps(Bitmap& bitmap, const Line& line, std::int64_t first, std::int64_t last,
               std::int64_t k, std::int64_t r, bool across) {
  const std::int64_t extra = across ? 1 : 0;
  const std::int64_t twoN = 2 * line.n;
  const std::int64_t twoDm = 2 * line.dm;
  const auto mark = [&](std::int64_t i, std::int64_t j, std::int64_t kFrom, std::int64_t kTo) {
    const std::int64_t aFrom = line.a0 + line.sa * i;
    const std::int64_t aTo = line.a0 + line.sa * j;
    const std::int64_t bFrom = line.b0 + line.sb * kFrom;
    const std::int64_t bTo = line.b0 + line.sb * kTo;
    const std::int64_t aLo = std::min(aFrom, aTo);
    const std::int64_t aHi = std::max(aFrom, aTo) + 1;
    const std::int64_t bLo = std::min(bFrom, bTo);
    const std::int64_t bHi = std::max(bFrom, bTo) + 1;
    if (line.xMajor) {
      bitmap.MarkDrawn(aLo, bLo, aHi, bHi + extra);
    } else {
      bitmap.MarkDrawn(bLo, aLo, bHi + extra, aHi);
    }
  };
  constexpr std::int64_t kChunk = 8;
  const std::int64_t steps = last - first;
  if (steps < kChunk || kChunk * twoDm <= twoN) {
    mark(first, last, k, k + MulAddDivMod(steps, twoDm, r, twoN).q);
    return;
  }
  // Each run of kChunk steps moves k by q, plus one when the remainder carries.
  const QuotRem perChunk = DivMod(kChunk * twoDm, twoN);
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

// Paints steps first .. last, starting at pixel index with error remainder r (see k(i) above),
// offset by `offset` (the second strand of a wide pen drawn alone). Index arithmetic only: the
// index after the last step may lie outside and is never used.
template <Stroke kStroke>
void Run(std::uint32_t* pixels, std::int64_t index, std::int64_t r, std::int64_t first,
         std::int64_t last, const Stepping& s, std::uint32_t value) {
  const std::int64_t majorStep = s.majorStep;
  const std::int64_t minorStep = s.minorStep;
  const std::int64_t across = s.across;
  const std::int64_t twoN = s.twoN;
  const std::int64_t twoDm = s.twoDm;
  for (std::int64_t i = first; i <= last; ++i) {
    if (kStroke != Stroke::kDotted || (i & 3) < 2) {
      pixels[index] = value;
      if constexpr (kStroke == Stroke::kWide) {
        pixels[index + across] = value;
      }
    }
    index += majorStep;
    r += twoDm;
    if (r >= twoN) {
      r -= twoN;
      index += minorStep;
    }
  }
}

// Marks and paints steps first .. last of line from the given state, moved by offset pixels.
void Paint(Stroke stroke, const Line& line, const StepState& at, std::int64_t offset,
           std::int64_t first, std::int64_t last, const Stepping& s, Bitmap& bitmap,
           std::uint32_t value) {
  MarkSteps(bitmap, line, first, last, at.k, at.r, stroke == Stroke::kWide || offset != 0);
  std::uint32_t* const pixels = bitmap.pixelsForDrawing();
  const std::int64_t index = at.index + offset;
  switch (stroke) {
    case Stroke::kThin:
      return Run<Stroke::kThin>(pixels, index, at.r, first, last, s, value);
    case Stroke::kWide:
      return Run<Stroke::kWide>(pixels, index, at.r, first, last, s, value);
    case Stroke::kDotted:
      return Run<Stroke::kDotted>(pixels, index, at.r, first, last, s, value);
  }
}

// The steps first .. last of a line whose pixel, with its minor coordinate shifted by
// minorOffset, lies inside the rectangle [left, right) x [top, bottom); empty when first > last.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

StepRange VisibleSteps(const Line& line, std::int64_t minorOffset, std::int64_t left,
                       std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const std::int64_t aLo = line.xMajor ? left : top;
  const std::int64_t aHi = (line.xMajor ? right : bottom) - 1;
  const std::int64_t bLo = line.xMajor ? top : left;
  const std::int64_t bHi = (line.xMajor ? bottom : right) - 1;
  const std::int64_t b0 = line.b0 + minorOffset;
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
  std::int64_t kLo = line.sb > 0 ? bLo - b0 : b0 - bHi;
  std::int64_t kHi = line.sb > 0 ? bHi - b0 : b0 - bLo;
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
std::int64_t WholeColumn(const Line& line, const StepRange& steps, std::int64_t minorOffset,
                         std::int64_t top, std::int64_t bottom) {
  if (line.xMajor || steps.first > steps.last || steps.last - steps.first + 1 != bottom - top) {
    return -1;
  }
  const std::int64_t kFirst = MulAddDivMod(2 * steps.first, line.dm, line.n, 2 * line.n).q;
  const std::int64_t kLast = MulAddDivMod(2 * steps.last, line.dm, line.n, 2 * line.n).q;
  return kFirst == kLast ? line.b0 + minorOffset + line.sb * kFirst : -1;
}

// Paints the parts of line that lie inside each rectangle of clip (and the bitmap). A solid
// strand that is a whole column of a rectangle goes to hold(x, top, bottom) instead;
// beforePaint() comes before anything is painted.
template <typename Hold, typename BeforePaint>
void PaintClipped(Stroke stroke, const Line& line, const Stepping& s, const ClipRegion& clip,
                  Bitmap& bitmap, std::uint32_t value, Hold&& hold, BeforePaint&& beforePaint) {
  const std::int64_t width = bitmap.width();
  const std::int64_t height = bitmap.height();
  for (const RECT& rect : clip.rects()) {
    const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.right, width);
    const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height);
    if (left >= right || top >= bottom) {
      continue;
    }
    StepRange one = VisibleSteps(line, 0, left, top, right, bottom);
    if (stroke != Stroke::kDotted) {
      if (const std::int64_t x = WholeColumn(line, one, 0, top, bottom); x >= 0) {
        hold(x, top, bottom);
        one = StepRange{0, -1};
      }
    }
    if (stroke != Stroke::kWide) {
      if (one.first <= one.last) {
        beforePaint();
        Paint(stroke, line, StateAt(line, one.first, s, width), 0, one.first, one.last, s, bitmap,
              value);
      }
      continue;
    }
    // The second pixel of each step is the same line moved one pixel across. Where both
    // strands are visible they are painted in one pass; each strand's own ends apart.
    StepRange two = VisibleSteps(line, 1, left, top, right, bottom);
    if (const std::int64_t x = WholeColumn(line, two, 1, top, bottom); x >= 0) {
      hold(x, top, bottom);
      two = StepRange{0, -1};
    }
    if (one.first > one.last && two.first > two.last) {
      continue;
    }
    beforePaint();
    const std::int64_t bothFirst = std::max(one.first, two.first);
    const std::int64_t bothLast = std::min(one.last, two.last);
    const auto single = [&](std::int64_t first, std::int64_t last, std::int64_t offset) {
      if (first <= last) {
        Paint(Stroke::kThin, line, StateAt(line, first, s, width), offset, first, last, s, bitmap,
              value);
      }
    };
    if (bothFirst > bothLast) {
      single(one.first, one.last, 0);
      single(two.first, two.last, s.across);
      continue;
    }
    Paint(Stroke::kWide, line, StateAt(line, bothFirst, s, width), 0, bothFirst, bothLast, s,
          bitmap, value);
    single(one.first, bothFirst - 1, 0);
    single(bothLast + 1, one.last, 0);
    single(two.first, bothFirst - 1, s.across);
    single(bothLast + 1, two.last, s.across);
  }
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

void RasterDC::LineTo(std::int32_t x, std::int32_t y) {
  const std::int32_t fromX = x_;
  const std::int32_t fromY = y_;
  x_ = x;
  y_ = y;
  if (pen_ != nullptr && pen_->IsCreated()) {
    DrawLine(fromX, fromY, x, y, *pen_);
  }
}

void RasterDC::DrawLine(std::int32_t x0in, std::int32_t y0in, std::int32_t x1in, std::int32_t y1in,
                        const CPen& pen) {
  const std::int64_t x0 = x0in;
  const std::int64_t y0 = y0in;
  const std::int64_t dx = std::int64_t{x1in} - x0;
  const std::int64_t dy = std::int64_t{y1in} - y0;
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
  const Stroke stroke = pen.style() == PS_DOT ? Stroke::kDotted
                        : pen.width() >= 2    ? Stroke::kWide
                                              : Stroke::kThin;
  const std::int64_t width = bitmap_.width();
  Stepping s{};
  s.majorStep = line.xMajor ? line.sa : line.sa * width;
  s.minorStep = line.xMajor ? line.sb * width : line.sb;
  s.across = line.xMajor ? width : 1;
  s.twoN = 2 * line.n;
  s.twoDm = 2 * line.dm;
  const std::uint32_t value = PixelFromColour(pen.colour());
  // A line whose box (end pixel and second strand included) lies inside one clip rectangle,
  // the common case, is painted whole from its first step.
  const std::int64_t height = bitmap_.height();
  const std::int64_t extra = stroke == Stroke::kWide ? 1 : 0;
  const std::int64_t x1 = x1in;
  const std::int64_t y1 = y1in;
  const std::int64_t boxLeft = std::min(x0, x1);
  const std::int64_t boxTop = std::min(y0, y1);
  const std::int64_t boxRight = std::max(x0, x1) + (line.xMajor ? 0 : extra);
  const std::int64_t boxBottom = std::max(y0, y1) + (line.xMajor ? extra : 0);
  for (const RECT& rect : clip_.rects()) {
    if (boxLeft >= std::max<std::int64_t>(rect.left, 0) &&
        boxTop >= std::max<std::int64_t>(rect.top, 0) &&
        boxRight < std::min<std::int64_t>(rect.right, width) &&
        boxBottom < std::min<std::int64_t>(rect.bottom, height)) {
      FlushHeldColumnsIn(boxLeft, boxRight);
      Paint(stroke, line, StepState{y0 * width + x0, line.n, 0}, 0, 0, line.n - 1, s, bitmap_,
            value);
      return;
    }
  }
  PaintClipped(
      stroke, line, s, clip_, bitmap_, value,
      [&](std::int64_t x, std::int64_t top, std::int64_t bottom) {
        HoldColumn(x, top, bottom, value);
      },
      [&] { FlushHeldColumnsIn(boxLeft, boxRight); });
}

void RasterDC::HoldColumn(std::int64_t x, std::int64_t top, std::int64_t bottom,
                          std::uint32_t value) {
  if (!heldXs_.empty() && (top != heldTop_ || bottom != heldBottom_)) {
    FlushHeldColumns();
  }
  if (heldValues_.size() != static_cast<std::size_t>(bitmap_.width())) {
    DropHeldColumns();  // a new bitmap size, whose fill owes nothing to what was held
  }
  const auto column = static_cast<std::int32_t>(x);
  if (heldXs_.empty()) {
    heldLeft_ = column;
    heldRight_ = column;
    heldTop_ = static_cast<std::int32_t>(top);
    heldBottom_ = static_cast<std::int32_t>(bottom);
  }
  std::uint32_t& held = heldValues_[static_cast<std::size_t>(column)];
  if (held == 0) {  // pixel values are never 0: their alpha is 0xFF
    heldXs_.push_back(column);
    heldLeft_ = std::min(heldLeft_, column);
    heldRight_ = std::max(heldRight_, column);
  }
  held = value;
}

void RasterDC::FlushHeldColumns() {
  if (heldXs_.empty()) {
    return;
  }
  if (heldValues_.size() != static_cast<std::size_t>(bitmap_.width()) ||
      heldBottom_ > bitmap_.height()) {
    DropHeldColumns();  // the bitmap changed size under the paint
    return;
  }
  bitmap_.MarkDrawn(heldLeft_, heldTop_, heldRight_ + 1, heldBottom_);
  const auto width = static_cast<std::size_t>(bitmap_.width());
  std::uint32_t* row = bitmap_.pixelsForDrawing() + static_cast<std::size_t>(heldTop_) * width;
  // Each row is one pass over the held span, four pixels at a time: a column in between that
  // is not held (value 0) keeps its pixel.
  using Lanes = std::uint32_t __attribute__((vector_size(16)));
  const std::uint32_t* const values = heldValues_.data() + heldLeft_;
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
  for (const std::int32_t x : heldXs_) {
    heldValues_[static_cast<std::size_t>(x)] = 0;
  }
  heldXs_.clear();
}

void RasterDC::DropHeldColumns() {
  heldValues_.assign(static_cast<std::size_t>(bitmap_.width()), 0);
  heldXs_.clear();
  heldXs_.reserve(heldValues_.size());
}

void RasterDC::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  Bitmap& bitmap = bitmap_;
  if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height() || !clip_.Contains(x, y)) {
    return;
  }
  FlushHeldColumnsIn(x, x);
  bitmap.MarkDrawn(x, y, x + 1, y + 1);
  bitmap.pixelsForDrawing()[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width()) +
                            static_cast<std::size_t>(x)] = PixelFromColour(colour);
}

void RasterDC::Reset() {
  FlushHeldColumns();
  pen_ = nullptr;
  x_ = 0;
  y_ = 0;
}
