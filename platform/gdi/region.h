// A set of pixels kept as disjoint rectangles: a window's update region, and a paint device's
// clip.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

// Adding a rectangle adds only the pixels not held yet, so no pixel lies in two rectangles: a
// fill or a copy through the region touches each pixel once. Rectangles may reach beyond the
// image: whoever draws through the region also limits it to the image. A region holds a few
// rectangles at a time; its vectors keep their capacity, so steady use allocates nothing.
class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  // A copy holds the same rectangles; the scratch of the operations is not copied.
  Region(const Region& other);
  Region& operator=(const Region& other);

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  void Clear() { rects_.clear(); }
  // Adds the pixels of rect that the region does not hold yet; an empty rect adds nothing.
  void Add(const RECT& rect);
  void Subtract(const Region& other);
  // Whether every pixel of other is in the region.
  bool Covers(const Region& other) const;
  bool Contains(std::int32_t x, std::int32_t y) const {
    for (const RECT& r : rects_) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
        return true;
      }
    }
    return false;
  }
  // The same rectangles in the same order. Regions built alike compare equal; the same pixels
  // built otherwise may not.
  friend bool operator==(const Region& a, const Region& b) { return a.rects_ == b.rects_; }

 private:
  // Leaves in rects the parts of them outside e.
  void CutAll(std::vector<RECT>& rects, const RECT& e) const;
  // The parts of rect outside the region, in pieces_.
  void Outside(const RECT& rect) const;

  std::vector<RECT> rects_;
  mutable std::vector<RECT> pieces_;
  mutable std::vector<RECT> next_;
};
