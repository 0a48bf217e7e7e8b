// The stored history of phasor tips: every eighth frame, the pixel positions of the five tips.
#pragma once

#include <array>
#include <cstdint>

#include "display/wave_kind.h"
#include "model/frame_phasors.h"

// A pixel position in the client area: x rightwards, y downwards, origin top left.
struct TracePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

// The pixel about which the phasor diagram is drawn: (re, im) lies at (200 + re, 200 - im).
inline constexpr TracePoint DiagramCentre{200, 200};

inline constexpr std::int32_t TRACE_LENGTH = 128;   // entries per ring; a power of two
inline constexpr std::uint32_t STORE_INTERVAL = 8;  // one frame in eight stores
inline constexpr std::int32_t kTraceMask = TRACE_LENGTH - 1;

struct TraceHistory {
  // Per wave, in WaveKind order; entries never written hold (0, 0), which the sweep treats as
  // empty (any stored y of 0 does).
  std::array<std::array<TracePoint, TRACE_LENGTH>, kWaveCount> rings{};
  std::int32_t head = 0;           // index of the newest entry, shared by all five rings
  std::uint32_t frameCounter = 0;  // paints so far, modulo 2^32

  const std::array<TracePoint, TRACE_LENGTH>& ring(WaveKind kind) const {
    return rings[static_cast<std::size_t>(kind)];
  }
};

// Truncates toward zero to a signed 32-bit integer: NaN, infinities and magnitudes of 2^63 or
// more give 0; other values that do not fit keep their low 32 bits (two's complement).
std::int32_t TruncToPixel(double value);

// The stored point of a phasor: the centre plus the component, converted as one sum.
TracePoint TipToScreen(const Phasor& p);

// Counts the frame and, when the count before it was a multiple of eight, stores the five tips
// at the next index.
void RecordFrame(TraceHistory& history, const FramePhasors& frame);
