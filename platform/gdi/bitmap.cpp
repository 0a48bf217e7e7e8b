// The pixel image and the clip region of the software raster surface.
#include <algorithm>
#include <array>
#include <bit>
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
  StopSnapshot();
  ++generation_;
  MarkPixel(x, y);
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = value;
}

std::uint8_t Bitmap::TileAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return 0;
  }
  return tiles_[static_cast<std::size_t>(y / kTileHeight) * tileStride_ +
                static_cast<std::size_t>(x / kTileWidth)];
}

bool Bitmap::SpanOf(const RECT& rect, Span& span) const {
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

void Bitmap::FillRows(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::uint32_t value) {
  const std::size_t stride = static_cast<std::size_t>(width_);
  const std::size_t count = static_cast<std::size_t>(right - left);
  std::uint32_t* const first =
      pixels_.data() + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left);
  std::fill_n(first, count, value);
  std::uint32_t* row = first + stride;
  if (count >= 64) {
    // Long rows are copies of the first: the library's block copy beats a fill loop there.
    for (std::int32_t y = top + 1; y < bottom; ++y, row += stride) {
      std::memcpy(row, first, count * sizeof(std::uint32_t));
    }
    return;
  }
  for (std::int32_t y = top + 1; y < bottom; ++y, row += stride) {
    std::fill_n(row, count, value);
  }
}

void Bitmap::Fill(const RECT& rect, COLORREF colour) {
  Span span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  // A snapshot follows the drawing code only.
  StopSnapshot();
  ForgetLastMark();
  ++generation_;
  const std::uint32_t value = PixelFromColour(colour);
  if (value != background_) {
    FillRows(span.left, span.top, span.right, span.bottom, value);
    if (span.left == 0 && span.top == 0 && span.right == width_ && span.bottom == height_) {
      // The whole image is now of the new colour: it becomes the background.
      background_ = value;
      std::fill(tiles_.begin(), tiles_.end(), kUnsent);
    } else {
      MarkDrawn(span.left, span.top, span.right, span.bottom);
    }
    return;
  }
  // With the background colour only marked tiles can change, and each is filled by itself. A
  // tile that lies wholly inside rect then holds only the background; the tiles at the edges of
  // rect are filled where they meet it and stay marked.
  const std::size_t stride = static_cast<std::size_t>(width_);
  std::array<std::uint32_t, kTileWidth> tileRow{};
  tileRow.fill(value);
  // Tiles innerLeft .. innerRight - 1 are whole tiles of 8 pixels inside rect's columns.
  const std::int32_t innerLeft = (span.left + kTileWidth - 1) / kTileWidth;
  const std::int32_t innerRight = span.right / kTileWidth;
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileStride_;
    const std::int32_t rowTop = ty * kTileHeight;
    const std::int32_t top = std::max(rowTop, span.top);
    const std::int32_t bottom = std::min(rowTop + kTileHeight, span.bottom);
    const bool rowWhole = top == rowTop && bottom == rowTop + kTileHeight;
    const bool rowInside = top == rowTop && bottom == std::min(rowTop + kTileHeight, height_);
    std::uint32_t* const rowPixels = pixels_.data() + static_cast<std::size_t>(rowTop) * stride;
    for (std::int32_t group = span.tileLeft & ~7; group < span.tileRight; group += 8) {
      // The marked tiles of the next eight, one bit per tile, those outside rect left out.
      std::uint64_t word = 0;
      std::memcpy(&word, row + group, sizeof word);
      if (group < span.tileLeft) {
        word &= ~std::uint64_t{0} << (8 * (span.tileLeft - group));
      }
      if (span.tileRight - group < 8) {
        word &= ~std::uint64_t{0} >> (8 * (8 - (span.tileRight - group)));
      }
      word &= 0x0101010101010101u * kMarked;
      while (word != 0) {
        const std::int32_t tx = group + __builtin_ctzll(word) / 8;
        word &= word - 1;
        if (rowWhole && tx >= innerLeft && tx < innerRight) {
          // A whole tile: a fixed-size block copy per row, a vector store or two each.
          std::uint32_t* const p = rowPixels + static_cast<std::size_t>(tx) * kTileWidth;
          static_assert(kTileHeight == 4);
          std::memcpy(p, tileRow.data(), sizeof tileRow);
          std::memcpy(p + stride, tileRow.data(), sizeof tileRow);
          std::memcpy(p + 2 * stride, tileRow.data(), sizeof tileRow);
          std::memcpy(p + 3 * stride, tileRow.data(), sizeof tileRow);
          row[tx] = kUnsent;
          continue;
        }
        const std::int32_t tileLeft = tx * kTileWidth;
        const std::int32_t tileRight = std::min(tileLeft + kTileWidth, width_);
        const std::int32_t left = std::max(tileLeft, span.left);
        const std::int32_t right = std::min(tileRight, span.right);
        FillRows(left, top, right, bottom, value);
        const bool inside = rowInside && left == tileLeft && right == tileRight;
        row[tx] = inside ? kUnsent : kMarked | kUnsent;
      }
    }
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
  StopSnapshot();
  ForgetLastMark();
  ++generation_;
  width_ = width;
  height_ = height;
  background_ = PixelFromColour(fill);
  pixels_.assign(PixelCount(width, height), background_);
  // Rows of the grid are a power of two of bytes, at least 8: they can be read eight tiles at a
  // time.
  const auto columns = static_cast<std::size_t>((width + kTileWidth - 1) / kTileWidth);
  tileStride_ = std::bit_ceil(std::max<std::size_t>(columns, 8));
  tiles_.assign(tileStride_ * static_cast<std::size_t>((height + kTileHeight - 1) / kTileHeight),
                kUnsent);
}

