/*
 * Keeps the pixels and a coarser grid of tile flags in step. Each drawing method here cuts its
 * area to the image, marks the tiles it meets and then writes the pixels. Resize rebuilds both
 * arrays together, since the indexing of each depends on the current size. SpanOf converts pixel
 * rectangles to tile ranges for UpdateTiles and for the run search in the header.
 */
#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

Bitmap::Bitmap(std::int32_t width, std::int32_t height, COLORREF fill) {
  // The members start as a 0 x 0 image, so an empty size returns early there and leaves both
  // arrays empty.
  Resize(width, height, fill);
}

std::uint32_t Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
  return Inside(x, y) ? pixels_[IndexOf(x, y)] : 0;
}

void Bitmap::SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value) {
  if (Inside(x, y)) {
    MarkWritten({x, y, x + 1, y + 1});
    pixels_[IndexOf(x, y)] = value;
  }
}

std::uint8_t Bitmap::TileAt(std::int32_t x, std::int32_t y) const {
  return Inside(x, y) ? tiles_[static_cast<std::size_t>(y / kTileHeight) * tileColumns_ +
                               static_cast<std::size_t>(x / kTileWidth)]
                      : 0;
}

bool Bitmap::SpanOf(const RECT& rect, TileSpan& span) const {
  static_cast<RECT&>(span) = Within(rect);
  if (IsRectEmpty(span)) {
    return false;
  }
  span.tileLeft = span.left / kTileWidth;
  span.tileTop = span.top / kTileHeight;
  // The last pixel held is right - 1, so right = 16 ends at tile 1 and right = 17 at tile 2.
  span.tileRight = (span.right - 1) / kTileWidth + 1;
  span.tileBottom = (span.bottom - 1) / kTileHeight + 1;
  return true;
}

void Bitmap::Fill(const RECT& rect, COLORREF colour) {
  const RECT in = Within(rect);
  if (IsRectEmpty(in)) {
    return;
  }
  MarkWritten(in);
  // One row filled, the others copied from it: the erase that starts every frame becomes a
  // memory copy, which keeps the frame within its budget against QPainter's
  // (docs/performance.md).
  std::uint32_t* const first = pixels_.data() + IndexOf(in.left, in.top);
  const auto count = static_cast<std::size_t>(in.right - in.left);
  std::fill_n(first, count, PixelFromColour(colour));
  for (std::int32_t y = in.top + 1; y < in.bottom; ++y) {
    std::memcpy(pixels_.data() + IndexOf(in.left, y), first, count * sizeof(std::uint32_t));
  }
}

void Bitmap::CopyFrom(const Bitmap& other, const RECT& rect) {
  const RECT in = Within(rect);
  // Equal sizes let one index serve both images; a refused copy returns before any tile is marked.
  if (other.width_ != width_ || other.height_ != height_ || IsRectEmpty(in)) {
    return;
  }
  MarkWritten(in);
  for (std::int32_t y = in.top; y < in.bottom; ++y) {
    std::copy_n(other.pixels_.data() + IndexOf(in.left, y), in.right - in.left,
                pixels_.data() + IndexOf(in.left, y));
  }
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, COLORREF fill) {
  if (width <= 0 || height <= 0) {
    width = 0;
    height = 0;
  }
  // Compared after the sides are normalised, so asking an empty image for -5 x 10 changes nothing.
  // The flags also stay, and fill is ignored.
  if (width == width_ && height == height_) {
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                 PixelFromColour(fill));
  // Rounded up so that a partial tile at the edge has flags too: a width of 20 needs 2 columns.
  tileColumns_ = static_cast<std::size_t>((width + kTileWidth - 1) / kTileWidth);
  tiles_.assign(tileColumns_ * static_cast<std::size_t>((height + kTileHeight - 1) / kTileHeight),
                kUnsent | kChanged);
}

void Bitmap::UpdateTiles(const RECT& rect, bool wholeOnly, std::uint8_t clear, std::uint8_t set) {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  if (wholeOnly) {
    // Rounds inwards: left = 5 starts at tile 1, as tile 0 is only partly covered. A rectangle
    // inside one tile can give an end before its start, and the loops then do nothing.
    span.tileLeft = (span.left + kTileWidth - 1) / kTileWidth;
    span.tileTop = (span.top + kTileHeight - 1) / kTileHeight;
    // A cut-off last tile counts as whole when the span reaches the image edge. At width 20, 20 /
    // 16 = 1 would leave tile 1 out, and its unsent flag would never clear.
    span.tileRight = span.right == width_ ? span.tileRight : span.right / kTileWidth;
    span.tileBottom = span.bottom == height_ ? span.tileBottom : span.bottom / kTileHeight;
  }
  const auto keep = static_cast<std::uint8_t>(~clear);
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileColumns_;
    for (std::int32_t tx = span.tileLeft; tx < span.tileRight; ++tx) {
      row[tx] = static_cast<std::uint8_t>((row[tx] & keep) | set);
    }
  }
}
