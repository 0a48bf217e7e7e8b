// The phasor data of the export: one header row, then one row per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/frame_phasors.h"
#include "model/wave_model.h"

namespace feeder_export {

// The header row, with its line end; with lineColumns, the line view's numbers follow.
std::string_view CsvHeader(bool lineColumns = false);

// Enough for the longest row: twenty-seven shortest floats and doubles, a frame number, two
// words, commas.
inline constexpr std::size_t kCsvRowCapacity = 1024;

// Formats the row of one frame into `out` (kCsvRowCapacity bytes) and returns its length,
// line end included. `model` is the state after the frame, whose phases are those it used.
// With lineColumns, the numbers of ComputeLineNumbers follow the default columns.
std::size_t FormatCsvRow(std::uint64_t frame, const WaveModel& model, const FramePhasors& f,
                         char* out, bool lineColumns = false);

// The shortest text that reads back to the same value; "nan" for every NaN, "inf", "-inf".
// `out` must hold 32 bytes; returns the length.
std::size_t FormatNumber(float value, char* out);
std::size_t FormatNumber(double value, char* out);

}  // namespace feeder_export
