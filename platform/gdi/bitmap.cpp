#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls f(std::uint64_t&) on each group of eight tile bytes of a grid, then on the rest, which
// is padded with zero bytes for the call; what f leaves is stored back.
template <typename F>
void ForEachEight(std::vector<std::uint8_t>& tiles, F&& f) {
  const std::size_t whole = tiles.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, tiles.data() + i, 8);
    f(eight);
    std::memcpy(tiles.data() + i, &eight, 8);
  }
  if (whole < tiles.size()) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, tiles.data() + whole, tiles.size() - whole);
    f(eight);
    std::memcpy(tiles.data() + whole, &eight, tiles.size() - whole);
  }
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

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

void Bitmap::CopyPixels(const Bitmap& from, Bitmap& to, const RECT& rect) {
  TileSpan span{};
  if (!to.SpanOf(rect, span)) {
    return;
  }
  const auto stride = static_cast<std::size_t>(to.width_);
  const std::size_t bytes = static_cast<std::size_t>(span.right - span.left) * 4u;
  std::size_t at =
      static_cast<std::size_t>(span.top) * stride + static_cast<std::size_t>(span.left);
  for (std::int32_t y = span.top; y < span.bottom; ++y, at += stride) {
    std::memcpy(to.pixels_.data() + at, from.pixels_.data() + at, bytes);
  }
}

void Bitmap::StoreTile(std::size_t tileX, std::size_t tileY) {
  const auto x = static_cast<std::int32_t>(tileX) * kTileWidth;
  const auto y = static_cast<std::int32_t>(tileY) * kTileHeight;
  const auto stride = static_cast<std::size_t>(width_);
  std::size_t at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
  const std::int32_t rows = std::min(kTileHeight, height_ - y);
  std::uint32_t* const to = store_->pixels_.data();
  if (x + kTileWidth <= width_) {
    // A whole tile row: a copy of fixed size, a few vector moves.
    for (std::int32_t row = 0; row < rows; ++row, at += stride) {
      std::memcpy(to + at, pixels_.data() + at, kTileWidth * sizeof(std::uint32_t));
    }
    return;
  }
  const auto bytes = static_cast<std::size_t>(width_ - x) * sizeof(std::uint32_t);
  for (std::int32_t row = 0; row < rows; ++row, at += stride) {
    std::memcpy(to + at, pixels_.data() + at, bytes);
  }
}

void Bitmap::KeepPicture(Bitmap& store) {
  DropPicture();
  if (store.width_ == width_ && store.height_ == height_ && &store != this) {
    store_ = &store;
  }
}

void Bitmap::DropPicture() {
  if (store_ == nullptr) {
    return;
  }
  store_ = nullptr;
  ForEachEight(tiles_, [](std::uint64_t& eight) { eight &= ~(kEveryByte * (kStored | kChanged)); });
}

void Bitmap::PutPictureBack(std::span<const RECT> rects) {
  if (store_ == nullptr) {
    return;
  }
  // Only changed tiles are put back: one that is not may hold a picture the store never saw.
  const auto putBack = [&](const RECT& run) {
    std::uint8_t* const p =
        tiles_.data() + static_cast<std::size_t>(run.top / kTileHeight) * tileColumns_;
    for (std::int32_t tx = run.left / kTileWidth; tx <= (run.right - 1) / kTileWidth; ++tx) {
      p[tx] = static_cast<std::uint8_t>(p[tx] | kUnsent | kDrawn);
    }
    CopyPixels(*store_, *this, run);
  };
  for (const RECT& rect : rects) {
    ForEachRun(rect, kChanged, 0, putBack);
  }
  // A tile wholly inside a rectangle again holds what is stored. One changed elsewhere holds
  // the picture from here on as it is now, so its stored copy is out of date.
  for (const RECT& rect : rects) {
    ClearInWholeTiles(rect, kChanged);
  }
  static_assert(kChanged == kStored << 1);
  ForEachEight(tiles_, [](std::uint64_t& eight) {
    const std::uint64_t changed = eight & (kEveryByte * kChanged);
    eight &= ~(changed | (changed >> 1));
  });
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, COLORREF fill) {
  if (width <= 0 || height <= 0) {
    width = 0;
    height = 0;
  }
  if (width == width_ && height == height_) {
    return;
  }
  DropPicture();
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
  if (store_ != nullptr) {
    for (std::size_t ty = tileTop; ty < tileBottom; ++ty, p += tileColumns_) {
      for (std::size_t i = 0; i < count; ++i) {
        if ((p[i] & kStored) == 0) {
          StoreTile(tileLeft + i, ty);
        }
        p[i] = kUnsent | kDrawn | kStored | kChanged;
      }
    }
    return;
  }
  for (std::size_t ty = tileTop; ty < tileBottom; ++ty, p += tileColumns_) {
    if (count <= 2) {  // most boxes are a tile or two wide: no call
      p[0] = kUnsent | kDrawn;
      p[count - 1] = kUnsent | kDrawn;
    } else {
      std::memset(p, kUnsent | kDrawn, count);
    }
  }
}

void Bitmap::ClearInWholeTiles(const RECT& rect, std::uint8_t flags) {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  const std::int32_t tileLeft = (span.left + kTileWidth - 1) / kTileWidth;
  const std::int32_t tileTop = (span.top + kTileHeight - 1) / kTileHeight;
  const std::int32_t tileRight = span.right == width_ ? span.tileRight : span.right / kTileWidth;
  const std::int32_t tileBottom =
      span.bottom == height_ ? span.tileBottom : span.bottom / kTileHeight;
  if (tileLeft >= tileRight) {
    return;
  }
  const auto count = static_cast<std::size_t>(tileRight - tileLeft);
  const std::uint64_t keep = ~(kEveryByte * flags);
  std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(tileTop) * tileColumns_ +
                      static_cast<std::size_t>(tileLeft);
  for (std::int32_t ty = tileTop; ty < tileBottom; ++ty, row += tileColumns_) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, row + i, 8);
      eight &= keep;
      std::memcpy(row + i, &eight, 8);
    }
    for (; i < count; ++i) {
      row[i] = static_cast<std::uint8_t>(row[i] & ~flags);
    }
  }
}

void Bitmap::ClearDrawn() {
  ForEachEight(tiles_, [](std::uint64_t& eight) { eight &= ~(kEveryByte * kDrawn); });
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
