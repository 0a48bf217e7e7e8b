// The software raster surface: a 32-bit pixel image, a clip region of rectangles, and the
// paint context and device that draw into it. Pure C++; the window wraps the pixels in a
// QImage (format RGB32) without copying.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
    StopSnapshot();
    MarkDrawn(0, 0, width_, height_);
    ++generation_;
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

  // A snapshot that costs only what is written after it: from StartSnapshot on, each pixel a
  // RasterDC writes is logged with the value it had, and each tile it writes in with the marks it
  // had. RewindSnapshot undoes the log, last write first, and puts back those tiles' marks (and
  // makes them unsent), so the image is again as it was at StartSnapshot, and the snapshot goes
  // on from there with an empty log. StopSnapshot ends it, and so does a write that cannot be
  // followed: through this class, through the non-const data(), or one that the log has no room
  // for. snapshotting() tells whether a rewind would give the image as it was at the start.
  void StartSnapshot();
  // Makes the snapshot's storage ready for this size, so that no snapshot allocates later.
  void PrepareSnapshot();
  void RewindSnapshot();
  void StopSnapshot();
  bool snapshotting() const { return snapshotting_; }
  // Writes in the undo log now (for tests).
  std::size_t undoCount() const { return undoCount_; }

  // One write in the undo log: the pixel's index and the value it had before.
  struct UndoEntry {
    std::uint32_t index;
    std::uint32_t old;
  };
  // For the drawing code, before it writes at most `writes` pixels: where to log them, or
  // nullptr when no snapshot follows them. A snapshot whose log has no room for them ends here.
  UndoEntry* UndoRoom(std::int64_t writes) {
    if (!snapshotting_) {
      return nullptr;
    }
    if (writes < 0 || static_cast<std::uint64_t>(writes) > undoCapacity_ - undoCount_) {
      StopSnapshot();
      return nullptr;
    }
    return undo_.get() + undoCount_;
  }
  // After those writes: end is just past the last entry they logged.
  void UndoLogged(const UndoEntry* end) {
    undoCount_ = static_cast<std::size_t>(end - undo_.get());
  }
  // Counts the writes made through this class rather than through a RasterDC: a fill, a
  // pixel, a resize, or handing out the non-const pixels.
  std::uint64_t generation() const { return generation_; }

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
  // The last box MarkTiles marked (and, in a snapshot, tracked), kept until a fill, a copy
  // taken, a resize, a rewind or a new snapshot may have unmarked, sent or untracked its tiles:
  // a box inside it needs nothing. Lines side by side, as a sweep of far-off points draws them,
  // mark the same tall column of tiles over and over; skipping that keeps the column of flags
  // from pushing the lines' pixels out of the first-level cache.
  void ForgetLastMark() { lastMark_ = {}; }
  // Call before the pixel is written, so that a snapshot can log it.
  void MarkPixel(std::int32_t x, std::int32_t y) {
    const std::size_t tile = static_cast<std::size_t>(y / kTileHeight) * tileStride_ +
                             static_cast<std::size_t>(x / kTileWidth);
    if (UndoEntry* const log = UndoRoom(1); log != nullptr) {
      const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x);
      *log = UndoEntry{static_cast<std::uint32_t>(index), pixels_[index]};
      ++undoCount_;
      TrackTile(tile);
    }
    tiles_[tile] = kMarked | kUnsent;
  }
  // Per tile in saved_: written since the snapshot started or was last rewound, and marked
  // before that first write.
  static constexpr std::uint8_t kWritten = 1;
  static constexpr std::uint8_t kSavedMarked = 2;

  // Records that a tile (an index into tiles_) is about to be written, for the next rewind.
  void TrackTile(std::size_t tile) {
    if ((saved_[tile] & kWritten) == 0) {
      saved_[tile] = (tiles_[tile] & kMarked) != 0 ? kWritten | kSavedMarked : kWritten;
      writtenTiles_.push_back(tile);
    }
  }
  void TrackTiles(std::size_t tileLeft, std::size_t tileTop, std::size_t tileRight,
                  std::size_t tileBottom);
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
  std::size_t tileStride_ = 0;  // bytes per row of tiles, a power of two
  std::uint32_t background_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint8_t> tiles_;
  std::uint64_t generation_ = 0;
  struct TileBox {
    std::size_t left = 0, top = 0, right = 0, bottom = 0;  // tiles, exclusive ends
  };
  TileBox lastMark_;  // see ForgetLastMark
  bool snapshotting_ = false;
  std::unique_ptr<UndoEntry[]> undo_;  // the log, room for undoCapacity_ writes
  std::size_t undoCapacity_ = 0;
  std::size_t undoCount_ = 0;
  std::vector<std::uint8_t> saved_;        // per tile: kWritten, kSavedMarked
  std::vector<std::size_t> writtenTiles_;  // which are written since the last rewind
};

