// QPainter versions of the raster surface's paint context and device.
#include "bench/gdi/qpainter_dc.h"

#include <QColor>
#include <QList>
#include <QPen>
#include <QPoint>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QPen ToQPen(const CPen& pen) {
  if (pen.style() == PS_DOT) {
    // One pixel wide, two on and two off, as the raster surface draws it.
    QPen dotted(ToQColor(pen.colour()), 1);
    // Dash lengths count in pen widths, so these are pixels only while the width is 1.
    dotted.setDashPattern(QList<qreal>{2, 2});
    return dotted;
  }
  return QPen(ToQColor(pen.colour()), pen.width() >= 2 ? 2 : 1);
}

}  // namespace

void QPainterDC::Begin(const QRect& clip) {
  painter_.begin(&image_);
  painter_.setClipRect(clip);
  pen_ = nullptr;
  penApplied_ = false;
  x_ = 0;
  y_ = 0;
}

void QPainterDC::End() {
  painter_.end();
  pen_ = nullptr;
}

const CPen* QPainterDC::SelectObject(const CPen* pen) {
  const CPen* previous = pen_;
  pen_ = pen;
  ApplySelectedPen();
  return previous;
}

void QPainterDC::ApplySelectedPen() {
  penApplied_ = pen_ != nullptr && pen_->IsCreated();
  if (penApplied_) {
    painter_.setPen(ToQPen(*pen_));
  }
}

void QPainterDC::MoveTo(std::int32_t x, std::int32_t y) {
  x_ = x;
  y_ = y;
}

void QPainterDC::LineTo(std::int32_t x, std::int32_t y) {
  const QPoint from(x_, y_);
  // The position moves even when no pen can draw, so the next line still starts in the right
  // place.
  x_ = x;
  y_ = y;
  if (pen_ == nullptr || !pen_->IsCreated()) {
    return;
  }
  // SetPixel leaves its own colour in the painter, so the selected pen is put back before the next
  // line.
  if (!penApplied_) {
    ApplySelectedPen();
  }
  painter_.drawLine(from, QPoint(x, y));
}

void QPainterDC::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  painter_.setPen(ToQColor(colour));
  penApplied_ = false;
  painter_.drawPoint(x, y);
}

void QPainterDevice::SetClip(const RECT& rect) {
  // Limited to the image first, so that no corner arithmetic can overflow.
  const QRect wanted(
      QPoint(std::max(rect.left, 0), std::max(rect.top, 0)),
      QPoint(std::min(rect.right, image_.width()) - 1, std::min(rect.bottom, image_.height()) - 1));
  // RECT's right and bottom are exclusive but QRect's corners are inclusive, hence the -1 above:
  // {0, 0, 600, 400} ends at (599, 399). A rectangle wholly outside the image becomes an empty
  // one.
  clip_ = wanted.isValid() ? wanted : QRect();
}

void QPainterDevice::EraseClip(COLORREF colour) {
  // An image takes one active painter at a time, so erase before BeginPaint or after EndPaint.
  QPainter painter(&image_);
  painter.fillRect(clip_, ToQColor(colour));
}

CDC* QPainterDevice::BeginPaint() {
  if (TakePaintContextFailure()) {
    return nullptr;
  }
  dc_.Begin(clip_);
  return &dc_;
}

void QPainterDevice::EndPaint() {
  // After a null return from BeginPaint no painter was opened, so there is nothing to end.
  if (dc_.active()) {
    dc_.End();
  }
}
