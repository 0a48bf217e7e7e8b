// The recording paint device.
#include "platform/gdi/recording.h"

#include <ostream>
#include <string>

namespace {

// A null pen and one for which IsCreated is false both give the default {-1, -1, 0}. The values
// are copied, so a record stays readable after its pen is gone.
PenAttributes AttributesOf(const CPen* pen) {
  if (pen == nullptr || !pen->IsCreated()) {
    return {};
  }
  return {pen->style(), pen->width(), pen->colour()};
}

std::string ColourText(COLORREF colour) {
  return "RGB(" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) +
         ", " + std::to_string(GetBValue(colour)) + ")";
}

// A solid pen of width 2 in RGB(0, 0, 0) gives "solid 2px RGB(0, 0, 0)". The comparison with the
// default attributes comes first, as style -1 would otherwise read "style -1 -1px".
std::string PenText(const PenAttributes& pen) {
  if (pen == PenAttributes{}) {
    return "no pen";
  }
  std::string style = pen.style == PS_SOLID ? "solid"
                      : pen.style == PS_DOT ? "dot"
                                            : "style " + std::to_string(pen.style);
  return style + " " + std::to_string(pen.width) + "px " + ColourText(pen.colour);
}

std::string PointText(const GdiRecord& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
}

}  // namespace

std::string ToString(const GdiRecord& record) {
  switch (record.op) {
    case GdiOp::BeginPaint:
      return "BeginPaint";
    case GdiOp::EndPaint:
      return "EndPaint";
    case GdiOp::CreatePen:
      return "CreatePen [" + PenText(record.pen) + "]";
    case GdiOp::DeleteObject:
      return "DeleteObject [" + PenText(record.pen) + "]";
    case GdiOp::SelectObject:
      return "SelectObject [" + PenText(record.pen) + "]";
    case GdiOp::MoveTo:
      return "MoveTo" + PointText(record) + " [" + PenText(record.pen) + "]";
    case GdiOp::LineTo:
      return "LineTo" + PointText(record) + " [" + PenText(record.pen) + "]";
    case GdiOp::SetPixel:
      return "SetPixel" + PointText(record) + " " + ColourText(record.colour) + " [" +
             PenText(record.pen) + "]";
  }
  // Each enumerator returns from the switch, so only a value cast from outside GdiOp gets here.
  return "unknown op " + std::to_string(static_cast<int>(record.op));
}

// GoogleTest finds this overload by its name and signature and prints records through it instead
// of as raw bytes.
void PrintTo(const GdiRecord& record, std::ostream* out) {
  *out << ToString(record);
}

RecordingDevice::RecordingDevice() {
  // The first 4096 records are appended without reallocation; a longer recording still works and
  // grows the vector.
  records_.reserve(4096);
}

CDC* RecordingDevice::BeginPaint() {
  // A failed call leaves no record and does not touch the selection.
  if (TakePaintContextFailure()) {
    return nullptr;
  }
  selected_ = nullptr;
  Record(GdiOp::BeginPaint, 0, 0, 0, nullptr);
  return &context_;
}

void RecordingDevice::EndPaint() {
  Record(GdiOp::EndPaint, 0, 0, 0, nullptr);
  // The paint's pens may be destroyed after this, so the pointer must not outlast the paint.
  selected_ = nullptr;
}

void RecordingDevice::OnPenCreated(const CPen& pen) {
  FaultablePaintDevice::OnPenCreated(pen);
  Record(GdiOp::CreatePen, 0, 0, 0, &pen);
}

void RecordingDevice::OnPenDeleted(const CPen& pen) {
  FaultablePaintDevice::OnPenDeleted(pen);
  // The attributes are read here, so IsCreated must still hold at this point for the record to
  // name the deleted pen.
  Record(GdiOp::DeleteObject, 0, 0, 0, &pen);
}

void RecordingDevice::Record(GdiOp op, std::int32_t x, std::int32_t y, COLORREF colour,
                             const CPen* pen) {
  records_.push_back(GdiRecord{op, x, y, colour, AttributesOf(pen)});
}

const CPen* RecordingDevice::Context::SelectObject(const CPen* pen) {
  // The pen handed back is null for the first selection of a paint, because BeginPaint clears it.
  const CPen* previous = device_.selected_;
  device_.selected_ = pen;
  device_.Record(GdiOp::SelectObject, 0, 0, 0, pen);
  return previous;
}

void RecordingDevice::Context::MoveTo(std::int32_t x, std::int32_t y) {
  // AttributesOf reads the selected pen at each such call, so the CPen object must stay alive
  // while it is selected.
  device_.Record(GdiOp::MoveTo, x, y, 0, device_.selected_);
}

void RecordingDevice::Context::LineTo(std::int32_t x, std::int32_t y) {
  device_.Record(GdiOp::LineTo, x, y, 0, device_.selected_);
}

void RecordingDevice::Context::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  device_.Record(GdiOp::SetPixel, x, y, colour, device_.selected_);
}
