// The pixel image and the clip region of the software raster surface.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/raster.h"

namespace {

std::size_t PixelCount(std::int32_t width, std::int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

Bitmap::Bitmap(std::int32_t width, std::int32_t height, COLORREF fill) {
  Resize(width, height, fill);
}

std::uint32_t Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return 0;
  }
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Bitmap::SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = value;
}

void Bitmap::Fill(const RECT& rect, COLORREF colour) {
  const std::int32_t left = std::max(rect.left, std::int32_t{0});
  const std::int32_t top = std::max(rect.top, std::int32_t{0});
  const std::int32_t right = std::min(rect.right, width_);
  const std::int32_t bottom = std::min(rect.bottom, height_);
  if (left >= right || top >= bottom) {
    return;
  }
  const std::size_t stride = static_cast<std::size_t>(width_);
  const std::size_t count = static_cast<std::size_t>(right - left);
  std::uint32_t* const first =
      pixels_.data() + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left);
  std::fill_n(first, count, PixelFromColour(colour));
  // The other rows are copies of the first: the library's block copy is faster than a fill loop.
  std::uint32_t* row = first + stride;
  for (std::int32_t y = top + 1; y < bottom; ++y, row += stride) {
    std::memcpy(row, first, count * sizeof(std::uint32_t));
  }
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, COLORREF fill) {
  if (width <= 0 || height <= 0) {
    width = 0;
    height = 0;
  }
  if (width == width_ && height == height_) {
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(PixelCount(width, height), PixelFromColour(fill));
}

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
