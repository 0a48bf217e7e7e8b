// The model as the dialog's initialisation leaves it: the threshold from the defaults first,
// then the phases.
#pragma once

#include "model/wave_model.h"

inline WaveModel Initialised() {
  WaveModel m;
  m.UpdateReversalThreshold();
  m.ResetPhases();
  return m;
}

// The same with these parameters in place of the defaults, as Apply leaves it (the threshold
// and the phases both follow from the parameters alone).
inline WaveModel Initialised(float uf, float ur, float d) {
  WaveModel m;
  m.incidentAmplitude = uf;
  m.reflectedAmplitude = ur;
  m.antinodeDistance = d;
  m.UpdateReversalThreshold();
  m.ResetPhases();
  return m;
}
