// A paint device that passes a RasterDevice's context on with its layers taken out: frames then
// erase and draw everything, the reference a layered device's pictures are compared with.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster_device.h"

class LayerlessDevice final : public PaintDevice {
 public:
  explicit LayerlessDevice(RasterDevice& device) : device_(device) {}

  CDC* BeginPaint() override {
    dc_.inner = device_.BeginPaint();
    return dc_.inner != nullptr ? &dc_ : nullptr;
  }
  void EndPaint() override { device_.EndPaint(); }

 protected:
  bool AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) override { return true; }
  void OnPenCreated(const CPen& /*pen*/) override {}
  void OnPenDeleted(const CPen& /*pen*/) override {}

 private:
  // Every operation but BeginLayer and EndLayer, which keep the default that does nothing.
  struct Forward final : CDC {
    CDC* inner = nullptr;
    const CPen* SelectObject(const CPen* pen) override { return inner->SelectObject(pen); }
    void MoveTo(std::int32_t x, std::int32_t y) override { inner->MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { inner->LineTo(x, y); }
    void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override {
      inner->SetPixel(x, y, colour);
    }
  };

  RasterDevice& device_;
  Forward dc_;
};
