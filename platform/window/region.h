// A set of pixels kept as disjoint rectangles: a window's update region, and the parts of it
// asked for with erase. It holds a few rectangles at a time; its vectors keep their capacity, so
// steady use allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

class Region {
 public:
  Region() {
    rects_.reserve(16);
    pieces_.reserve(16);
    next_.reserve(16);
  }

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  void Clear() { rects_.clear(); }

  // Adds the pixels of rect that the region does not hold yet.
  void Add(const RECT& rect) {
    Outside(rect);
    rects_.insert(rects_.end(), pieces_.begin(), pieces_.end());
  }
  void Subtract(const Region& other) {
    for (const RECT& e : other.rects_) {
      CutAll(rects_, e);
    }
  }
  // Whether every pixel of rects is in the region.
  bool Covers(std::span<const RECT> rects) {
    return std::all_of(rects.begin(), rects.end(), [this](const RECT& r) {
      Outside(r);
      return pieces_.empty();
    });
  }

 private:
  // Appends the parts of r outside e to out (r itself when they do not meet).
  static void Cut(const RECT& r, const RECT& e, std::vector<RECT>& out) {
    if (r.left >= e.right || e.left >= r.right || r.top >= e.bottom || e.top >= r.bottom) {
      out.push_back(r);
      return;
    }
    const std::int32_t top = std::max(r.top, e.top);
    const std::int32_t bottom = std::min(r.bottom, e.bottom);
    if (r.top < e.top) {
      out.push_back(RECT{r.left, r.top, r.right, e.top});
    }
    if (r.left < e.left) {
      out.push_back(RECT{r.left, top, e.left, bottom});
    }
    if (e.right < r.right) {
      out.push_back(RECT{e.right, top, r.right, bottom});
    }
    if (e.bottom < r.bottom) {
      out.push_back(RECT{r.left, e.bottom, r.right, r.bottom});
    }
  }
  // Leaves in rects the parts of them outside e.
  void CutAll(std::vector<RECT>& rects, const RECT& e) {
    next_.clear();
    for (const RECT& r : rects) {
      Cut(r, e, next_);
    }
    std::swap(rects, next_);
  }
  // The parts of rect outside the region, in pieces_.
  void Outside(const RECT& rect) {
    pieces_.clear();
    if (!IsRectEmpty(rect)) {
      pieces_.push_back(rect);
    }
    for (const RECT& e : rects_) {
      if (pieces_.empty()) {
        break;
      }
      CutAll(pieces_, e);
    }
  }

  std::vector<RECT> rects_;
  std::vector<RECT> pieces_;
  std::vector<RECT> next_;
};
