/*
 * Derives the line view's figures from the model and phasors left by a frame, without writing to
 * either. Absolute amplitudes give the swing of |U|, against which the threshold is classified;
 * the signed amplitudes decide where the nodes lie. The phases give the walk, which is reduced to
 * wavelengths and then measured against the nearest node.
 */
#include "model/line_numbers.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// x modulo m in [0, m), for m > 0; NaN for x not finite.
double Modulo(double x, double m) {
  // floor rather than truncation keeps negative x in range: x = -0.1 with m = 0.5 gives -0.1 + 0.5
  // = 0.4.
  const double r = x - m * std::floor(x / m);
  return r >= m ? 0.0 : r;  // a tiny negative x rounds up to m
}

ThresholdReach Reach(double threshold, double minimum, double maximum) {
  // Every comparison with NaN is false, so without this test a NaN would fall through to
  // WithinSwing.
  if (std::isnan(threshold) || std::isnan(minimum) || std::isnan(maximum)) {
    return ThresholdReach::NotANumber;
  }
  if (threshold <= 0.0) {
    return ThresholdReach::NotPositive;
  }
  if (threshold >= maximum) {
    return ThresholdReach::AboveSwing;
  }
  if (threshold <= minimum) {
    return ThresholdReach::BelowSwing;
  }
  return ThresholdReach::WithinSwing;
}

}  // namespace

double NodeOffsetWavelengths(double incidentAmplitude, double reflectedAmplitude) {
  const double product = incidentAmplitude * reflectedAmplitude;
  if (!std::isfinite(product) || product == 0.0) {
    return std::nan("");
  }
  return product > 0.0 ? 0.25 : 0.0;
}

LineNumbers ComputeLineNumbers(const WaveModel& model, const FramePhasors& frame) {
  const double uf = std::fabs(static_cast<double>(model.incidentAmplitude));
  const double ur = std::fabs(static_cast<double>(model.reflectedAmplitude));
  const double thetaF = model.incidentPhase;
  const double thetaR = model.reflectedPhase;

  LineNumbers n;
  n.reflection = ur / uf;
  n.maximum = uf + ur;
  n.minimum = std::fabs(uf - ur);
  n.standingWaveRatio = n.maximum / n.minimum;  // +inf at uf = ur > 0, NaN at 0 / 0
  n.loadGivesEnergy = ur > uf;
  n.magnitude = frame.magnitude;
  n.instant = (thetaF + thetaR) / 2.0;
  n.walk = (thetaF - thetaR) / 2.0;
  n.walkWavelengths = Modulo(n.walk / kTwoPi, 0.5);
  n.walkOnAxis = Modulo(n.walk / kTwoPi, 1.0);
  const double node = NodeOffsetWavelengths(static_cast<double>(model.incidentAmplitude),
                                            static_cast<double>(model.reflectedAmplitude));
  // Exact comparison works because the function returns these very literals; NaN matches neither
  // and reaches the last branch.
  if (node == 0.25) {
    n.nodeDistance = std::fabs(n.walkWavelengths - 0.25);
  } else if (node == 0.0) {
    // Nodes at 0 repeat at 0.5, so the nearer side counts: 0.4 gives min(0.4, 0.1) = 0.1.
    n.nodeDistance = std::fmin(n.walkWavelengths, 0.5 - n.walkWavelengths);
  } else {
    n.nodeDistance = node;  // NaN: no node
  }
  const double d = model.antinodeDistance;
  n.startAngle = (d + d) * MODEL_PI;  // as ResetPhases turns d into the phases
  n.threshold = model.reversalThreshold;
  n.reach = Reach(n.threshold, n.minimum, n.maximum);
  n.state = model.rotationSign > 0.0f ? PictureState::TimeAtPoint : PictureState::WalkAlongLine;
  return n;
}
