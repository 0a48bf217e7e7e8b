// The paint device of the software raster surface: a paint context into a Bitmap, clipped, and
// the kept picture of a paint's layer.
#pragma once

#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/faultable_paint_device.h"
#include "platform/gdi/raster_dc.h"
#include "platform/gdi/region.h"

// Paints into a Bitmap through a RasterDC clipped to the device's clip.
//
// Erase: EraseClip asks for the clip to be filled before the next paint draws. The fill is made
// at that paint's first drawing operation, at its end, or at Settle, whichever comes first.
//
// Layer: the first CDC::BeginLayer of a paint, before the paint has drawn, on a clip that the
// pending erase covers exactly, opens the paint's layer; the first EndLayer closes it and keeps
// its picture (the clip's pixels, in a second bitmap). When the next paint opens its layer with
// the same version, clip and erase colour, the device copies the kept picture back into the
// tiles changed since, skips the erase and returns true. Either way the pixels are those of
// erasing and drawing everything. After EndLayer no pen is selected and the position is (0, 0).
class RasterDevice final : public FaultablePaintDevice {
 public:
  // The store of the kept picture is made here, the size of bitmap: paints allocate nothing
  // unless the bitmap changes size.
  explicit RasterDevice(Bitmap& bitmap);

  Bitmap& bitmap() { return bitmap_; }
  const Region& clip() const { return clip_; }
  // Set the clip; not during a paint (ignored then, and an assertion in debug builds).
  void SetClip(const RECT& rect);
  void SetClip(const Region& clip);
  // Asks for the clip to be filled with colour before the next paint draws (see above), in
  // place of a pending erase of the same clip; not during a paint.
  void EraseClip(COLORREF colour);
  // Makes a pending erase: at the end of a paint whose context may never have been opened, and
  // for a reader of the image before a paint has drawn.
  void Settle();

  CDC* BeginPaint() override;
  void EndPaint() override;
  bool painting() const { return painting_; }
  const RasterDC& dc() const { return dc_; }
  // Layers found unchanged and put back, since the device was made (for tests and benchmarks).
  std::uint64_t layersKept() const { return layersKept_; }

 private:
  enum class LayerState { kNone, kDrawing, kPutBack, kClosed };

  // The device's context: a RasterDC that makes the pending erase before it draws and runs the
  // layer.
  class Context final : public RasterDC {
   public:
    explicit Context(RasterDevice& device)
        : RasterDC(device.bitmap_, device.clip_), device_(device) {}
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;
    bool BeginLayer(std::uint64_t version) override { return device_.BeginLayer(version); }
    void EndLayer() override { device_.EndLayer(); }

   private:
    RasterDevice& device_;
  };

  bool BeginLayer(std::uint64_t version);
  void EndLayer();

  Bitmap& bitmap_;
  Region clip_;
  Context dc_;
  bool painting_ = false;

  bool erasePending_ = false;
  Region eraseRects_;
  COLORREF eraseColour_ = 0;

  LayerState layerState_ = LayerState::kNone;  // in the paint under way
  // The last layer's picture inside layerClip_, while kept: the image differs from it only in
  // its changed tiles.
  bool kept_ = false;
  Bitmap store_;
  Region layerClip_;
  COLORREF layerColour_ = 0;
  std::uint64_t layerVersion_ = 0;
  std::uint64_t layersKept_ = 0;
};
