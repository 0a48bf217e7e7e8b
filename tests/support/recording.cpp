// The recording paint device.
#include "tests/support/recording.h"

#include <ostream>
#include <string>

namespace {

// Copies the values out instead of keeping the pointer, so a record stays readable after its pen
// is gone.
PenAttributes AttributesOf(const CPen* pen) {
  if (pen == nullptr || !pen->IsCreated()) {
    return {};
  }
  return {pen->style(), pen->width(), pen->colour()};
}

// Text is built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string.
void AppendColour(std::string& out, COLORREF colour) {
  out += "RGB(";
  out += std::to_string(GetRValue(colour));
  out += ", ";
  out += std::to_string(GetGValue(colour));
  out += ", ";
  out += std::to_string(GetBValue(colour));
  out += ')';
}

// Starts with a space so it can follow an op name, a point or a colour directly. Attributes equal
// to the defaults print as "no pen"; a solid red pen 1 wide gives " [solid 1px RGB(255, 0, 0)]".
void AppendPen(std::string& out, const PenAttributes& pen) {
  out += " [";
  if (pen == PenAttributes{}) {
    out += "no pen";
  } else {
    if (pen.style == PS_SOLID) {
      out += "solid";
    } else if (pen.style == PS_DOT) {
      out += "dot";
    } else {
      out += "style ";
      out += std::to_string(pen.style);
    }
    out += ' ';
    out += std::to_string(pen.width);
    out += "px ";
    AppendColour(out, pen.colour);
  }
  out += ']';
}

void AppendPoint(std::string& out, const GdiRecord& r) {
  out += '(';
  out += std::to_string(r.x);
  out += ", ";
  out += std::to_string(r.y);
  out += ')';
}

const char* OpName(GdiOp op) {
  switch (op) {
    case GdiOp::BeginPaint:
      return "BeginPaint";
    case GdiOp::EndPaint:
      return "EndPaint";
    case GdiOp::CreatePen:
      return "CreatePen";
    case GdiOp::DeleteObject:
      return "DeleteObject";
    case GdiOp::SelectObject:
      return "SelectObject";
    case GdiOp::MoveTo:
      return "MoveTo";
    case GdiOp::LineTo:
      return "LineTo";
    case GdiOp::SetPixel:
      return "SetPixel";
  }
  // Reached only by a value outside the enum; ToString then appends its number, as in "unknown op
  // 42".
  return "unknown op";
}

}  // namespace

// A LineTo to 3, 4 with a black dotted pen reads "LineTo (3, 4) [dot 1px RGB(0, 0, 0)]". SetPixel
// shows two colours: the pixel's own, then the selected pen's.
std::string ToString(const GdiRecord& record) {
  std::string out = OpName(record.op);
  switch (record.op) {
    case GdiOp::BeginPaint:
    case GdiOp::EndPaint:
      break;
    case GdiOp::CreatePen:
    case GdiOp::DeleteObject:
    case GdiOp::SelectObject:
      AppendPen(out, record.pen);
      break;
    case GdiOp::MoveTo:
    case GdiOp::LineTo:
      AppendPoint(out, record);
      AppendPen(out, record.pen);
      break;
    case GdiOp::SetPixel:
      AppendPoint(out, record);
      out += ' ';
      AppendColour(out, record.colour);
      AppendPen(out, record.pen);
      break;
    default:
      out += ' ';
      out += std::to_string(static_cast<int>(record.op));
      break;
  }
  return out;
}

void PrintTo(const GdiRecord& record, std::ostream* out) {
  *out << ToString(record);
}

RecordingDevice::RecordingDevice() {
  // The first 4096 records need no further allocation, and ClearRecords keeps this capacity.
  records_.reserve(4096);
}

CDC* RecordingDevice::BeginPaint() {
  // Tested before anything changes, so a failed call leaves the selection and the records as they
  // were.
  if (TakePaintContextFailure()) {
    return nullptr;
  }
  selected_ = nullptr;
  Record(GdiOp::BeginPaint, 0, 0, 0, nullptr);
  return &context_;
}

void RecordingDevice::EndPaint() {
  Record(GdiOp::EndPaint, 0, 0, 0, nullptr);
  selected_ = nullptr;
}

void RecordingDevice::OnPenCreated(const CPen& pen) {
  FaultablePaintDevice::OnPenCreated(pen);
  Record(GdiOp::CreatePen, 0, 0, 0, &pen);
}

void RecordingDevice::OnPenDeleted(const CPen& pen) {
  FaultablePaintDevice::OnPenDeleted(pen);
  // The pen must still count as created here, or AttributesOf would record it as no pen.
  Record(GdiOp::DeleteObject, 0, 0, 0, &pen);
}

void RecordingDevice::Record(GdiOp op, std::int32_t x, std::int32_t y, COLORREF colour,
                             const CPen* pen) {
  records_.push_back(GdiRecord{op, x, y, colour, AttributesOf(pen)});
}

const CPen* RecordingDevice::Context::SelectObject(const CPen* pen) {
  const CPen* previous = device_.selected_;
  // Only the pointer is held, and later drawing calls read through it, so the pen object must
  // outlive its selection. The first selection after BeginPaint returns null.
  device_.selected_ = pen;
  device_.Record(GdiOp::SelectObject, 0, 0, 0, pen);
  return previous;
}

void RecordingDevice::Context::MoveTo(std::int32_t x, std::int32_t y) {
  device_.Record(GdiOp::MoveTo, x, y, 0, device_.selected_);
}

void RecordingDevice::Context::LineTo(std::int32_t x, std::int32_t y) {
  // Only the end point is recorded; the line's start is the point of the preceding MoveTo or
  // LineTo record.
  device_.Record(GdiOp::LineTo, x, y, 0, device_.selected_);
}

void RecordingDevice::Context::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) {
  device_.Record(GdiOp::SetPixel, x, y, colour, device_.selected_);
}
