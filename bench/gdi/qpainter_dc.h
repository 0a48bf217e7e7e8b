// The paint context and device of the raster surface done with QPainter on a QImage, so that
// benchmarks can time a drawing both ways. Only for benchmarks.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>

#include "platform/gdi/faultable_paint_device.h"
#include "platform/gdi/gdi.h"

class QPainterDC final : public CDC {
 public:
  explicit QPainterDC(QImage& image) : image_(image) {}
  QPainterDC(const QPainterDC&) = delete;
  QPainterDC& operator=(const QPainterDC&) = delete;

  // Opens a painter on the image clipped to clip; no pen is selected, the position is (0, 0).
  void Begin(const QRect& clip);
  void End();
  bool active() const { return painter_.isActive(); }

  const CPen* SelectObject(const CPen* pen) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;

 private:
  void ApplySelectedPen();

  QImage& image_;
  QPainter painter_;
  const CPen* pen_ = nullptr;
  bool penApplied_ = false;  // the painter holds the selected pen (SetPixel replaces it)
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};

// Opens QPainterDC contexts on an image, clipped to one rectangle, with the same pen
// bookkeeping and fault injection as RasterDevice.
class QPainterDevice final : public FaultablePaintDevice {
 public:
  explicit QPainterDevice(QImage& image) : image_(image), dc_(image) {}

  void SetClip(const RECT& rect);
  // Fills the clip rectangle with colour, with a painter of its own (the background erase).
  void EraseClip(COLORREF colour);

  CDC* BeginPaint() override;
  void EndPaint() override;

 private:
  QImage& image_;
  QPainterDC dc_;
  QRect clip_;
};
