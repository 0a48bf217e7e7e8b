#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

Bitmap::Bitmap(std::int32_t width, std::int32_t height, COLORREF fill) {
  Resize(width, height, fill);
}

std::uint32_t Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  return Inside(x, y) ? pixels_[IndexOf(x, y)] : 0;
}

void Bitmap::SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value) {
  if (Inside(x, y)) {
    MarkDrawn({x, y, x + 1, y + 1});
    pixels_[IndexOf(x, y)] = value;
  }
}

std::uint8_t Bitmap::TileAt(std::int32_t x, std::int32_t y) const {
  return Inside(x, y) ? TileRow(y / kTileHeight)[x / kTileWidth] : 0;
}

void Bitmap::Fill(const RECT& rect, COLORREF colour) {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  MarkTiles(span.tileLeft, span.tileTop, span.tileRight, span.tileBottom);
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

void Bitmap::StoreTile(std::int32_t tileX, std::int32_t tileY) {
  const std::int32_t x = tileX * kTileWidth;
  const std::int32_t y = tileY * kTileHeight;
  if (x + kTileWidth > width_ || y + kTileHeight > height_) {
    return CopyPixels(*this, *store_, {x, y, x + kTileWidth, y + kTileHeight});  // at the edge
  }
  // Rows of a fixed size: a few vector moves each, where a call would cost more than the copy.
  for (std::size_t row = 0, at = IndexOf(x, y); row < kTileHeight;
       ++row, at += static_cast<std::size_t>(width_)) {
    std::memcpy(store_->pixels_.data() + at, pixels_.data() + at,
                kTileWidth * sizeof(std::uint32_t));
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
  UpdateTiles({0, 0, width_, height_}, false, kStored | kChanged, 0);
}

void Bitmap::PutPictureBack(std::span<const RECT> rects) {
  if (store_ == nullptr) {
    return;
  }
  // Only changed tiles are put back: one that is not may hold a picture the store never saw. A
  // tile wholly inside a rectangle then holds what is stored again, and later rectangles pass it.
  for (const RECT& rect : rects) {
    ForEachRun(rect, kChanged, 0, [&](const RECT& run) {
      UpdateTiles(run, false, 0, kUnsent | kDrawn);
      CopyPixels(*store_, *this, run);
    });
    UpdateTiles(rect, true, kChanged, 0);
  }
  // One still changed holds the picture from here on as it is now: its stored copy is out of date.
  ForEachRun({0, 0, width_, height_}, kChanged, 0,
             [&](const RECT& run) { UpdateTiles(run, false, kStored | kChanged, 0); });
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

void Bitmap::MarkTiles(std::int32_t tileLeft, std::int32_t tileTop, std::int32_t tileRight,
                       std::int32_t tileBottom) {
  const auto count = static_cast<std::size_t>(tileRight - tileLeft);
  std::uint8_t* row = TileRow(tileTop) + tileLeft;
  for (std::int32_t ty = tileTop; ty < tileBottom; ++ty, row += tileColumns_) {
    if (store_ == nullptr) {
      if (count <= 2) {  // most boxes are a tile or two wide: two stores, no call
        row[0] = kUnsent | kDrawn;
        row[count - 1] = kUnsent | kDrawn;
      } else {
        std::memset(row, kUnsent | kDrawn, count);
      }
      continue;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if ((row[i] & kStored) == 0) {
        StoreTile(tileLeft + static_cast<std::int32_t>(i), ty);
      }
      row[i] = kUnsent | kDrawn | kStored | kChanged;
    }
  }
}

void Bitmap::UpdateTiles(const RECT& rect, bool wholeOnly, std::uint8_t clear, std::uint8_t set) {
  const auto keep = static_cast<std::uint8_t>(~clear);
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  if (wholeOnly) {
    span.tileLeft = (span.left + kTileWidth - 1) / kTileWidth;
    span.tileTop = (span.top + kTileHeight - 1) / kTileHeight;
    span.tileRight = span.right == width_ ? span.tileRight : span.right / kTileWidth;
    span.tileBottom = span.bottom == height_ ? span.tileBottom : span.bottom / kTileHeight;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = TileRow(ty);
    std::int32_t tx = span.tileLeft;
    for (; tx + 8 <= span.tileRight; tx += 8) {  // eight at a time: most of a frame's rectangle
      std::uint64_t eight = 0;
      std::memcpy(&eight, row + tx, 8);
      eight = (eight & (kEveryByte * keep)) | (kEveryByte * set);
      std::memcpy(row + tx, &eight, 8);
    }
    for (; tx < span.tileRight; ++tx) {
      row[tx] = static_cast<std::uint8_t>((row[tx] & keep) | set);
    }
  }
}
