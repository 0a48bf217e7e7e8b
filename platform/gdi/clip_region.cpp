/*
 * Collects a paint's area as a plain list of half-open rectangles, which Contains scans until one
 * holds the point.
 */
#include "platform/gdi/clip_region.h"

#include <algorithm>

void ClipRegion::Add(const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    return;
  }
  rects_.push_back(rect);
}

bool ClipRegion::Contains(std::int32_t x, std::int32_t y) const {
  return std::any_of(rects_.begin(), rects_.end(), [x, y](const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}
