// A paint device that records every operation instead of drawing, for tests of what a frame
// issues and in which order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"

enum class GdiOp { BeginPaint, EndPaint, CreatePen, DeleteObject, SelectObject, MoveTo, LineTo,
                   SetPixel };

// The attributes a pen was created with; a null selection records as {-1, -1, 0}.
struct PenAttributes {
  int style = -1;
  int width = -1;
  COLORREF colour = 0;
  friend bool operator==(const PenAttributes&, const PenAttributes&) = default;
};

struct GdiRecord {
  GdiOp op = GdiOp::MoveTo;
  std::int32_t x = 0;         // MoveTo, LineTo, SetPixel
  std::int32_t y = 0;
  COLORREF colour = 0;        // SetPixel
  PenAttributes pen;          // CreatePen, DeleteObject, SelectObject: that pen;
                              // MoveTo, LineTo, SetPixel: the pen selected at the time
  friend bool operator==(const GdiRecord&, const GdiRecord&) = default;
};

std::string ToString(const GdiRecord& record);  // readable form for test failure messages

class RecordingDevice final : public FaultablePaintDevice {
 public:
  RecordingDevice();
  CDC* BeginPaint() override;
  void EndPaint() override;

  const std::vector<GdiRecord>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }

 protected:
  bool AllocatePen(int style, int width, COLORREF colour) override;
  void OnPenCreated(const CPen& pen) override;
  void OnPenDeleted(const CPen& pen) override;

 private:
  class Context;
  friend class Context;
  void Record(const GdiRecord& record) { records_.push_back(record); }
  std::vector<GdiRecord> records_;
  const CPen* selected_ = nullptr;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  struct ContextHolder;
  std::vector<char> unused_;
  CDC* context_ = nullptr;
};
