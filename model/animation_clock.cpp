/*
 * Advances both phases in double, narrowing only on storing; a rotationSign of -1 lowers
 * reflectedPhase by 0.012.
 */
#include "model/animation_clock.h"

void AdvancePhases(WaveModel& model) {
  model.incidentPhase = StoreFloat(static_cast<double>(model.incidentPhase) + PHASE_STEP);
  model.reflectedPhase = StoreFloat(static_cast<double>(model.rotationSign) * PHASE_STEP +
                                    static_cast<double>(model.reflectedPhase));
}
