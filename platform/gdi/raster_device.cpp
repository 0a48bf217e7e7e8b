#include "platform/gdi/raster_device.h"

#include <cassert>
#include <cstring>

RasterDevice::RasterDevice(Bitmap& bitmap)
    : bitmap_(bitmap), dc_(*this), store_(bitmap.width(), bitmap.height()) {
  layerInputs_.reserve(16384);
}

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

void RasterDevice::SetClip(const ClipRegion& clip) {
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
  Settle();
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

bool RasterDevice::BeginLayer(const void* inputs, std::size_t size) {
  if (!painting_ || layerState_ != LayerState::kNone) {
    return false;  // one layer per paint
  }
  layerState_ = LayerState::kClosed;
  if (!erasePending_ || !(eraseRects_ == clip_)) {
    // The paint has drawn already, or does not start from an erased clip: no layer.
    bitmap_.DropPicture();
    return false;
  }
  erasePending_ = false;
  const auto* const bytes = static_cast<const unsigned char*>(inputs);
  const bool sameGround = groundClip_ == clip_ && groundColour_ == eraseColour_;
  if (sameGround && bitmap_.keepingPicture() && size == layerInputs_.size() &&
      (size == 0 || std::memcmp(layerInputs_.data(), bytes, size) == 0)) {
    bitmap_.PutPictureBack(clip_.rects());
    layerState_ = LayerState::kKept;
    ++layersKept_;
    return true;
  }
  bitmap_.DropPicture();
  // The erase: where the image may hold something else, which with the same ground is only
  // where it was drawn since.
  for (const RECT& rect : clip_.rects()) {
    if (sameGround) {
      bitmap_.ForEachDrawn(rect, [&](const RECT& run) { bitmap_.Fill(run, eraseColour_); });
    } else {
      bitmap_.Fill(rect, eraseColour_);
    }
  }
  bitmap_.ClearDrawn();
  groundClip_ = clip_;
  groundColour_ = eraseColour_;
  layerInputs_.assign(bytes, bytes + size);
  layerState_ = LayerState::kDrawing;
  return false;
}

void RasterDevice::EndLayer() {
  if (layerState_ == LayerState::kKept) {
    dc_.SelectObject(layerEndPen_);
    dc_.MoveTo(layerEndX_, layerEndY_);
    layerState_ = LayerState::kClosed;
    return;
  }
  if (layerState_ != LayerState::kDrawing) {
    return;
  }
  dc_.FlushHeldColumns();
  store_.Resize(bitmap_.width(), bitmap_.height());
  bitmap_.KeepPicture(store_);
  layerEndPen_ = dc_.selectedPen();
  layerEndX_ = dc_.currentX();
  layerEndY_ = dc_.currentY();
  layerState_ = LayerState::kClosed;
}

void RasterDevice::EndPaint() {
  if (!painting_) {
    return;
  }
  // A layer left open is not kept: one put back is dropped, one being drawn keeps nothing yet.
  if (layerState_ == LayerState::kKept) {
    bitmap_.DropPicture();
  }
  Settle();
  // The paint's pens die with it; the context must not keep pointing at one.
  dc_.Reset();
  painting_ = false;
  // No layer outside a paint: an EndLayer through a context kept past it does nothing.
  layerState_ = LayerState::kNone;
}
