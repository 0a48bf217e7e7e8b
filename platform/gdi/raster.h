// The software raster surface: a 32-bit pixel image, a clip region of rectangles, and the
// paint context and device that draw into it. Pure C++; the window wraps the pixels in a
// QImage (format RGB32) without copying.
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

// A 32-bit image: row-major, no padding between rows, so a QImage of format RGB32 can wrap
// data() directly. A size with a side of zero or less is the empty image (0 x 0).
//
// The image also keeps track of where it changed, per tile of kTileWidth x kTileHeight pixels,
// so that the two per-frame costs that would otherwise touch every pixel of the drawing area,
// the background erase and the copy to the screen, touch only the tiles that a frame drew in:
//  - a tile is marked when it may hold a pixel other than the background value, the colour the
//    whole image was last filled with (on construction, Resize or a Fill of the whole image).
//    A Fill with the background colour skips unmarked tiles: they hold nothing else already.
//  - a tile is unsent when its pixels may have changed since TakeUnsent last handed it out to
//    whoever keeps a copy of the image.
// Every write through this class, or through a RasterDC, keeps both up to date. A write through
// the non-const data() cannot be followed, so asking for it marks the whole image.
class Bitmap {
 public:
  static constexpr std::int32_t kTileWidth = 8;
  static constexpr std::int32_t kTileHeight = 4;

  Bitmap() = default;
  Bitmap(std::int32_t width, std::int32_t height, COLORREF fill = RGB(0, 0, 0));

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::size_t strideBytes() const { return static_cast<std::size_t>(width_) * 4u; }
  std::uint32_t* data() {
    MarkDrawn(0, 0, width_, height_);
    return pixels_.data();
  }
  const std::uint32_t* data() const { return pixels_.data(); }

  // Out-of-range reads give 0, out-of-range writes do nothing.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
  COLORREF Colour(std::int32_t x, std::int32_t y) const { return ColourFromPixel(Pixel(x, y)); }
  void SetPixelValue(std::int32_t x, std::int32_t y, std::uint32_t value);
  // Fills the part of rect that lies inside the image.
  void Fill(const RECT& rect, COLORREF colour);
  // Gives the image a new size, filled with fill. Asking for the size it already has changes
  // nothing, so the pixels stay as the last paint left them.
  void Resize(std::int32_t width, std::int32_t height, COLORREF fill = RGB(0, 0, 0));

  // Records that pixels in [left, right) x [top, bottom) may have been written; any part
  // outside the image is ignored. Inline: every line drawn calls it.
  void MarkDrawn(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, width_);
    bottom = std::min<std::int64_t>(bottom, height_);
    if (left < right && top < bottom) {
      // Unsigned from here: the divisions become shifts.
      MarkTiles(static_cast<std::size_t>(left) / kTileWidth,
                static_cast<std::size_t>(top) / kTileHeight,
                (static_cast<std::size_t>(right) - 1) / kTileWidth + 1,
                (static_cast<std::size_t>(bottom) - 1) / kTileHeight + 1);
    }
  }
  // Makes the tiles that meet rect unsent again, as when the copy kept of them was lost.
  void MarkUnsent(const RECT& rect);
  // Calls copy(RECT) for the parts of rect (limited to the image) whose pixels a copy of the
  // image may lack: its unsent tiles, or all of it when everything is set. Tiles that lie wholly
  // inside rect count as sent afterwards; a tile only partly inside stays unsent, since its
  // other part was not handed out. Each RECT covers one row of tiles at most.
  template <typename Copy>
  void TakeUnsent(const RECT& rect, bool everything, Copy&& copy);

  bool IsMarked(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kMarked) != 0; }
  bool IsUnsent(std::int32_t x, std::int32_t y) const { return (TileAt(x, y) & kUnsent) != 0; }

 private:
  friend class RasterDC;

  static constexpr std::uint8_t kMarked = 1;
  static constexpr std::uint8_t kUnsent = 2;

  // The pixels, for the drawing code, which reports what it writes through MarkDrawn.
  std::uint32_t* pixels() { return pixels_.data(); }
  std::uint8_t TileAt(std::int32_t x, std::int32_t y) const;
  // Marks tiles [tileLeft, tileRight) x [tileTop, tileBottom), which lie inside the grid.
  void MarkTiles(std::size_t tileLeft, std::size_t tileTop, std::size_t tileRight,
                 std::size_t tileBottom);
  void MarkPixel(std::int32_t x, std::int32_t y) {
    tiles_[static_cast<std::size_t>(y / kTileHeight) * tileStride_ +
           static_cast<std::size_t>(x / kTileWidth)] = kMarked | kUnsent;
  }
  // The tiles that meet the part of rect inside the image, and that part, in pixels; false
  // when it is empty.
  struct Span {
    std::int32_t left, top, right, bottom;                  // pixels
    std::int32_t tileLeft, tileTop, tileRight, tileBottom;  // tiles, exclusive ends
  };
  bool SpanOf(const RECT& rect, Span& span) const;
  void FillRows(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                std::uint32_t value);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::size_t tileStride_ = 0;  // bytes per row of tiles, a multiple of 8
  std::uint32_t background_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> tiles_;
};

