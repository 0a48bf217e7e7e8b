#include "tools/export/animation.h"

#include <cstdint>
#include <stdexcept>

#include "display/line_view.h"
#include "model/animation_clock.h"
#include "model/float_bits.h"
#include "res/resource.h"

namespace feeder_export {

unsigned ExportButtons::IsDlgButtonChecked(int id) const {
  if (id == IDC_DIRECTION) {
    return direction_ ? 1u : 0u;
  }
  for (std::size_t i = 0; i < kWaveCount; ++i) {
    if (kWaveBoxIds[i] == id) {
      return waveShown_[i] ? 1u : 0u;
    }
  }
  return 0u;  // Pause and any other box: clear
}

HeadlessAnimation::HeadlessAnimation(const AnimationSetup& setup)
    : background_(setup.background),
      drawing_(setup.drawing),
      buttons_(setup.waveShown),
      bitmap_(setup.drawing ? kPictureWidth : 0, setup.drawing ? kPictureHeight : 0,
              setup.background),
      device_(bitmap_) {
  model_.incidentAmplitude = setup.incidentAmplitude;
  model_.reflectedAmplitude = setup.reflectedAmplitude;
  model_.antinodeDistance = setup.antinodeDistance;
  model_.UpdateReversalThreshold();
  model_.ResetPhases();
  device_.SetClip({0, 0, kPictureWidth, kPictureHeight});
}

namespace {

bool SameRuleState(const WaveModel& a, const WaveModel& b) {
  return FloatBits(a.rotationSign) == FloatBits(b.rotationSign) &&
         FloatBits(a.previousMagnitude) == FloatBits(b.previousMagnitude) &&
         a.reversalArmed == b.reversalArmed;
}

}  // namespace

const FramePhasors& HeadlessAnimation::RunFrame(bool directionChecked) {
  if (frame_ > 0) {
    AdvancePhases(model_);  // the tick before every timer paint; the Pause box stays clear
  }
  ++frame_;
  buttons_.SetDirection(directionChecked);
  if (!drawing_) {
    phasors_ = ComputeFramePhasors(model_, directionChecked);
    return phasors_;
  }

  // The paint computes the phasors inside and keeps them to itself; the same computation on a
  // copy of the model gives the values it used (the computation reads nothing else).
  WaveModel probe = model_;
  phasors_ = ComputeFramePhasors(probe, directionChecked);
  device_.EraseClip(background_);
  if (PaintFrame(device_, model_, history_, buttons_) != FrameResult::Drawn) {
    throw std::runtime_error("the raster surface refused a paint");
  }
  if (!SameRuleState(probe, model_)) {
    throw std::logic_error("the frame's phasors differ from the paint's");
  }
  return phasors_;
}

Bitmap HeadlessAnimation::LinePicture() const {
  Bitmap picture(kLineViewWidth, kLineViewHeight, background_);
  RasterDevice device(picture);
  device.SetClip({0, 0, kLineViewWidth, kLineViewHeight});
  if (PaintLineView(device, model_, phasors_, buttons_) != FrameResult::Drawn) {
    throw std::runtime_error("the raster surface refused a paint");
  }
  return picture;
}

}  // namespace feeder_export
