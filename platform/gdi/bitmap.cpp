#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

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
  MarkDrawn(x, y, x + 1, y + 1);
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = value;
}

std::uint8_t Bitmap::TileAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return 0;
  }
  return tiles_[static_cast<std::size_t>(y / kTileHeight) * tileColumns_ +
                static_cast<std::size_t>(x / kTileWidth)];
}

bool Bitmap::SpanOf(const RECT& rect, TileSpan& span) const {
  span.left = std::max(rect.left, std::int32_t{0});
  span.top = std::max(rect.top, std::int32_t{0});
  span.right = std::min(rect.right, width_);
  span.bottom = std::min(rect.bottom, height_);
  if (span.left >= span.right || span.top >= span.bottom) {
    return false;
  }
  span.tileLeft = span.left / kTileWidth;
  span.tileTop = span.top / kTileHeight;
  span.tileRight = (span.right - 1) / kTileWidth + 1;
  span.tileBottom = (span.bottom - 1) / kTileHeight + 1;
  return true;
}

void Bitmap::Fill(const RECT& rect, COLORREF colour) {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  MarkDrawn(span.left, span.top, span.right, span.bottom);
  const std::uint32_t value = PixelFromColour(colour);
  const auto stride = static_cast<std::size_t>(width_);
  const auto count = static_cast<std::size_t>(span.right - span.left);
  std::uint32_t* const first = pixels_.data() + static_cast<std::size_t>(span.top) * stride +
                               static_cast<std::size_t>(span.left);
  std::fill_n(first, count, value);
  // The other rows are copies of the first: the library's block copy beats a fill loop.
  std::uint32_t* row = first + stride;
  for (std::int32_t y = span.top + 1; y < span.bottom; ++y, row += stride) {
    std::memcpy(row, first, count * sizeof(std::uint32_t));
  }
}

void Bitmap::CopyFrom(const Bitmap& source, const RECT& rect) {
  TileSpan span{};
  if (source.width_ != width_ || source.height_ != height_ || !SpanOf(rect, span)) {
    return;
  }
  MarkDrawn(span.left, span.top, span.right, span.bottom);
  const auto stride = static_cast<std::size_t>(width_);
  const std::size_t bytes = static_cast<std::size_t>(span.right - span.left) * 4u;
  std::size_t at = static_cast<std::size_t>(span.top) * stride + static_cast<std::size_t>(span.left);
  for (std::int32_t y = span.top; y < span.bottom; ++y, at += stride) {
    std::memcpy(pixels_.data() + at, source.pixels_.data() + at, bytes);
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
  ++generation_;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                 PixelFromColour(fill));
  tileColumns_ = static_cast<std::size_t>((width + kTileWidth - 1) / kTileWidth);
  tiles_.assign(tileColumns_ * static_cast<std::size_t>((height + kTileHeight - 1) / kTileHeight),
                kUnsent | kDrawn);
}

void Bitmap::MarkTiles(std::size_t tileLeft, std::size_t tileTop, std::size_t tileRight,
                       std::size_t tileBottom) {
  const std::size_t count = tileRight - tileLeft;
  std::uint8_t* p = tiles_.data() + tileTop * tileColumns_ + tileLeft;
  for (std::size_t ty = tileTop; ty < tileBottom; ++ty, p += tileColumns_) {
    if (count <= 2) {  // most boxes are a tile or two wide: no call
      p[0] = kUnsent | kDrawn;
      p[count - 1] = kUnsent | kDrawn;
    } else {
      std::memset(p, kUnsent | kDrawn, count);
    }
  }
}

namespace {

// Calls f(std::uint64_t&) on each group of eight tile bytes of a grid, then on the rest, which
// is padded with zero bytes for the call.
template <typename F>
void ForEachEight(std::vector<std::uint8_t>& tiles, F&& f) {
  const std::size_t whole = tiles.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, tiles.data() + i, 8);
    f(eight, i);
    std::memcpy(tiles.data() + i, &eight, 8);
  }
  if (whole < tiles.size()) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, tiles.data() + whole, tiles.size() - whole);
    f(eight, whole);
    std::memcpy(tiles.data() + whole, &eight, tiles.size() - whole);
  }
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

}  // namespace

void Bitmap::ClearDrawn() {
  ForEachEight(tiles_, [](std::uint64_t& eight, std::size_t) { eight &= ~(kEveryByte * kDrawn); });
}

void Bitmap::AddDrawn(const Bitmap& other) {
  if (other.tiles_.size() != tiles_.size()) {
    return;
  }
  ForEachEight(tiles_, [&](std::uint64_t& eight, std::size_t at) {
    std::uint64_t theirs = 0;
    if (at + 8 <= tiles_.size()) {
      std::memcpy(&theirs, other.tiles_.data() + at, 8);
    } else {
      std::memcpy(&theirs, other.tiles_.data() + at, tiles_.size() - at);
    }
    eight |= theirs & (kEveryByte * kDrawn);
  });
}

void Bitmap::MarkUnsent(const RECT& rect) {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileColumns_;
    for (std::int32_t tx = span.tileLeft; tx < span.tileRight; ++tx) {
      row[tx] = static_cast<std::uint8_t>(row[tx] | kUnsent);
    }
  }
}