template <typename Copy>
void Bitmap::TakeUnsent(const RECT& rect, bool everything, Copy&& copy) {
  Span span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  for (std::int32_t ty = span.tileTop; ty < span.tileBottom; ++ty) {
    std::uint8_t* const row = tiles_.data() + static_cast<std::size_t>(ty) * tileStride_;
    const std::int32_t rowTop = ty * kTileHeight;
    const std::int32_t top = std::max(rowTop, span.top);
    const std::int32_t bottom = std::min(rowTop + kTileHeight, span.bottom);
    const bool rowInside = top == rowTop && bottom == std::min(rowTop + kTileHeight, height_);
    std::int32_t tx = span.tileLeft;
    while (tx < span.tileRight) {
      if (!everything && (row[tx] & kUnsent) == 0) {
        ++tx;
        continue;
      }
      const std::int32_t runStart = tx;
      while (tx < span.tileRight && (everything || (row[tx] & kUnsent) != 0)) {
        ++tx;
      }
      const std::int32_t left = std::max(runStart * kTileWidth, span.left);
      const std::int32_t right = std::min(tx * kTileWidth, span.right);
      copy(RECT{left, top, right, bottom});
      if (rowInside) {
        for (std::int32_t t = runStart; t < tx; ++t) {
          const std::int32_t tileLeft = t * kTileWidth;
          const std::int32_t tileRight = std::min(tileLeft + kTileWidth, width_);
          if (tileLeft >= span.left && tileRight <= span.right) {
            row[t] = static_cast<std::uint8_t>(row[t] & ~kUnsent);
          }
        }
      }
    }
  }
}

// The area a paint may change: a union of rectangles. Whoever draws through it also limits it
// to the image, so a rectangle may reach beyond the image's edges.
class ClipRegion {
 public:
  ClipRegion() { rects_.reserve(16); }
  void Clear() { rects_.clear(); }
  void Add(const RECT& rect);  // empty rectangles are ignored
  const std::vector<RECT>& rects() const { return rects_; }
  bool Contains(std::int32_t x, std::int32_t y) const;

 private:
  std::vector<RECT> rects_;
};

// Draws into a Bitmap, clipped to a ClipRegion (and the bitmap's bounds). Lines follow
// integer Bresenham steps and stop before their end pixel; a solid pen of width 2 or more adds
// the pixel below (x-major lines) or to the right (y-major lines) of each step; a dotted pen is
// one pixel wide, two on and two off from the line's first pixel, its gaps left untouched.
// Clipping never moves a pixel, and any 32-bit endpoints cost only the visible length. Without
// a selected pen, or with one that was deleted, LineTo only moves. (Details: raster_dc.cpp.)
class RasterDC final : public CDC {
 public:
  RasterDC(Bitmap& bitmap, const ClipRegion& clip) : bitmap_(bitmap), clip_(clip) {}
  const CPen* SelectObject(const CPen* pen) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;

  // Drops the selected pen and puts the current position at (0, 0), as a new context starts.
  void Reset();
  const CPen* selectedPen() const { return pen_; }
  std::int32_t currentX() const { return x_; }
  std::int32_t currentY() const { return y_; }

 private:
  Bitmap& bitmap_;
  const ClipRegion& clip_;
  const CPen* pen_ = nullptr;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};

// Counts live pens and can be told to fail, so that tests can drive every failure path.
class FaultablePaintDevice : public PaintDevice {
 public:
  // The next BeginPaint fails (once) when set.
  void FailNextPaintContext() { failPaintContext_ = true; }
  // The k-th pen creation from now fails (1-based; 0 turns it off). Only one creation fails.
  void FailPenCreation(int k) { failPenCountdown_ = k; }
  int livePens() const { return livePens_; }
  std::uint64_t pensCreated() const { return pensCreated_; }

 protected:
  bool TakePaintContextFailure();
  bool AllocatePen(int style, int width, COLORREF colour) override;
  void OnPenCreated(const CPen& pen) override;
  void OnPenDeleted(const CPen& pen) override;

 private:
  bool failPaintContext_ = false;
  int failPenCountdown_ = 0;
  int livePens_ = 0;
  std::uint64_t pensCreated_ = 0;
};

// Paints into a Bitmap through a RasterDC clipped to the device's clip region.
class RasterDevice final : public FaultablePaintDevice {
 public:
  explicit RasterDevice(Bitmap& bitmap) : bitmap_(bitmap), dc_(bitmap, clip_) {}

  Bitmap& bitmap() { return bitmap_; }
  ClipRegion& clip() { return clip_; }
  // Sets the clip to one rectangle.
  void SetClip(const RECT& rect) {
    clip_.Clear();
    clip_.Add(rect);
  }
  // Fills every rectangle of the clip region with colour (the background erase of a paint).
  void EraseClip(COLORREF colour);

  CDC* BeginPaint() override;
  void EndPaint() override;
  bool painting() const { return painting_; }
  const RasterDC& dc() const { return dc_; }

 private:
  Bitmap& bitmap_;
  ClipRegion clip_;
  RasterDC dc_;
  bool painting_ = false;
};