template <typename Copy>
void Bitmap::TakeUnsent(const RECT& rect, bool everything, Copy&& copy) {
  Span span{};
  if (!SpanOf(rect, span)) {
    return;
  }
  ForgetLastMark();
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
// One operation that changes pixels, with everything its pixels depend on besides the clip
// and the image: a line from (x0, y0) to (x1, y1) with a created pen, or a pixel at (x0, y0).
struct DrawOp {
  enum Kind : std::int32_t { kLine, kPixel };
  Kind kind;
  std::int32_t x0, y0, x1, y1;
  std::int32_t style, width;
  COLORREF colour;
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// Sees every pixel-changing operation of a RasterDC before it is drawn.
class DrawObserver {
 public:
  // False when the operation's pixels are known to be in the image already.
  virtual bool Admit(const DrawOp& op) = 0;
  // A block begins or ends (see RasterDC::BeginBlock). True from BeginBlock: the block's
  // operations are known to be in the image already.
  virtual bool BeginBlock(const void* inputs, std::size_t size) = 0;
  virtual void EndBlock() = 0;

 protected:
  ~DrawObserver() = default;
};

// Vertical runs of pixels held back, at most one per column of the image: a run that a later
// one in its column covers is never written, and those left are written together, row by row.
// A sweep of far-off points is hundreds of lines that are full-height columns within the
// image, two or three over each column; drawn one after the other, each row of each is a store
// to a cache line of its own.
class HeldColumns {
 public:
  // Makes room for an image of this size; allocates only when it is wider than any before.
  void Prepare(std::int32_t width, std::int32_t height);
  bool empty() const { return left_ > right_; }
  // Holds a run of value over rows [top, bottom) of column x of an image of width x height.
  // A run held there that the new one does not cover is written first: only its hidden part
  // may be dropped.
  void Hold(std::uint32_t* pixels, std::int64_t width, std::int64_t height, std::int64_t x,
            std::int64_t top, std::int64_t bottom, std::uint32_t value);
  // Writes every held run and holds none. An image that has been given another size since
  // Prepare has lost its pixels, and with them what was held for it: nothing is written.
  void Write(std::uint32_t* pixels, std::int64_t width, std::int64_t height);

 private:
  struct Run {
    std::int64_t top = 0;  // rows [top, bottom); none when equal
    std::int64_t bottom = 0;
    std::uint32_t value = 0;
  };
  static void WriteColumn(std::uint32_t* pixels, std::int64_t width, std::int64_t x,
                          const Run& run);
  std::vector<Run> runs_;              // per column
  std::vector<std::uint32_t> values_;  // a row of held values, for copying into each row
  std::int64_t left_ = 0;              // the columns that may hold a run: [left_, right_]
  std::int64_t right_ = -1;
  std::int64_t width_ = 0;  // the image's size at Prepare
  std::int64_t height_ = 0;
};

class RasterDC final : public CDC {
 public:
  RasterDC(Bitmap& bitmap, const ClipRegion& clip) : bitmap_(bitmap), clip_(clip) {}
  // Inline, so that drawing code written for this class (rather than for any CDC) skips a
  // repeated operation in a few instructions.
  const CPen* SelectObject(const CPen* pen) override {
    const CPen* previous = pen_;
    pen_ = pen;
    return previous;
  }
  void MoveTo(std::int32_t x, std::int32_t y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(std::int32_t x, std::int32_t y) override {
    const std::int32_t fromX = x_;
    const std::int32_t fromY = y_;
    x_ = x;
    y_ = y;
    if (pen_ == nullptr || !pen_->IsCreated()) {
      return;
    }
    const DrawOp op{DrawOp::kLine, fromX,         fromY,         x, y,
                    pen_->style(), pen_->width(), pen_->colour()};
    if (!Skip(op)) {
      Issue(op);
    }
  }
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override {
    const DrawOp op{DrawOp::kPixel, x, y, 0, 0, 0, 0, colour};
    if (!Skip(op)) {
      Issue(op);
    }
  }
  // Draws op as LineTo or SetPixel would, without asking the observer.
  void Draw(const DrawOp& op);
  void SetObserver(DrawObserver* observer) { observer_ = observer; }
  // Operations equal to *next, then to the ones after it up to end, are skipped without asking
  // the observer: the replaying device's fast path. The first that differs goes to the observer.
  void SetSkip(const DrawOp* next, const DrawOp* end) {
    skipNext_ = next;
    skipEnd_ = end;
  }
  const DrawOp* skipNext() const { return skipNext_; }
  // Operations that are not skipped are copied to *next, then to the slots after it up to end,
  // and drawn, without asking the observer: the replaying device's recording path. Once the
  // slots are used up, the observer is asked again.
  void SetRecord(DrawOp* next, DrawOp* end) {
    recordNext_ = next;
    recordEnd_ = end;
  }
  DrawOp* recordNext() const { return recordNext_; }

  // A block: a run of operations that the caller knows to follow from `inputs` alone (size
  // bytes, compared byte for byte). When BeginBlock returns true, the run is in the image
  // already (a replaying device found the last paint's block at the same point with the same
  // inputs), and the caller makes none of its operations; it then puts the context into the
  // state the run would have left (pen and position) itself. Otherwise the caller makes the
  // run's operations as usual. EndBlock follows either way. Blocks do not nest: a block begun
  // inside another makes neither of them a block.
  //
  // A block that is made holds back the vertical runs of its lines (see HeldColumns) until it
  // ends, or until any other write, or the observer, needs the image as drawn so far.
  bool BeginBlock(const void* inputs, std::size_t size) {
    WriteHeld();
    const bool found = observer_ != nullptr && observer_->BeginBlock(inputs, size);
    if (!found) {
      held_.Prepare(bitmap_.width(), bitmap_.height());
      holding_ = true;
    }
    return found;
  }
  void EndBlock() {
    WriteHeld();
    holding_ = false;
    if (observer_ != nullptr) {
      observer_->EndBlock();
    }
  }
  // Writes what a block holds back, for a reader of the image in the middle of one.
  void WriteHeld() {
    if (!held_.empty()) {
      held_.Write(bitmap_.pixels(), bitmap_.width(), bitmap_.height());
    }
  }

  // Drops the selected pen and puts the current position at (0, 0), as a new context starts;
  // what a block held back is written, and a block left open holds nothing more.
  void Reset();
  const CPen* selectedPen() const { return pen_; }
  std::int32_t currentX() const { return x_; }
  std::int32_t currentY() const { return y_; }

 private:
  // An operation that was not skipped: asks the observer, then draws it.
  void Issue(const DrawOp& op);
  void DrawLine(const DrawOp& op);
  void DrawPixel(std::int32_t x, std::int32_t y, COLORREF colour);

  Bitmap& bitmap_;
  const ClipRegion& clip_;
  bool Skip(const DrawOp& op) {
    static_assert(sizeof(DrawOp) == 8 * sizeof(std::int32_t));  // no padding: block compare
    if (skipNext_ != skipEnd_ && std::memcmp(skipNext_, &op, sizeof op) == 0) {
      ++skipNext_;
      return true;
    }
    return false;
  }

  DrawObserver* observer_ = nullptr;
  const DrawOp* skipNext_ = nullptr;
  const DrawOp* skipEnd_ = nullptr;
  DrawOp* recordNext_ = nullptr;
  DrawOp* recordEnd_ = nullptr;
  const CPen* pen_ = nullptr;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  HeldColumns held_;
  bool holding_ = false;  // in a block that is made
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
//
// With replay on, the device remembers the pixel-changing operations of the last paint. A paint
// that erases exactly its clip, with the same clip and colour as the last one, and then issues
// the same operations as the last one did, has the same pixels as far as they agree: those
// operations are not drawn again. Where the new paint first differs, the image is brought to
// the state the last paint had at that point (its tiles written since were kept in a snapshot,
// or, failing that, by erasing and drawing the agreeing operations), and drawing goes on as
// usual. The pixels are always exactly those of erasing and drawing everything; only the work
// differs. An animation whose frames start with the same picture (the sweep, between two
// stored points) then draws only what moved. With replay on, an erase is made when the paint
// needs it, at the latest by EndPaint or FinishPaint, and the clip must not change during a
// paint.
class RasterDevice final : public FaultablePaintDevice, private DrawObserver {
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
  // Turns replay on (see above). Sizes its records once, here.
  void EnableReplay();
  // Ends a paint whose context may never have been opened: makes a pending erase.
  void FinishPaint();
  // Brings the image up to date with everything asked of the device so far, for a reader
  // that looks at it in the middle of a paint.
  void Settle();

  CDC* BeginPaint() override;
  void EndPaint() override;
  bool painting() const { return painting_; }
  const RasterDC& dc() const { return dc_; }
  // Operations not drawn again since replay was turned on (for tests and benchmarks).
  std::uint64_t replayedOps() const { return replayedOps_; }
  // Operations drawn again to bring the image to the point where a paint parted from the last.
  std::uint64_t redrawnOps() const { return redrawnOps_; }
  // Blocks found in the image already, and so not made again (see RasterDC::BeginBlock).
  std::uint64_t skippedBlocks() const { return skippedBlocks_; }

 private:
  static constexpr std::size_t kRecordCapacity = 8192;
  static constexpr std::size_t kRecentDivergences = 8;
  // Inputs of a block up to this size are kept; a larger block is always made.
  static constexpr std::size_t kBlockInputCapacity = 16384;

  bool Admit(const DrawOp& op) override;
  bool BeginBlock(const void* inputs, std::size_t size) override;
  void EndBlock() override;
  // How many operations of the record this paint has reached.
  std::size_t Cursor() const;
  // Brings the image to the last paint's state after matched_ operations and draws on.
  void Diverge();
  void MakePendingErase();
  // Reads from the context how many of the last paint's operations this one repeated.
  void TakeMatched();
  // Lets the context record this paint's operations itself, up to the next slot where the
  // device has something to do (the snapshot's start, or the end of the record).
  void ArmRecord();
  // Takes back from the context the operations it recorded.
  void DisarmRecord();
  // Where a snapshot should start so that the coming paints can go back to it.
  std::size_t Anchor() const;

  Bitmap& bitmap_;
  ClipRegion clip_;
  RasterDC dc_;
  bool painting_ = false;

  bool replay_ = false;
  bool erasePending_ = false;
  COLORREF eraseColour_ = 0;
  std::vector<RECT> eraseRects_;
  bool recording_ = false;  // this paint can serve the next one
  bool matching_ = false;   // so far it agrees with the last one
  bool overflow_ = false;
  std::size_t matched_ = 0;
  std::vector<DrawOp> last_;   // kRecordCapacity slots: the last paint's operations, becoming
  std::size_t lastCount_ = 0;  // this paint's; how many slots they fill
  bool lastValid_ = false;
  std::vector<RECT> lastClip_;
  COLORREF lastColour_ = 0;
  std::uint64_t lastGeneration_ = 0;
  bool snapshotValid_ = false;    // the bitmap's snapshot holds the last paint's state at...
  std::size_t snapshotFrom_ = 0;  // ... this many of its operations
  bool snapshotPending_ = false;  // to start when the paint reaches snapshotFrom_
  std::array<std::size_t, kRecentDivergences> recentDivergences_{};
  std::size_t nextDivergence_ = 0;
  std::uint64_t replayedOps_ = 0;
  std::uint64_t redrawnOps_ = 0;
  // The last block the record holds: its operations [blockStart_, blockEnd_) and its inputs;
  // or the one this paint is making, while blockOpen_.
  std::vector<unsigned char> blockInputs_;  // kBlockInputCapacity bytes
  std::size_t blockSize_ = 0;
  std::size_t blockStart_ = 0;
  std::size_t blockEnd_ = 0;
  bool blockValid_ = false;
  bool blockOpen_ = false;
  std::uint64_t skippedBlocks_ = 0;
};
