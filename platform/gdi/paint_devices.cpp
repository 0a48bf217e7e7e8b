// The fault-injecting pen bookkeeping shared by the devices, and the device that paints into
// a Bitmap.
#include "platform/gdi/raster.h"

bool FaultablePaintDevice::TakePaintContextFailure() {
  const bool fail = failPaintContext_;
  failPaintContext_ = false;
  return fail;
}

bool FaultablePaintDevice::AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) {
  if (failPenCountdown_ > 0) {
    --failPenCountdown_;
    if (failPenCountdown_ == 0) {
      return false;
    }
  }
  return true;
}

void FaultablePaintDevice::OnPenCreated(const CPen& /*pen*/) {
  ++livePens_;
  ++pensCreated_;
}

void FaultablePaintDevice::OnPenDeleted(const CPen& /*pen*/) {
  --livePens_;
}

void RasterDevice::EraseClip(COLORREF colour) {
  for (const RECT& rect : clip_.rects()) {
    bitmap_.Fill(rect, colour);
  }
}

CDC* RasterDevice::BeginPaint() {
  if (TakePaintContextFailure()) {
    return nullptr;
  }
  dc_.Reset();
  painting_ = true;
  return &dc_;
}

void RasterDevice::EndPaint() {
  // The paint's pens die with it; the context must not keep pointing at one.
  dc_.Reset();
  painting_ = false;
}
