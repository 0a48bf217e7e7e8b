/*
 * Keeps rects_ disjoint by cutting rectangles against one another. Outside and CutAll work in
 * scratch vectors: pieces_ holds what is left of a rectangle, and next_ receives each pass before
 * being swapped in. The next Outside overwrites pieces_, so even the const Covers changes state
 * and must not run on one region from two threads at once.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kReserved = 16;

// Appends the parts of r outside e to out (r itself when they do not meet).
void Cut(const RECT& r, const RECT& e, std::vector<RECT>& out) {
  const RECT both = IntersectRect(r, e);
  if (IsRectEmpty(both)) {
    out.push_back(r);
    return;
  }
  // The top and bottom pieces take r's full width, the side ones only the shared rows, so none
  // overlap: {0, 0, 10, 10} less {2, 3, 5, 6} leaves {0, 0, 10, 3}, {0, 3, 2, 6}, {5, 3, 10, 6}
  // and {0, 6, 10, 10}.
  if (r.top < both.top) {
    out.push_back(RECT{r.left, r.top, r.right, both.top});
  }
  if (r.left < both.left) {
    out.push_back(RECT{r.left, both.top, both.left, both.bottom});
  }
  if (both.right < r.right) {
    out.push_back(RECT{both.right, both.top, r.right, both.bottom});
  }
  if (both.bottom < r.bottom) {
    out.push_back(RECT{r.left, both.bottom, r.right, r.bottom});
  }
}

}  // namespace

Region::Region() {
  rects_.reserve(kReserved);
  pieces_.reserve(kReserved);
  next_.reserve(kReserved);
}

Region::Region(const RECT& rect) : Region() {
  Add(rect);
}

Region::Region(const Region& other) : Region() {
  rects_ = other.rects_;
}

Region& Region::operator=(const Region& other) {
  rects_ = other.rects_;
  return *this;
}

void Region::Add(const RECT& rect) {
  Outside(rect);
  rects_.insert(rects_.end(), pieces_.begin(), pieces_.end());
}

void Region::Subtract(const Region& other) {
  // CutAll swaps rects_ out, which would upset the loop below if it were walking the same vector.
  if (&other == this) {
    Clear();
    return;
  }
  for (const RECT& e : other.rects_) {
    CutAll(rects_, e);
  }
}

bool Region::Covers(const Region& other) const {
  return std::all_of(other.rects_.begin(), other.rects_.end(), [this](const RECT& r) {
    Outside(r);
    return pieces_.empty();
  });
}

void Region::CutAll(std::vector<RECT>& rects, const RECT& e) const {
  next_.clear();
  for (const RECT& r : rects) {
    Cut(r, e, next_);
  }
  std::swap(rects, next_);
}

void Region::Outside(const RECT& rect) const {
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
