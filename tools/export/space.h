// Whether the outputs of an export fit on their file systems, checked before the first frame.
#pragma once

#include <cstdint>
#include <string>

#include "tools/export/options.h"

namespace feeder_export {

// Bytes a GIF picture takes at the very least: its control block (8), its descriptor (10),
// the code size (1), one data block of the smallest rectangle (3) and the block end (1).
inline constexpr std::uint64_t kGifPictureMinimum = 23;

// A low estimate of the CSV's size: the header, the digits of every frame number, and per row
// the shortest rest of a row among the first frames, which the model runs to measure.
std::uint64_t EstimateCsvBytes(const Options& options);
// A low estimate of the GIF's size: the header and palette, and kGifPictureMinimum a picture.
std::uint64_t EstimateGifBytes(const Options& options);

// "512 B", "1.5 kB", "214.0 TB": decimal units, one decimal below the next unit.
std::string FormatBytes(std::uint64_t bytes);

}  // namespace feeder_export
