// A 32-bit pixel image that knows, per tile, where it changed. Pure C++; the window wraps the
// pixels in a QImage (format RGB32) without copying.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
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
// Every write marks the tiles (kTileWidth x kTileHeight pixels) it touches:
//  - unsent: changed since TakeUnsent last handed the tile out to whoever keeps a copy;
//  - drawn: changed since the last ClearDrawn;
//  - while the image keeps a picture (KeepPicture), the tile's pixels are first copied into the
//    store, once per tile for as long as the picture is kept, so that PutPictureBack can undo
//    every write since.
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
    MarkDrawn({0, 0, width_, height_});
    return pixels_.data();
  }
  const std::uint32_t* data() const { return pixels_.data(); }

  // The part of rect inside the image; empty when they do not meet.
  RECT Within(const RECT& rect) const {
    return {std::max(rect.left, std::int32_t{0}), std::max(rect.top, std::int32_t{0}),
            std::min(rect.right, width_), std::min(rect.bottom, height_)};
  }
  // Out-of-range reads give 0, out-of-range writes do nothing.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
  COLORREF Colour(std::int32_t x, std::int32_t y) const { return ColourFromPixel(Pixel(x, y)); }
  void SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value);
  // Fills the part of rect that lies inside the image.
  void Fill(const RECT& rect, COLORREF colour);
  // Gives the image a new size, filled with fill, every tile unsent and drawn; a kept picture
  // is dropped. Asking for the size it already has changes nothing, so the pixels stay as the
  // last paint left them.
  void Resize(std::int32_t width, std::int32_t height, COLORREF fill = RGB(0, 0, 0));

  // For drawing code that writes the pixels itself: it reports what it writes through
  // MarkDrawn, before the write.
  std::uint32_t* pixelsForDrawing() { return pixels_.data(); }
  // Records that the part of rect inside the image is about to be written.
  void MarkDrawn(const RECT& rect) {
    TileSpan span{};
    if (SpanOf(rect, span)) {
      MarkTiles(span.tileLeft, span.tileTop, span.tileRight, span.tileBottom);
    }
  }
  // Clears every drawn flag.
  void ClearDrawn() { UpdateTiles({0, 0, width_, height_}, false, kDrawn, 0); }
  // Calls f(RECT) for runs of tiles in a row of tiles, cut to rect and the image, that hold
  // every drawn tile (and a few others between them).
  template <typename F>
  void ForEachDrawn(const RECT& rect, F&& f) const {
    ForEachRun(rect, kDrawn, kRunGap, f);
  }

  // Keeps the picture as it is now: from here on, each tile is copied into store (an image of
  // the same size, or nothing is kept) before its first write.
  void KeepPicture(Bitmap& store);
  // Puts the kept picture back inside rects and keeps it on from there, as if nothing had been
  // written since; tiles put back stay drawn.
  void PutPictureBack(std::span<const RECT> rects);
  // Keeps the picture no longer.
  void DropPicture();
  bool keepingPicture() const { return store_ != nullptr; }

  // Makes the tiles that meet rect unsent again, as when the copy kept of them was lost.
  void MarkUnsent(const RECT& rect) { UpdateTiles(rect, false, 0, kUnsent); }
  // Calls copy(RECT) for parts of rect (cut to the image) that hold everything a copy of the
  // image may lack: its unsent tiles (and a few others between them), or all of it when
  // everything is set. Tiles wholly inside rect count as sent afterwards. Each RECT covers one
  // row of tiles at most.
  template <typename Copy>
  void TakeUnsent(const RECT& rect, bool everything, Copy&& copy);

  bool IsDrawn(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kDrawn) != 0; }
  bool IsUnsent(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kUnsent) != 0; }

 private:
  static constexpr std::uint8_t kUnsent = 1;
  static constexpr std::uint8_t kDrawn = 2;
  static constexpr std::uint8_t kStored = 4;   // store_ holds the kept picture of the tile
  static constexpr std::uint8_t kChanged = 8;  // written since KeepPicture or PutPictureBack
  static constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

  // A rectangle's pixels cut to the image (Within), and the tiles they meet.
  struct TileSpan : RECT {
    std::int32_t tileLeft, tileTop, tileRight, tileBottom;  // exclusive ends
  };
  bool SpanOf(const RECT& rect, TileSpan& span) const {
    static_cast<RECT&>(span) = Within(rect);
    if (span.left >= span.right || span.top >= span.bottom) {
      return false;
    }
    span.tileLeft = span.left / kTileWidth;
    span.tileTop = span.top / kTileHeight;
    span.tileRight = (span.right - 1) / kTileWidth + 1;
    span.tileBottom = (span.bottom - 1) / kTileHeight + 1;
    return true;
  }
  bool Inside(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  std::uint8_t TileAt(std::int32_t x, std::int32_t y) const;
  std::uint8_t* TileRow(std::int32_t ty) {
    return tiles_.data() + static_cast<std::size_t>(ty) * tileColumns_;
  }
  const std::uint8_t* TileRow(std::int32_t ty) const {
    return tiles_.data() + static_cast<std::size_t>(ty) * tileColumns_;
  }
  // Clears the flags clear and sets the flags set in the tiles that meet rect or, when
  // wholeOnly, in those wholly inside it (cut to the image, whose edges count as inside).
  void UpdateTiles(const RECT& rect, bool wholeOnly, std::uint8_t clear, std::uint8_t set);
  // Marks tiles [tileLeft, tileRight) x [tileTop, tileBottom), a non-empty span inside the grid
  // (as SpanOf gives it), storing each one first while a picture is kept.
  void MarkTiles(std::int32_t tileLeft, std::int32_t tileTop, std::int32_t tileRight,
                 std::int32_t tileBottom);
  // Copies the part of rect inside the image (cut to it) between two images of this size.
  static void CopyPixels(const Bitmap& from, Bitmap& to, const RECT& rect);
  void StoreTile(std::int32_t tileX, std::int32_t tileY);
  // Calls f(RECT) for each run of tiles with flag in a row of tiles, cut to rect; a run may
  // take in up to gap tiles without it between two with it.
  static constexpr std::int32_t kRunGap = 1;
  template <typename F>
  void ForEachRun(const RECT& rect, std::uint8_t flag, std::int32_t gap, F&& f) const;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t tileColumns_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> tiles_;  // the flags of each tile, row by row
  Bitmap* store_ = nullptr;          // where the kept picture's tiles go, or none
};