// The tile grid is read and written eight tiles at a time, lowest address in the lowest byte.
static_assert(std::endian::native == std::endian::little);

void Bitmap::MarkTiles(std::size_t tileLeft, std::size_t tileTop, std::size_t tileRight,
                       std::size_t tileBottom) {
  if (tileLeft >= lastMark_.left && tileRight <= lastMark_.right && tileTop >= lastMark_.top &&
      tileBottom <= lastMark_.bottom) {
    return;
  }
  lastMark_ = {tileLeft, tileTop, tileRight, tileBottom};
  // Byte stores only: a wider read-modify-write would have to wait for the byte stores of the
  // pixels and lines just before it, which the processor cannot forward to a wider load.
  if (snapshotting_) {
    TrackTiles(tileLeft, tileTop, tileRight, tileBottom);
  }
  constexpr std::uint8_t kBoth = kMarked | kUnsent;
  const std::size_t count = tileRight - tileLeft;
  std::uint8_t* p = tiles_.data() + tileTop * tileStride_ + tileLeft;
  std::uint8_t* const end = tiles_.data() + tileBottom * tileStride_ + tileLeft;
  // Most boxes are a tile or two wide; tall ones (steep lines) are one.
  switch (count) {
    case 1:
      for (; p != end; p += tileStride_) {
        p[0] = kBoth;
      }
      break;
    case 2:
      for (; p != end; p += tileStride_) {
        p[0] = kBoth;
        p[1] = kBoth;
      }
      break;
    default:
      for (; p != end; p += tileStride_) {
        std::memset(p, kBoth, count);
      }
      break;
  }
}

void Bitmap::MarkUnsent(const RECT& rect) {
  Span span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileStride_;
    for (std::int32_t tx = span.tileLeft; tx < span.tileRight; ++tx) {
      row[tx] = static_cast<std::uint8_t>(row[tx] | kUnsent);
    }
  }
}

void Bitmap::PrepareSnapshot() {
  // Sized once for this image; later snapshots reuse the storage. The log has room for every
  // pixel to be written once; only the part a paint uses is ever touched.
  const std::size_t tiles = tiles_.size();
  if (undoCapacity_ != pixels_.size()) {
    undo_.reset(new UndoEntry[pixels_.size()]);
    undoCapacity_ = pixels_.size();
  }
  if (saved_.size() != tiles) {
    saved_.assign(tiles, 0);
    writtenTiles_.clear();
    writtenTiles_.reserve(tiles);
  }
}

void Bitmap::StartSnapshot() {
  StopSnapshot();
  ForgetLastMark();  // marked before, its tiles were not tracked
  PrepareSnapshot();
  // The log holds 32-bit pixel indices.
  snapshotting_ = pixels_.size() <= std::size_t{UINT32_MAX} + 1;
}

void Bitmap::StopSnapshot() {
  if (!snapshotting_) {
    return;
  }
  for (const std::size_t tile : writtenTiles_) {
    saved_[tile] = 0;
  }
  writtenTiles_.clear();
  undoCount_ = 0;
  snapshotting_ = false;
}

void Bitmap::TrackTiles(std::size_t tileLeft, std::size_t tileTop, std::size_t tileRight,
                        std::size_t tileBottom) {
  for (std::size_t ty = tileTop; ty < tileBottom; ++ty) {
    for (std::size_t tx = tileLeft; tx < tileRight; ++tx) {
      TrackTile(ty * tileStride_ + tx);
    }
  }
}

void Bitmap::RewindSnapshot() {
  if (!snapshotting_) {
    return;
  }
  ForgetLastMark();
  // Last write first, so that a pixel written twice gets the value it had before both.
  const UndoEntry* const log = undo_.get();
  std::uint32_t* const pixels = pixels_.data();
  for (std::size_t i = undoCount_; i-- > 0;) {
    pixels[log[i].index] = log[i].old;
  }
  undoCount_ = 0;
  for (const std::size_t tile : writtenTiles_) {
    tiles_[tile] = (saved_[tile] & kSavedMarked) != 0 ? kMarked | kUnsent : kUnsent;
    saved_[tile] = 0;
  }
  writtenTiles_.clear();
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
