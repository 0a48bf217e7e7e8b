// A 32-bit pixel image that knows, per tile, where it changed. Pure C++; the window wraps the
// pixels in a QImage (format RGB32) without copying.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

// Pixel value in the layout of a 32-bit RGB image: 0xFFRRGGBB in one native 32-bit word.
constexpr std::uint32_t PixelFromColour(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColourFromPixel(std::uint32_t p) {
  return RGB(static_cast<std::uint8_t>((p >> 16) & 0xFFu),
             static_cast<std::uint8_t>((p >> 8) & 0xFFu), static_cast<std::uint8_t>(p & 0xFFu));
}

// Row-major pixels without padding between rows, so a QImage of format RGB32 can wrap data().
// A size with a side of zero or less is the empty image (0 x 0).
//
// Every write marks the tiles (kTileWidth x kTileHeight pixels) it touches, so that a window
// sends the screen or the page only what changed: the unsent tiles save the live program's and
// the page's CPU (docs/performance.md) against sending every paint whole.
//  - unsent: changed since TakeUnsent last handed the tile out to whoever keeps a copy;
//  - changed: changed since the last ClearChanged.
// A write through the non-const data() cannot be followed: asking for it marks everything.
class Bitmap {
 public:
  static constexpr std::int32_t kTileWidth = 16;
  static constexpr std::int32_t kTileHeight = 8;

  Bitmap() = default;
  Bitmap(std::int32_t width, std::int32_t height, COLORREF fill = RGB(0, 0, 0));

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::size_t strideBytes() const { return static_cast<std::size_t>(width_) * 4u; }
  std::uint32_t* data() {
    MarkWritten(Bounds());
    return pixels_.data();
  }
  const std::uint32_t* data() const { return pixels_.data(); }

  // The whole image, and the part of rect inside it (empty when they do not meet).
  RECT Bounds() const { return RECT{0, 0, width_, height_}; }
  RECT Within(const RECT& rect) const { return IntersectRect(rect, Bounds()); }
  // Out-of-range reads give 0, out-of-range writes do nothing.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
  COLORREF Colour(std::int32_t x, std::int32_t y) const { return ColourFromPixel(Pixel(x, y)); }
  void SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value);
  // Fills the part of rect that lies inside the image.
  void Fill(const RECT& rect, COLORREF colour);
  // Copies the part of rect inside the image from other, an image of the same size (of any
  // other size, nothing is copied).
  void CopyFrom(const Bitmap& other, const RECT& rect);
  // Gives the image a new size, filled with fill, every tile unsent and changed. Asking for the
  // size it already has changes nothing, so the pixels stay as the last paint left them.
  void Resize(std::int32_t width, std::int32_t height, COLORREF fill = RGB(0, 0, 0));

  // For drawing code that writes the pixels itself: it reports what it writes through
  // MarkWritten, before the write.
  std::uint32_t* pixelsForDrawing() { return pixels_.data(); }
  // Records that the part of rect inside the image is about to be written.
  void MarkWritten(const RECT& rect) { UpdateTiles(rect, false, 0, kUnsent | kChanged); }

  // Clears every changed flag.
  void ClearChanged() { UpdateTiles({0, 0, width_, height_}, false, kChanged, 0); }
  // Calls f(RECT) for each run of changed tiles in a row of tiles, cut to rect and the image.
  template <typename F>
  void ForEachChanged(const RECT& rect, F&& f) const {
    ForEachRun(rect, kChanged, f);
  }

  // Makes the tiles that meet rect unsent again, as when the copy kept of them was lost.
  void MarkUnsent(const RECT& rect) { UpdateTiles(rect, false, 0, kUnsent); }
  // Calls copy(RECT) for parts of rect (cut to the image) that hold everything a copy of the
  // image may lack: its unsent tiles, or all of it when everything is set. Tiles wholly inside
  // rect count as sent afterwards. Each RECT covers one row of tiles at most.
  template <typename Copy>
  void TakeUnsent(const RECT& rect, bool everything, Copy&& copy) {
    if (everything) {
      MarkUnsent(rect);
    }
    ForEachRun(rect, kUnsent, copy);
    UpdateTiles(rect, true, kUnsent, 0);  // only those were handed out whole
  }

  bool IsChanged(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kChanged) != 0; }
  bool IsUnsent(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kUnsent) != 0; }

 private:
  static constexpr std::uint8_t kUnsent = 1;
  static constexpr std::uint8_t kChanged = 2;

  // A rectangle's pixels cut to the image (Within), and the tiles they meet.
  struct TileSpan : RECT {
    std::int32_t tileLeft, tileTop, tileRight, tileBottom;  // exclusive ends
  };
  bool SpanOf(const RECT& rect, TileSpan& span) const;
  bool Inside(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  std::uint8_t TileAt(std::int32_t x, std::int32_t y) const;
  // Clears the flags clear and sets the flags set in the tiles that meet rect or, when
  // wholeOnly, in those wholly inside it (cut to the image, whose edges count as inside).
  void UpdateTiles(const RECT& rect, bool wholeOnly, std::uint8_t clear, std::uint8_t set);
  // Calls f(RECT) for each run of tiles with flag in a row of tiles, cut to rect.
  template <typename F>
  void ForEachRun(const RECT& rect, std::uint8_t flag, F&& f) const;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t tileColumns_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> tiles_;  // the flags of each tile, row by row
};

template <typename F>
void Bitmap::ForEachRun(const RECT& rect, std::uint8_t flag, F&& f) const {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    const std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileColumns_;
    const std::int32_t top = std::max(ty * kTileHeight, span.top);
    const std::int32_t bottom = std::min((ty + 1) * kTileHeight, span.bottom);
    for (std::int32_t tx = span.tileLeft; tx < span.tileRight;) {
      if ((row[tx] & flag) == 0) {
        ++tx;
        continue;
      }
      const std::int32_t first = tx;
      while (tx < span.tileRight && (row[tx] & flag) != 0) {
        ++tx;
      }
      f(RECT{std::max(first * kTileWidth, span.left), top, std::min(tx * kTileWidth, span.right),
             bottom});
    }
  }
}
