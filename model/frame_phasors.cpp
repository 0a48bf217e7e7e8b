#include "model/frame_phasors.h"

#include <cmath>

FramePhasors ComputeFramePhasors(WaveModel& model, bool directionChecked) {
  // Arming never clears the flag; forcing never touches it.
  if (directionChecked && static_cast<double>(model.rotationSign) == -1.0) {
    model.reversalArmed = 1;
  }
  if (!directionChecked) {
    model.rotationSign = -1.0f;
  }

  const double uf = model.incidentAmplitude;
  const double ur = model.reflectedAmplitude;
  const double thetaF = model.incidentPhase;
  const double thetaR = model.reflectedPhase;

  FramePhasors frame;
  frame.incident = {StoreFloat(uf * std::cos(thetaF)), StoreFloat(uf * std::sin(thetaF))};
  frame.reflected = {StoreFloat(ur * std::cos(thetaR)), StoreFloat(ur * std::sin(thetaR))};

  const double re =
      static_cast<double>(frame.reflected.re) + static_cast<double>(frame.incident.re);
  const double im =
      static_cast<double>(frame.reflected.im) + static_cast<double>(frame.incident.im);
  frame.total = {StoreFloat(re), StoreFloat(im)};
  frame.magnitude = std::sqrt(re * re + im * im);

  // Reversal on an upward crossing of the threshold; NaN makes either comparison false.
  if (model.reversalArmed == 1 && frame.magnitude > static_cast<double>(model.reversalThreshold) &&
      model.reversalThreshold > model.previousMagnitude) {
    model.rotationSign = StoreFloat(static_cast<double>(model.rotationSign) * -1.0);
    model.reversalArmed = 0;
  }
  model.previousMagnitude = StoreFloat(frame.magnitude);

  // Split of U along the incident direction. With Uf = 0 the reciprocal is infinite and the
  // unit vector, and with it both parts, become NaN; the pixel conversion copes with that.
  const double reciprocal = 1.0 / uf;
  const double unitRe = static_cast<double>(frame.incident.re) * reciprocal;
  const double unitIm = static_cast<double>(frame.incident.im) * reciprocal;
  const double difference = uf - ur;
  frame.traveling = {StoreFloat(difference * unitRe), StoreFloat(difference * unitIm)};
  frame.standing = {StoreFloat(ur * unitRe + static_cast<double>(frame.reflected.re)),
                    StoreFloat(ur * unitIm + static_cast<double>(frame.reflected.im))};
  return frame;
}
