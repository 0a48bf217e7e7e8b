// Expected operations of a frame, written the way the tables in the tests read.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/pen_set.h"
#include "tests/support/recording.h"

// The colour is looked up by the numeric value of the kind, so kWaveColours must keep the order of
// WaveKind.
inline PenAttributes WavePen(WaveKind k) {
  return {PS_SOLID, 2, kWaveColours[static_cast<std::size_t>(k)]};
}
inline const PenAttributes kAxisPen{PS_SOLID, 1, kAxisColour};
inline const PenAttributes kConstructionPen{PS_DOT, 1, kConstructionColour};
// Stands for the pen of an operation recorded while none was selected.
inline const PenAttributes kNoPen{};

inline GdiRecord Select(PenAttributes pen) {
  return {GdiOp::SelectObject, 0, 0, 0, pen};
}
inline GdiRecord Move(std::int32_t x, std::int32_t y, PenAttributes pen) {
  // The pen is the one selected at that moment, so a right coordinate drawn with the wrong pen
  // still fails the comparison.
  return {GdiOp::MoveTo, x, y, 0, pen};
}
inline GdiRecord Line(std::int32_t x, std::int32_t y, PenAttributes pen) {
  return {GdiOp::LineTo, x, y, 0, pen};
}
inline GdiRecord Pixel(std::int32_t x, std::int32_t y, PenAttributes pen) {
  return {GdiOp::SetPixel, x, y, RGB(0, 0, 0), pen};
}
inline GdiRecord Op(GdiOp op) {
  return {op, 0, 0, 0, PenAttributes{}};
}
inline GdiRecord Create(PenAttributes pen) {
  return {GdiOp::CreatePen, 0, 0, 0, pen};
}
inline GdiRecord Delete(PenAttributes pen) {
  return {GdiOp::DeleteObject, 0, 0, 0, pen};
}

// Compares record by record so a failure names the first operation that differs.
inline void ExpectRecords(const std::vector<GdiRecord>& expected,
                          const std::vector<GdiRecord>& actual) {
  const std::size_t n = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!(expected[i] == actual[i])) {
      ADD_FAILURE() << "operation " << i << ": expected " << ToString(expected[i]) << ", got "
                    << ToString(actual[i]);
      // One missing operation shifts all the later ones, so reporting them too would hide the
      // cause.
      return;
    }
  }
  // Reached when the common part is equal: five expected records against seven actual ones, with
  // the first five alike, fail here.
  EXPECT_EQ(expected.size(), actual.size()) << "number of operations";
}

// The records of one kind of operation only.
inline std::vector<GdiRecord> Only(const std::vector<GdiRecord>& records,
                                   std::initializer_list<GdiOp> ops) {
  // The order of the records is kept, so callers may index into the result.
  std::vector<GdiRecord> out;
  for (const auto& r : records) {
    for (GdiOp op : ops) {
      if (r.op == op) {
        out.push_back(r);
      }
    }
  }
  return out;
}
