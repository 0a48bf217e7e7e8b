// Pen bookkeeping with fault injection, shared by the devices that tests drive.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/gdi/gdi.h"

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
  // Whether this BeginPaint is to fail; clears the request.
  bool TakePaintContextFailure() { return std::exchange(failPaintContext_, false); }
  bool AllocatePen(int, int, COLORREF) override {
    return failPenCountdown_ <= 0 || --failPenCountdown_ != 0;
  }
  void OnPenCreated(const CPen&) override {
    ++livePens_;
    ++pensCreated_;
  }
  void OnPenDeleted(const CPen&) override { --livePens_; }

 private:
  bool failPaintContext_ = false;
  int failPenCountdown_ = 0;
  int livePens_ = 0;
  std::uint64_t pensCreated_ = 0;
};
