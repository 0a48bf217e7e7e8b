/*
 * Derives the starting phases and the reversal threshold from the same double-precision angle, so
 * each result is rounded to float once, when stored.
 */
#include "model/wave_model.h"

#include <cmath>

namespace {

double StartAngle(float antinodeDistance) {
  const double d = antinodeDistance;
  return (d + d) * MODEL_PI;  // the doubling is exact
}

}  // namespace

void WaveModel::ResetPhases() {
  const float angle = StoreFloat(StartAngle(antinodeDistance));
  reflectedPhase = angle;
  incidentPhase = angle;
}

void WaveModel::UpdateReversalThreshold() {
  const double s = std::sin(StartAngle(antinodeDistance));
  // Widening both amplitudes before the addition keeps the sum from being rounded to float.
  const double sum =
      static_cast<double>(reflectedAmplitude) + static_cast<double>(incidentAmplitude);
  reversalThreshold = StoreFloat(s * sum);
}
