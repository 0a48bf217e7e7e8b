// A paint device that records every operation instead of drawing, for tests of what a frame
// issues and in which order.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/gdi/faultable_paint_device.h"

enum class GdiOp {
  BeginPaint,
  EndPaint,
  CreatePen,
  DeleteObject,
  SelectObject,
  MoveTo,
  LineTo,
  SetPixel
};

// The attributes a pen was created with; a null selection records as {-1, -1, 0}.
struct PenAttributes {
  int style = -1;
  int width = -1;
  COLORREF colour = 0;
  friend bool operator==(const PenAttributes&, const PenAttributes&) = default;
};

struct GdiRecord {
  GdiOp op = GdiOp::MoveTo;
  std::int32_t x = 0;  // MoveTo, LineTo, SetPixel
  std::int32_t y = 0;
  COLORREF colour = 0;  // SetPixel
  PenAttributes pen;    // CreatePen, DeleteObject, SelectObject: that pen;
                        // MoveTo, LineTo, SetPixel: the pen selected at the time
  friend bool operator==(const GdiRecord&, const GdiRecord&) = default;
};

std::string ToString(const GdiRecord& record);  // readable form for test failure messages
// Lets GoogleTest print records (and vectors of them) in that readable form.
void PrintTo(const GdiRecord& record, std::ostream* out);

// Records what took effect, in order: a BeginPaint or a pen creation that fails (by injection)
// leaves no record, nor does deleting a pen that is not created. A pen that is not created (null,
// or already deleted) records as {-1, -1, 0}, since nothing can be drawn with it. BeginPaint
// starts the context afresh: no pen selected.
class RecordingDevice final : public FaultablePaintDevice {
 public:
  RecordingDevice();
  CDC* BeginPaint() override;
  void EndPaint() override;

  const std::vector<GdiRecord>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }

 protected:
  void OnPenCreated(const CPen& pen) override;
  void OnPenDeleted(const CPen& pen) override;

 private:
  // The paint context handed out by BeginPaint; it records into its device.
  class Context final : public CDC {
   public:
    explicit Context(RecordingDevice& device) : device_(device) {}
    const CPen* SelectObject(const CPen* pen) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour) override;

   private:
    RecordingDevice& device_;
  };

  void Record(GdiOp op, std::int32_t x, std::int32_t y, COLORREF colour, const CPen* pen);

  std::vector<GdiRecord> records_;
  const CPen* selected_ = nullptr;
  Context context_{*this};
};
