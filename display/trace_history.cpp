#include "display/trace_history.h"

#include <cmath>

std::int32_t TruncToPixel(double value) {
  // NaN fails the comparison, so it lands here with the infinities and |v| >= 2^63.
  if (!(std::fabs(value) < 9223372036854775808.0)) {
    return 0;
  }
  const auto truncated = static_cast<std::int64_t>(value);  // in range: toward zero
  // Keep the low 32 bits as a two's-complement number (a defined conversion since C++20).
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncated)));
}

TracePoint TipToScreen(const Phasor& p) {
  return {TruncToPixel(static_cast<double>(DiagramCentre.x) + static_cast<double>(p.re)),
          TruncToPixel(static_cast<double>(DiagramCentre.y) - static_cast<double>(p.im))};
}

void RecordFrame(TraceHistory& history, const FramePhasors& frame) {
  const std::uint32_t n = history.frameCounter;
  history.frameCounter = n + 1u;  // unsigned: wraps modulo 2^32
  if ((n & (STORE_INTERVAL - 1u)) != 0u) {
    return;
  }
  history.head = (history.head + 1) & kTraceMask;
  const auto at = static_cast<std::size_t>(history.head);
  auto ring = [&](WaveKind kind) -> TracePoint& {
    return history.rings[static_cast<std::size_t>(kind)][at];
  };
  ring(WaveKind::U) = TipToScreen(frame.total);
  ring(WaveKind::Uf) = TipToScreen(frame.incident);
  ring(WaveKind::Ur) = TipToScreen(frame.reflected);
  ring(WaveKind::Us) = TipToScreen(frame.standing);
  ring(WaveKind::Ub) = TipToScreen(frame.traveling);
}
