// The paint context of the software raster surface: lines and pixels into a Bitmap, clipped.
#pragma once

#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

// Draws into a Bitmap, clipped to a Region and to the bitmap's bounds.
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
class RasterDC : public CDC {
 public:
  RasterDC(Bitmap& bitmap, const Region& clip) : bitmap_(bitmap), clip_(clip) {}

  const CPen* SelectObject(const CPen* pen) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;

  // Drops the selected pen and puts the current position at (0, 0), as a new context starts.
  void Reset();
  const CPen* selectedPen() const { return pen_; }
  std::int32_t currentX() const { return x_; }
  std::int32_t currentY() const { return y_; }

 private:
  Bitmap& bitmap_;
  const Region& clip_;
  const CPen* pen_ = nullptr;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};
