// The wave model: the parameters of the line, the two rotating phasors and the small state
// of the rotation-direction rule. Numeric fields are 32-bit floats; every computation on
// them runs in double precision and is rounded to float only where it is stored.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the model relies on IEEE 754 single and double precision");

// Stands for pi in the phase and threshold formulas. It is this ten-decimal literal on
// purpose: results near multiples of pi (a threshold of -2.04e-9 at d = 0.5) depend on it.
inline constexpr double MODEL_PI = 3.1415926536;

struct WaveModel {
  float incidentAmplitude = 120.0f;  // Uf, display units (pixels of the diagram)
  float reflectedAmplitude = 80.0f;  // Ur, display units
  float antinodeDistance = 0.14f;    // d, wavelengths: both phasors start at 2*pi*d
  float incidentPhase = 0.0f;        // radians, grows without bound
  float reflectedPhase = 0.0f;       // radians
  float rotationSign = -1.0f;        // -1: reflected phasor turns against the incident one
  float reversalThreshold = 0.0f;    // magnitude of U whose upward crossing reverses rotation
  float previousMagnitude = 0.0f;    // |U| of the previous frame, rounded
  std::uint8_t reversalArmed = 0;    // 1 while a reversal may fire
  std::uint8_t stepRequested = 0;    // 1 from a Step press until the next tick

  // Puts both phasors at the angle 2*pi*d; afterwards both phases hold the same bits.
  void ResetPhases();
  // Threshold := sin(2*pi*d) * (Ur + Uf), from the unrounded double angle.
  void UpdateReversalThreshold();
};

// Rounds a double result to the float it is stored as (IEEE round to nearest; values beyond
// the float range become infinities, which IEEE 754 defines and the static_assert above holds).
// The rounded value is passed through an empty asm statement, which the optimiser must treat as
// an unknown new value: it can then never reuse the unrounded double in its place. (GCC 12's
// vectoriser does at -O2 without it, for sums of rounded products.) Whatever flags a build adds,
// a stored float is the rounded one.
constexpr float StoreFloat(double value) {
  float stored = static_cast<float>(value);
  if (!std::is_constant_evaluated()) {
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE_MATH__))
    __asm__("" : "+x"(stored));  // stays in its SSE register: costs no instruction
#elif defined(__GNUC__)
    __asm__("" : "+m"(stored));
#endif
  }
  return stored;
}
