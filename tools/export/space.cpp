/*
 * Works out output sizes from the options alone and words byte counts for people. The CSV figure
 * runs the model without drawing for a short sample, then multiplies the shortest row found, while
 * frame-number digits are summed exactly. The GIF figure is plain arithmetic.
 */
#include "tools/export/space.h"

#include <algorithm>
#include <cstdio>

#include "tools/export/animation.h"
#include "tools/export/csv.h"

namespace feeder_export {
namespace {

// Frames the model runs to measure the rows.
constexpr std::uint64_t kSampleFrames = 256;

std::uint64_t Digits(std::uint64_t n) {
  std::uint64_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// The number of digits of all the numbers 1 to n.
std::uint64_t DigitsUpTo(std::uint64_t n) {
  std::uint64_t total = 0;
  std::uint64_t low = 1;  // the first number with `digits` digits
  for (std::uint64_t digits = 1; low <= n; ++digits) {
    // Comparing low with n / 10 keeps low * 10 from overflowing. For n = 12: 9 numbers of one
    // digit, then 3 of two, 15 digits in all.
    const std::uint64_t high = low > n / 10 ? n : low * 10 - 1;
    total += (high - low + 1) * digits;
    if (high == n) {
      break;
    }
    low *= 10;
  }
  return total;
}

}  // namespace

std::uint64_t EstimateCsvBytes(const Options& options) {
  AnimationSetup setup;
  setup.incidentAmplitude = options.incidentAmplitude;
  setup.reflectedAmplitude = options.reflectedAmplitude;
  setup.antinodeDistance = options.antinodeDistance;
  setup.drawing = false;
  HeadlessAnimation animation(setup);
  char row[kCsvRowCapacity];
  std::uint64_t shortest = kCsvRowCapacity;
  const std::uint64_t sample = std::min(options.frames, kSampleFrames);
  for (std::uint64_t frame = 1; frame <= sample; ++frame) {
    const FramePhasors& phasors = animation.RunFrame(options.direction.Contains(frame));
    const std::uint64_t length =
        FormatCsvRow(frame, animation.model(), phasors, row, options.csvLine);
    // The frame number's digits come off here because DigitsUpTo adds them for the whole run.
    shortest = std::min(shortest, length - Digits(frame));
  }
  return CsvHeader(options.csvLine).size() + DigitsUpTo(options.frames) + options.frames * shortest;
}

std::uint64_t EstimateGifBytes(const Options& options) {
  // Header (13), the smallest palette (2 colours, 6), the loop block (19) and the trailer (1).
  constexpr std::uint64_t kFixed = 13 + 6 + 19 + 1;
  // Dividing first counts whole pictures: 10 frames with every = 4 give 2, so 39 + 46 = 85 bytes.
  return kFixed + options.frames / options.every * kGifPictureMinimum;
}

std::string FormatBytes(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1000) {
    return std::to_string(bytes) + " B";
  }
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  // From 999.95 on, one decimal would print 1000.0, so 999950 bytes become "1.0 MB".
  while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
    value /= 1000.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace feeder_export
