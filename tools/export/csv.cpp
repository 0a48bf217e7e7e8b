/*
 * Turns one frame's model state and phasors into a line of CSV text, written straight into the
 * caller's buffer. Every floating-point value goes through FormatShortest, which the FormatNumber
 * overloads also offer to other callers. The column order is held twice, in the header text and in
 * the sequence of calls in FormatCsvRow, so the two must change together. No terminating NUL is
 * written; the returned length is the only end mark.
 */
#include "tools/export/csv.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace feeder_export {
namespace {

// The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
// to_chars cannot run out of room.
constexpr std::size_t kNumberCapacity = 32;

template <typename T>
std::size_t FormatShortest(T value, char* out) {
  if (std::isnan(value)) {
    // The sign of a NaN means nothing, and "-nan" is not read back by every reader.
    std::memcpy(out, "nan", 3);
    return 3;
  }
  // Shortest round trip; "inf" and "-inf" for the infinities, locale-independent.
  const auto result = std::to_chars(out, out + kNumberCapacity, value);
  return static_cast<std::size_t>(result.ptr - out);
}

}  // namespace

std::string_view CsvHeader() {
  return "frame,incidentPhase,reflectedPhase,rotationSign,reversalArmed,reversalThreshold,"
         "previousMagnitude,incident.re,incident.im,reflected.re,reflected.im,total.re,total.im,"
         "standing.re,standing.im,traveling.re,traveling.im,magnitude\n";
}

std::size_t FormatNumber(float value, char* out) {
  return FormatShortest(value, out);
}

std::size_t FormatNumber(double value, char* out) {
  return FormatShortest(value, out);
}

std::size_t FormatCsvRow(std::uint64_t frame, const WaveModel& model, const FramePhasors& f,
                         char* out) {
  char* p = out;
  p = std::to_chars(p, out + kCsvRowCapacity, frame).ptr;
  const auto number = [&p](auto value) {
    *p++ = ',';
    p += FormatShortest(value, p);
  };
  number(model.incidentPhase);
  number(model.reflectedPhase);
  number(model.rotationSign);
  *p++ = ',';
  p = std::to_chars(p, out + kCsvRowCapacity, static_cast<unsigned>(model.reversalArmed)).ptr;
  number(model.reversalThreshold);
  number(model.previousMagnitude);
  // Real part before imaginary, five phasors in the header's order: ten columns.
  for (const Phasor& ph : {f.incident, f.reflected, f.total, f.standing, f.traveling}) {
    number(ph.re);
    number(ph.im);
  }
  number(f.magnitude);
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

}  // namespace feeder_export
