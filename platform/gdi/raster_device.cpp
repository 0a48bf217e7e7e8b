#include "platform/gdi/raster_device.h"

#include <cassert>

RasterDevice::RasterDevice(Bitmap& bitmap)
    : bitmap_(bitmap), dc_(*this), store_(bitmap.width(), bitmap.height()) {}

void RasterDevice::Context::LineTo(std::int32_t x, std::int32_t y) {
  device_.Settle();
  RasterDC::LineTo(x, y);
}

void RasterDevice::Context::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  device_.Settle();
  RasterDC::SetPixel(x, y, colour);
}

void RasterDevice::SetClip(const RECT& rect) {
  assert(!painting_);
  if (!painting_) {
    clip_.Clear();
    clip_.Add(rect);
  }
}

void RasterDevice::SetClip(const Region& clip) {
  assert(!painting_);
  if (!painting_) {
    clip_ = clip;
  }
}

void RasterDevice::EraseClip(COLORREF colour) {
  assert(!painting_);
  if (painting_) {
    return;
  }
  // A pending erase of this same clip is only given the new colour: nothing has drawn since, and
  // filling it first would mark its tiles changed for nothing (and so lose the kept layer).
  if (!(erasePending_ && eraseRects_ == clip_)) {
    Settle();
  }
  erasePending_ = true;
  eraseRects_ = clip_;
  eraseColour_ = colour;
}

void RasterDevice::Settle() {
  if (!erasePending_) {
    return;
  }
  erasePending_ = false;
  for (const RECT& rect : eraseRects_.rects()) {
    bitmap_.Fill(rect, eraseColour_);
  }
}

CDC* RasterDevice::BeginPaint() {
  if (painting_ || TakePaintContextFailure()) {
    return nullptr;
  }
  dc_.Reset();
  painting_ = true;
  layerState_ = LayerState::kNone;
  return &dc_;
}

bool RasterDevice::BeginLayer(std::uint64_t version) {
  if (!painting_ || layerState_ != LayerState::kNone) {
    return false;  // one layer per paint
  }
  layerState_ = LayerState::kClosed;
  if (!erasePending_ || !(eraseRects_ == clip_)) {
    // The paint has drawn already, or does not start from an erased clip: no layer.
    kept_ = false;
    return false;
  }
  if (kept_ && version == layerVersion_ && clip_ == layerClip_ && eraseColour_ == layerColour_ &&
      store_.width() == bitmap_.width() && store_.height() == bitmap_.height()) {
    erasePending_ = false;
    for (const RECT& rect : clip_.rects()) {
      bitmap_.ForEachChanged(rect, [&](const RECT& run) { bitmap_.CopyFrom(store_, run); });
    }
    bitmap_.ClearChanged();
    layerState_ = LayerState::kPutBack;
    ++layersKept_;
    return true;
  }
  kept_ = false;
  Settle();
  layerVersion_ = version;
  layerClip_ = clip_;
  layerColour_ = eraseColour_;
  layerState_ = LayerState::kDrawing;
  return false;
}

void RasterDevice::EndLayer() {
  if (layerState_ == LayerState::kDrawing) {
    store_.Resize(bitmap_.width(), bitmap_.height());
    for (const RECT& rect : clip_.rects()) {
      store_.CopyFrom(bitmap_, rect);
    }
    bitmap_.ClearChanged();
    kept_ = true;
  }
  if (layerState_ == LayerState::kDrawing || layerState_ == LayerState::kPutBack) {
    dc_.Reset();  // the same context after a layer drawn and one put back
    layerState_ = LayerState::kClosed;
  }
}

void RasterDevice::EndPaint() {
  if (!painting_) {
    return;
  }
  Settle();
  // The paint's pens die with it; the context must not keep pointing at one.
  dc_.Reset();
  painting_ = false;
  // No layer outside a paint: an EndLayer through a context kept past it does nothing.
  layerState_ = LayerState::kNone;
}
