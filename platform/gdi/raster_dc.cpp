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
#include <cstring>

#include "platform/gdi/raster.h"

namespace {

__extension__ typedef __int128 Int128;

// PixelFromColour in three instructions: 0x00BBGGRR byte-swapped is 0xRRGGBB00.
std::uint32_t PixelOf(COLORREF colour) {
  return 0xFF000000u | (__builtin_bswap32(colour) >> 8);
}
static_assert(PixelFromColour(RGB(1, 2, 3)) ==
              (0xFF000000u | (__builtin_bswap32(RGB(1, 2, 3)) >> 8)));

struct QuotRem {
  std::int64_t q;
  std::int64_t r;
};

// floor(num / den) and the remainder, for num >= 0 and den > 0. Operands that fit in 32 bits,
// as those of every line near the image do, take the 32-bit division: several times faster.
QuotRem DivMod(std::int64_t num, std::int64_t den) {
  const auto un = static_cast<std::uint64_t>(num);
  const auto ud = static_cast<std::uint64_t>(den);
  if (((un | ud) >> 32) == 0) {
    const auto n32 = static_cast<std::uint32_t>(un);
    const auto d32 = static_cast<std::uint32_t>(ud);
    return {std::int64_t{n32 / d32}, std::int64_t{n32 % d32}};
  }
  return {num / den, num % den};
}

// floor((a * b + c) / den) and the remainder, for a non-negative numerator and den > 0 whose
// quotient fits in 64 bits. The numerator takes 128 bits only when it does not fit in 64, which
// only far-off endpoints give.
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

// Where step `first` of a line lies: its pixel index and the remainder of its error term.
struct StepState {
  std::int64_t index;
  std::int64_t r;
  std::int64_t k;  // the minor offset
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

// Tells the bitmap where steps first .. last of a line paint, the first of them at minor offset
// k with error remainder r (as in StepState), with one pixel more across when across is set
// (the second pixel of a wide pen, or the line moved across). The line is monotone, so the end
// pixels of a run of steps bound it. A line that stays near one axis is one box; a steeper one
// is cut into runs of 16 steps, so that a diagonal does not mark the square it spans.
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
  // Lines within about 1 in 16 of an axis: the whole range at once, no division.
  if (steps < kChunk || kChunk * twoDm <= twoN) {
    const std::int64_t kLast = k + MulAddDivMod(steps, twoDm, r, twoN).q;
    mark(first, last, k, kLast);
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

// How many steps, from one with error remainder r, are painted before the minor offset
// moves (twoDm > 0): the length of a run between two carries.
std::int64_t StepsBeforeCarry(std::int64_t r, std::int64_t twoN, std::int64_t twoDm) {
  return DivMod(twoN - r + twoDm - 1, twoDm).q;
}

// Paints the pixel (or pixels) of one step, first logging the values they had when log is
// kept (kLog). The two pixels of a wide pen on a y-major line are neighbours in memory, so one
// 8-byte store writes both.
template <Stroke kStroke, bool kYMajor, bool kLog>
inline void Put(std::uint32_t* pixels, std::int64_t index, std::int64_t across, std::uint64_t pair,
                std::uint32_t value, Bitmap::UndoEntry*& log) {
  const auto keep = [&](std::int64_t at) {
    if constexpr (kLog) {
      *log++ = Bitmap::UndoEntry{static_cast<std::uint32_t>(at), pixels[at]};
    }
  };
  if constexpr (kStroke == Stroke::kWide && kYMajor) {
    keep(index);
    keep(index + 1);
    std::memcpy(pixels + index, &pair, sizeof pair);
  } else {
    keep(index);
    pixels[index] = value;
    if constexpr (kStroke == Stroke::kWide) {
      keep(index + across);
      pixels[index + across] = value;
    }
  }
}

// Paints steps first .. last, starting at pixel index with error remainder r (see k(i) above).
// Index arithmetic only: the index after the last step may lie outside and is never used.
// Returns the log's end after the writes it logged (kLog).
template <Stroke kStroke, bool kYMajor, bool kLog>
[[gnu::always_inline]] inline Bitmap::UndoEntry* Run(std::uint32_t* pixels, std::int64_t index,
                                                     std::int64_t r, std::int64_t first,
                                                     std::int64_t last, const Stepping& s,
                                                     std::uint32_t value, Bitmap::UndoEntry* log) {
  // Locals, so that the loops keep them in registers: stores to pixels could alias s.
  const std::int64_t majorStep = s.majorStep;
  const std::int64_t minorStep = s.minorStep;
  const std::int64_t across = s.across;
  const std::int64_t twoN = s.twoN;
  const std::int64_t twoDm = s.twoDm;
  const std::uint64_t pair = (std::uint64_t{value} << 32) | value;
  std::int64_t count = last - first + 1;
  if (kStroke != Stroke::kDotted && count >= 16 && 4 * twoDm <= twoN) {
    // Long runs between carries (lines near an axis): one division gives the length of each
    // run, which is then painted without an error term.
    for (;;) {
      std::int64_t m = count;
      if (twoDm > 0) {
        m = std::min(m, StepsBeforeCarry(r, twoN, twoDm));
      }
      for (std::int64_t j = 0; j < m; ++j) {
        Put<kStroke, kYMajor, kLog>(pixels, index, across, pair, value, log);
        index += majorStep;
      }
      count -= m;
      if (count == 0) {
        return log;
      }
      // The m-th step carried.
      r += m * twoDm - twoN;
      index += minorStep;
    }
  }
  for (std::int64_t i = first; i <= last; ++i) {
    if (kStroke != Stroke::kDotted || (i & 3) < 2) {
      Put<kStroke, kYMajor, kLog>(pixels, index, across, pair, value, log);
    }
    index += majorStep;
    r += twoDm;
    if (r >= twoN) {
      r -= twoN;
      index += minorStep;
    }
  }
  return log;
}

template <Stroke kStroke, bool kYMajor>
void RunLogged(std::uint32_t* pixels, std::int64_t index, std::int64_t r, std::int64_t first,
               std::int64_t last, const Stepping& s, std::uint32_t value, Bitmap& bitmap,
               Bitmap::UndoEntry* log) {
  if (log == nullptr) {
    Run<kStroke, kYMajor, false>(pixels, index, r, first, last, s, value, nullptr);
  } else {
    bitmap.UndoLogged(Run<kStroke, kYMajor, true>(pixels, index, r, first, last, s, value, log));
  }
}

// Paints steps first .. last of a line from the given pixel index and error remainder, logged
// at log (from Bitmap::UndoRoom) unless that is nullptr.
void RunAny(Stroke stroke, bool xMajor, std::uint32_t* pixels, std::int64_t index, std::int64_t r,
            std::int64_t first, std::int64_t last, const Stepping& s, std::uint32_t value,
            Bitmap& bitmap, Bitmap::UndoEntry* log) {
  if (xMajor) {
    switch (stroke) {
      case Stroke::kThin:
        return RunLogged<Stroke::kThin, false>(pixels, index, r, first, last, s, value, bitmap,
                                               log);
      case Stroke::kWide:
        return RunLogged<Stroke::kWide, false>(pixels, index, r, first, last, s, value, bitmap,
                                               log);
      case Stroke::kDotted:
        return RunLogged<Stroke::kDotted, false>(pixels, index, r, first, last, s, value, bitmap,
                                                 log);
    }
  } else {
    switch (stroke) {
      case Stroke::kThin:
        return RunLogged<Stroke::kThin, true>(pixels, index, r, first, last, s, value, bitmap, log);
      case Stroke::kWide:
        return RunLogged<Stroke::kWide, true>(pixels, index, r, first, last, s, value, bitmap, log);
      case Stroke::kDotted:
        return RunLogged<Stroke::kDotted, true>(pixels, index, r, first, last, s, value, bitmap,
                                                log);
    }
  }
}

// The most pixels steps first .. last write: two per step with a wide pen.
std::int64_t MostWrites(Stroke stroke, std::int64_t first, std::int64_t last) {
  return (last - first + 1) * (stroke == Stroke::kWide ? 2 : 1);
}

// Runs shorter than this are written at once: holding them back would save little.
constexpr std::int64_t kHeldRowsLeast = 32;

// Whether steps first .. last of a y-major line, from error remainder r, stay in one column:
// no step before the last one carries.
bool StaysInColumn(std::int64_t r, std::int64_t first, std::int64_t last, const Stepping& s) {
  return s.twoDm == 0 || StepsBeforeCarry(r, s.twoN, s.twoDm) > last - first;
}

// Paints steps first .. last of line, starting at the given state; offset moves every pixel
// (to the second strand of a wide pen). The room in the log is asked for before the tiles are
// marked: a snapshot that cannot take the writes ends before it tracks any of their tiles.
// With held (in a block), a long run in one column that no snapshot logs is held back there;
// any other write first writes what is held, which may lie under it.
void Paint(Stroke stroke, const Line& line, const StepState& at, std::int64_t offset,
           std::int64_t first, std::int64_t last, const Stepping& s, std::uint32_t* pixels,
           Bitmap& bitmap, std::uint32_t value, HeldColumns* held) {
  Bitmap::UndoEntry* const log = bitmap.UndoRoom(MostWrites(stroke, first, last));
  MarkSteps(bitmap, line, first, last, at.k, at.r, stroke == Stroke::kWide || offset != 0);
  const std::int64_t index = at.index + offset;
  if (held != nullptr) {
    const std::int64_t width = bitmap.width();
    if (log == nullptr && !line.xMajor && stroke != Stroke::kDotted &&
        last - first + 1 >= kHeldRowsLeast && StaysInColumn(at.r, first, last, s)) {
      const std::int64_t y = index / width;
      const std::int64_t x = index - y * width;
      const std::int64_t top = line.sa > 0 ? y : y - (last - first);
      const std::int64_t bottom = top + (last - first) + 1;
      held->Hold(pixels, width, bitmap.height(), x, top, bottom, value);
      if (stroke == Stroke::kWide) {
        held->Hold(pixels, width, bitmap.height(), x + 1, top, bottom, value);
      }
      return;
    }
    if (!held->empty()) {
      held->Write(pixels, width, bitmap.height());
    }
  }
  RunAny(stroke, line.xMajor, pixels, index, at.r, first, last, s, value, bitmap, log);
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

// Paints the parts of line that lie inside each rectangle of clip (and the bitmap).
[[gnu::noinline]] void PaintClipped(Stroke stroke, const Line& line, const Stepping& s,
                                    const ClipRegion& clip, Bitmap& bitmap,
                                    std::uint32_t* const pixels, std::uint32_t value,
                                    HeldColumns* held) {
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
    const StepRange one = VisibleSteps(line, 0, left, top, right, bottom);
    if (stroke != Stroke::kWide) {
      if (one.first <= one.last) {
        Paint(stroke, line, StateAt(line, one.first, s, width), 0, one.first, one.last, s, pixels,
              bitmap, value, held);
      }
      continue;
    }
    // The second pixel of each step is the same line moved one pixel across. Where both
    // strands are visible they are painted in one pass; each strand's own ends apart.
    const StepRange two = VisibleSteps(line, 1, left, top, right, bottom);
    const std::int64_t bothFirst = std::max(one.first, two.first);
    const std::int64_t bothLast = std::min(one.last, two.last);
    const auto single = [&](std::int64_t first, std::int64_t last, std::int64_t offset) {
      if (first <= last) {
        Paint(Stroke::kThin, line, StateAt(line, first, s, width), offset, first, last, s, pixels,
              bitmap, value, held);
      }
    };
    if (bothFirst > bothLast) {
      single(one.first, one.last, 0);
      single(two.first, two.last, s.across);
      continue;
    }
    Paint(Stroke::kWide, line, StateAt(line, bothFirst, s, width), 0, bothFirst, bothLast, s,
          pixels, bitmap, value, held);
    single(one.first, bothFirst - 1, 0);
    single(bothLast + 1, one.last, 0);
    single(two.first, bothFirst - 1, s.across);
    single(bothLast + 1, two.last, s.across);
  }
}

}  // namespace

void RasterDC::Issue(const DrawOp& op) {
  if (recordNext_ != recordEnd_) {
    *recordNext_++ = op;
    Draw(op);
    return;
  }
  if (observer_ != nullptr) {
    WriteHeld();  // the observer may rewind, erase or start a snapshot
  }
  if (observer_ == nullptr || observer_->Admit(op)) {
    Draw(op);
  }
}

void RasterDC::Draw(const DrawOp& op) {
  if (op.kind == DrawOp::kPixel) {
    DrawPixel(op.x0, op.y0, op.colour);
  } else {
    DrawLine(op);
  }
}

void RasterDC::DrawLine(const DrawOp& op) {
  const std::int64_t x0 = op.x0;
  const std::int64_t y0 = op.y0;
  const std::int64_t x1 = op.x1;
  const std::int64_t y1 = op.y1;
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
  const Stroke stroke = op.style == PS_DOT ? Stroke::kDotted
                        : op.width >= 2    ? Stroke::kWide
                                           : Stroke::kThin;
  const std::uint32_t value = PixelOf(op.colour);
  const std::int64_t width = bitmap_.width();
  const std::int64_t height = bitmap_.height();
  Stepping s{};
  s.majorStep = line.xMajor ? line.sa : line.sa * width;
  s.minorStep = line.xMajor ? line.sb * width : line.sb;
  s.across = line.xMajor ? width : 1;
  s.twoN = 2 * line.n;
  s.twoDm = 2 * line.dm;

  // The box that holds every pixel of the line (and its end pixel). A line that lies wholly
  // inside one clip rectangle, the common case, is painted whole: the other rectangles could
  // only repeat its pixels.
  const std::int64_t boxLeft = std::min(x0, x1);
  const std::int64_t boxTop = std::min(y0, y1);
  const std::int64_t boxRight =
      std::max(x0, x1) + (stroke == Stroke::kWide && !line.xMajor ? 1 : 0);
  const std::int64_t boxBottom =
      std::max(y0, y1) + (stroke == Stroke::kWide && line.xMajor ? 1 : 0);
  for (const RECT& rect : clip_.rects()) {
    if (boxLeft >= std::max<std::int64_t>(rect.left, 0) &&
        boxTop >= std::max<std::int64_t>(rect.top, 0) &&
        boxRight < std::min<std::int64_t>(rect.right, width) &&
        boxBottom < std::min<std::int64_t>(rect.bottom, height)) {
      std::uint32_t* const pixels = bitmap_.pixels();
      const std::int64_t start = y0 * width + x0;
      const std::int64_t last = line.n - 1;
      WriteHeld();
      Bitmap::UndoEntry* const log = bitmap_.UndoRoom(MostWrites(stroke, 0, last));
      if (line.n <= 16) {
        bitmap_.MarkDrawn(boxLeft, boxTop, boxRight + 1, boxBottom + 1);
      } else {
        MarkSteps(bitmap_, line, 0, last, 0, line.n, stroke == Stroke::kWide);
      }
      RunAny(stroke, line.xMajor, pixels, start, line.n, 0, last, s, value, bitmap_, log);
      return;
    }
  }
  PaintClipped(stroke, line, s, clip_, bitmap_, bitmap_.pixels(), value,
               holding_ ? &held_ : nullptr);
}

void RasterDC::DrawPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  const std::int32_t width = bitmap_.width();
  if (x < 0 || y < 0 || x >= width || y >= bitmap_.height()) {
    return;
  }
  for (const RECT& r : clip_.rects()) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      WriteHeld();
      bitmap_.MarkPixel(x, y);
      bitmap_.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = PixelOf(colour);
      return;
    }
  }
}

