// One frame's phasors and the rotation-direction rule that runs before they are computed.
#pragma once

#include "model/wave_model.h"

struct Phasor {
  float re = 0.0f;  // horizontal component, positive to the right
  float im = 0.0f;  // vertical component, positive upwards
  friend bool operator==(const Phasor&, const Phasor&) = default;
};

struct FramePhasors {
  Phasor incident;         // Uf
  Phasor reflected;        // Ur
  Phasor total;            // U = Uf + Ur
  Phasor standing;         // Us, the standing part of U
  Phasor traveling;        // Ub, the traveling part of U, along Uf with length |Uf - Ur|
  double magnitude = 0.0;  // |U|, taken before total is rounded
};

// Applies the rotation rule driven by the direction check box, computes the frame's five
// phasors and updates rotationSign, reversalArmed and previousMagnitude. Nothing else of the
// model is written; the phases are only read.
FramePhasors ComputeFramePhasors(WaveModel& model, bool directionChecked);
