// The area a paint may change: a union of rectangles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

// Rectangles may overlap and may reach beyond the image: whoever draws through the region also
// limits it to the image.
class ClipRegion {
 public:
  ClipRegion() { rects_.reserve(16); }
  explicit ClipRegion(const RECT& rect) : ClipRegion() { Add(rect); }
  void Clear() { rects_.clear(); }
  // Empty rectangles are ignored.
  void Add(const RECT& rect) {
    if (!IsRectEmpty(rect)) {
      rects_.push_back(rect);
    }
  }
  const std::vector<RECT>& rects() const { return rects_; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return std::any_of(rects_.begin(), rects_.end(), [x, y](const RECT& r) {
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
  }
  friend bool operator==(const ClipRegion& a, const ClipRegion& b) { return a.rects_ == b.rects_; }

 private:
  std::vector<RECT> rects_;
};
