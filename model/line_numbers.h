// The numbers that go with the line view: reflection, standing wave ratio, where the observed
// point is on the line and whether the direction box can still stop the walk. All of them follow
// from the model after a frame and that frame's phasors; any input gives a value (NaN where a
// number has no meaning), never a trap.
#pragma once

#include "model/frame_phasors.h"
#include "model/wave_model.h"

// Where the reversal threshold T lies against the swing of |U|, between |Uf - Ur| and Uf + Ur.
enum class ThresholdReach {
  WithinSwing,  // |Uf - Ur| < T < Uf + Ur: the next upward crossing stops the walk
  BelowSwing,   // 0 < T <= |Uf - Ur|: only while the previous magnitude is still 0 (a box
                // ticked before the first frame), or through rounding
  AboveSwing,   // T >= Uf + Ur: only through rounding
  NotPositive,  // T <= 0: never, the previous magnitude is never below 0
  NotANumber,   // T, or the swing, is NaN: never
};

// The two states of the picture.
enum class PictureState {
  WalkAlongLine,  // rotationSign -1: one instant, the point walks along the line
  TimeAtPoint,    // rotationSign +1: one point, time passes
};

struct LineNumbers {
  double reflection = 0.0;         // |Gamma| = |Ur| / |Uf|; above 1 the load gives energy back
  double standingWaveRatio = 0.0;  // (|Uf| + |Ur|) / ||Uf| - |Ur||, +inf at |Uf| = |Ur|
  bool loadGivesEnergy = false;    // |Ur| > |Uf|: then Ub points against Uf
  double magnitude = 0.0;          // |U| in this frame
  double maximum = 0.0;            // |Uf| + |Ur|, the antinodes' |U|
  double minimum = 0.0;            // ||Uf| - |Ur||, the nodes' |U|
  double instant = 0.0;            // phi = (thetaF + thetaR) / 2, radians
  double walk = 0.0;               // s = (thetaF - thetaR) / 2, radians towards the generator
  double walkWavelengths = 0.0;    // s in wavelengths modulo one half, in [0, 0.5)
  double walkOnAxis = 0.0;         // s in wavelengths modulo one, in [0, 1): the line view's x
  double nodeDistance = 0.0;       // wavelengths from the point to the nearest node; NaN: none
  double startAngle = 0.0;         // 2 pi d, the instant at which every walk runs, radians
  double threshold = 0.0;          // the reversal threshold T
  ThresholdReach reach = ThresholdReach::NotANumber;
  PictureState state = PictureState::WalkAlongLine;
};

// The numbers of the frame whose phasors are `frame`; `model` is the state after that frame
// (its phases are the ones the frame used).
LineNumbers ComputeLineNumbers(const WaveModel& model, const FramePhasors& frame);

// Where the envelope has its nodes, in wavelengths modulo one half from the starting point: 0.25
// when Uf and Ur have the same sign, 0 when opposite, NaN when either is 0 or not finite (the
// envelope is flat or undefined).
double NodeOffsetWavelengths(double incidentAmplitude, double reflectedAmplitude);

// Whether the threshold can stop the walk at all (ThresholdReach::WithinSwing).
constexpr bool CanStopWalk(ThresholdReach reach) {
  return reach == ThresholdReach::WithinSwing;
}
