/*
 * Injects one-shot failures and counts pens as they come and go.
 */
#include "platform/gdi/faultable_paint_device.h"

bool FaultablePaintDevice::TakePaintContextFailure() {
  const bool fail = failPaintContext_;
  failPaintContext_ = false;
  return fail;
}

bool FaultablePaintDevice::AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) {
  // With a countdown of 2, the first call leaves 1 and succeeds, the second reaches 0 and fails.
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
