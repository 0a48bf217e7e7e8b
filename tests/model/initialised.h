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
