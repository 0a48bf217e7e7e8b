// The paint context of the software raster surface: lines and pixels into a Bitmap, clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/clip_region.h"
#include "platform/gdi/gdi.h"

// Draws into a Bitmap, clipped to a ClipRegion and to the bitmap's bounds.
// - Lines are integer Bresenham steps from the current position along the major axis (x when
//   both extents are equal); the end pixel is never drawn, so a polyline draws each joint once.
// - A solid pen of width 2 or more adds the pixel below each step of an x-major line and the
//   pixel to the right of each step of a y-major one.
// - A dotted pen (PS_DOT) is one pixel wide: steps 0 and 1 of every four are drawn, counted from
//   the line's first pixel; the gaps are left untouched. Any other style draws as solid.
// - Clipping never moves a pixel, and any 32-bit endpoints cost only the visible length; all
//   coordinate arithmetic is in 64 bits.
// - Without a selected pen, or with one that was deleted, LineTo only moves.
// The exact pixel rule is stated in raster_dc.cpp.
//
// A solid strand whose visible part is one whole column of a clip rectangle (a line that
// crosses it almost vertically) is held instead of written: a later one in the same column
// replaces it, and all held columns are written row by row when something else draws where
// they are, or at FlushHeldColumns. Read the bitmap only after FlushHeldColumns or Reset.
class RasterDC : public CDC {
 public:
  // Room for the held columns of the bitmap's width is made here: drawing allocates nothing
  // unless the bitmap changes size.
  RasterDC(Bitmap& bitmap, const ClipRegion& clip);

  const CPen* SelectObject(const CPen* pen) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;

  // Writes the held columns into the bitmap.
  void FlushHeldColumns();
  // Writes the held columns, drops the selected pen and puts the current position at (0, 0),
  // as a new context starts.
  void Reset();
  const CPen* selectedPen() const { return pen_; }
  std::int32_t currentX() const { return x_; }
  std::int32_t currentY() const { return y_; }

 private:
  // Holds value over rows [top, bottom) of column x, inside the bitmap.
  void HoldColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, std::uint32_t value);
  // Forgets the held columns, with room for as many as the bitmap is wide.
  void DropHeldColumns();
  // Writes the held columns when one of them lies in [left, right].
  void FlushHeldColumnsIn(std::int64_t left, std::int64_t right) {
    if (holding() && left <= heldRight_ && right >= heldLeft_) {
      FlushHeldColumns();
    }
  }
  bool holding() const { return heldLeft_ <= heldRight_; }

  Bitmap& bitmap_;
  const ClipRegion& clip_;
  // Per column of the bitmap; 0 where none is held (a pixel value always has its alpha set).
  std::vector<std::uint32_t> heldValues_;
  std::int32_t heldLeft_ = 0;  // the smallest and largest held column, if any
  std::int32_t heldRight_ = -1;
  std::int32_t heldTop_ = 0;  // the rows every held column covers
  std::int32_t heldBottom_ = 0;
  const CPen* pen_ = nullptr;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};