void RasterDC::Reset() {
  WriteHeld();
  holding_ = false;
  pen_ = nullptr;
  x_ = 0;
  y_ = 0;
}

void HeldColumns::Prepare(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
  const auto columns = static_cast<std::size_t>(std::max(width, 0));
  if (runs_.size() < columns) {
    runs_.resize(columns);
    values_.resize(columns);
  }
}

void HeldColumns::WriteColumn(std::uint32_t* pixels, std::int64_t width, std::int64_t x,
                              const Run& run) {
  std::uint32_t* row = pixels + run.top * width + x;
  for (std::int64_t y = run.top; y < run.bottom; ++y, row += width) {
    *row = run.value;
  }
}

void HeldColumns::Hold(std::uint32_t* pixels, std::int64_t width, std::int64_t height,
                       std::int64_t x, std::int64_t top, std::int64_t bottom, std::uint32_t value) {
  if (width != width_ || height != height_) {
    // The image was given another size in the middle of a block.
    Write(pixels, width, height);
    Prepare(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  }
  Run& run = runs_[static_cast<std::size_t>(x)];
  if (run.top < run.bottom && (top > run.top || bottom < run.bottom)) {
    WriteColumn(pixels, width, x, run);
  }
  run = Run{top, bottom, value};
  if (empty()) {
    left_ = x;
    right_ = x;
  } else {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
  }
}

void HeldColumns::Write(std::uint32_t* pixels, std::int64_t width, std::int64_t height) {
  if (width != width_ || height != height_) {
    for (std::int64_t x = left_; x <= right_; ++x) {
      runs_[static_cast<std::size_t>(x)] = Run{};
    }
    left_ = 0;
    right_ = -1;
    return;
  }
  // Neighbouring columns that hold the same rows are copied into each row together.
  std::int64_t x = left_;
  while (x <= right_) {
    const std::int64_t top = runs_[static_cast<std::size_t>(x)].top;
    const std::int64_t bottom = runs_[static_cast<std::size_t>(x)].bottom;
    if (top >= bottom) {
      ++x;
      continue;
    }
    std::int64_t end = x + 1;
    while (end <= right_) {
      const Run& run = runs_[static_cast<std::size_t>(end)];
      if (run.top != top || run.bottom != bottom) {
        break;
      }
      ++end;
    }
    // A lone column or a wide pen's pair is stored directly: a call to copy each row of one or
    // two pixels costs more than the rows' stores.
    if (end - x == 1) {
      WriteColumn(pixels, width, x, runs_[static_cast<std::size_t>(x)]);
      runs_[static_cast<std::size_t>(x)] = Run{};
      x = end;
      continue;
    }
    for (std::int64_t c = x; c < end; ++c) {
      values_[static_cast<std::size_t>(c)] = runs_[static_cast<std::size_t>(c)].value;
      runs_[static_cast<std::size_t>(c)] = Run{};
    }
    std::uint32_t* row = pixels + top * width + x;
    const std::uint32_t* const values = values_.data() + x;
    if (end - x == 2) {
      std::uint64_t pair = 0;
      std::memcpy(&pair, values, sizeof pair);
      for (std::int64_t y = top; y < bottom; ++y, row += width) {
        std::memcpy(row, &pair, sizeof pair);
      }
    } else {
      const auto bytes = static_cast<std::size_t>(end - x) * sizeof(std::uint32_t);
      for (std::int64_t y = top; y < bottom; ++y, row += width) {
        std::memcpy(row, values, bytes);
      }
    }
    x = end;
  }
  left_ = 0;
  right_ = -1;
}
