/*
 * Turns one frame's model state and phasors into a line of comma-separated text, written straight
 * into the caller's buffer. A single cursor moves through the row, and each column after the frame
 * number brings its own leading comma, so the order of the calls is the order of the columns. That
 * order must match the header literals, since the compiler does not tie the two together.
 */
#include "tools/export/csv.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "model/line_numbers.h"

namespace feeder_export {
namespace {

// The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so the
// conversion has no failure path.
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
  // No terminating NUL is written; the returned length is the only mark of where the text ends.
  return static_cast<std::size_t>(result.ptr - out);
}

// The word of each ThresholdReach and PictureState, in their order.
constexpr const char* kReachWords[] = {"within", "below", "above", "not-positive", "nan"};
constexpr const char* kStateWords[] = {"walk", "time"};

void AppendWord(char*& p, const char* word) {
  *p++ = ',';
  const std::size_t length = std::strlen(word);
  std::memcpy(p, word, length);
  p += length;
}

}  // namespace

std::string_view CsvHeader(bool lineColumns) {
  return lineColumns
             ? "frame,incidentPhase,reflectedPhase,rotationSign,reversalArmed,reversalThreshold,"
               "previousMagnitude,incident.re,incident.im,reflected.re,reflected.im,total.re,"
               "total.im,standing.re,standing.im,traveling.re,traveling.im,magnitude,gamma,swr,"
               "maximum,minimum,instant,walk,walkWavelengths,nodeDistance,startAngle,"
               "thresholdReach,state\n"
             : "frame,incidentPhase,reflectedPhase,rotationSign,reversalArmed,reversalThreshold,"
               "previousMagnitude,incident.re,incident.im,reflected.re,reflected.im,total.re,"
               "total.im,standing.re,standing.im,traveling.re,traveling.im,magnitude\n";
}

std::size_t FormatNumber(float value, char* out) {
  return FormatShortest(value, out);
}

std::size_t FormatNumber(double value, char* out) {
  return FormatShortest(value, out);
}

std::size_t FormatCsvRow(std::uint64_t frame, const WaveModel& model, const FramePhasors& f,
                         char* out, bool lineColumns) {
  char* p = out;
  p = std::to_chars(p, out + kCsvRowCapacity, frame).ptr;
  // Each number is limited to 32 bytes from the cursor, not to the end of the row, so added
  // columns must be counted against kCsvRowCapacity.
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
  for (const Phasor& ph : {f.incident, f.reflected, f.total, f.standing, f.traveling}) {
    number(ph.re);
    number(ph.im);
  }
  number(f.magnitude);
  if (lineColumns) {
    const LineNumbers n = ComputeLineNumbers(model, f);
    for (double value : {n.reflection, n.standingWaveRatio, n.maximum, n.minimum, n.instant, n.walk,
                         n.walkWavelengths, n.nodeDistance, n.startAngle}) {
      number(value);
    }
    // The enumerator's value is the index, so a new one needs its word at the same position, or
    // this reads past the table.
    AppendWord(p, kReachWords[static_cast<std::size_t>(n.reach)]);
    AppendWord(p, kStateWords[static_cast<std::size_t>(n.state)]);
  }
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

}  // namespace feeder_export