template <typename F>
void Bitmap::ForEachRun(const RECT& rect, std::uint8_t flag, std::int32_t gap, F&& f) const {
  TileSpan span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    const std::uint8_t* const row = TileRow(ty);
    const std::int32_t top = std::max(ty * kTileHeight, span.top);
    const std::int32_t bottom = std::min((ty + 1) * kTileHeight, span.bottom);
    const std::uint64_t flags = kEveryByte * flag;
    std::int32_t tx = span.tileLeft;
    while (tx < span.tileRight) {
      std::uint64_t eight = 0;
      if (tx + 8 <= span.tileRight) {
        std::memcpy(&eight, row + tx, sizeof eight);
        if ((eight & flags) == 0) {  // most tiles are unflagged: eight at a time
          tx += 8;
          continue;
        }
      }
      if ((row[tx] & flag) == 0) {
        ++tx;
        continue;
      }
      // A run goes on over gaps of up to `gap` tiles: a call per run costs more than
      // handing out a few tiles that did not change.
      const std::int32_t runStart = tx;
      std::int32_t runEnd = tx + 1;
      for (tx = runEnd; tx < span.tileRight && tx <= runEnd + gap; ++tx) {
        if ((row[tx] & flag) != 0) {
          runEnd = tx + 1;
        }
      }
      tx = runEnd;
      f(RECT{std::max(runStart * kTileWidth, span.left), top,
             std::min(runEnd * kTileWidth, span.right), bottom});
    }
  }
}

template <typename Copy>
void Bitmap::TakeUnsent(const RECT& rect, bool everything, Copy&& copy) {
  if (everything) {
    MarkUnsent(rect);
  }
  ForEachRun(rect, kUnsent, kRunGap, copy);
  // Only the tiles wholly inside rect were handed out whole.
  UpdateTiles(rect, true, kUnsent, 0);
}
