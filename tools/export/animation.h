// The animation without a window: the program's model, trace history and frame sequence,
// driven as the window drives them while the Pause box is clear.
#pragma once

#include <array>
#include <cstdint>

#include "display/background.h"
#include "display/frame.h"
#include "display/trace_history.h"
#include "display/wave_kind.h"
#include "model/frame_phasors.h"
#include "model/wave_model.h"
#include "platform/gdi/raster_device.h"

namespace feeder_export {

inline constexpr std::int32_t kPictureWidth = 600;  // the drawing area the timer repaints
inline constexpr std::int32_t kPictureHeight = 400;

// The check boxes as the export sets them: the direction box per frame, the wave boxes fixed.
class ExportButtons final : public ButtonStates {
 public:
  explicit ExportButtons(const std::array<bool, kWaveCount>& waveShown) : waveShown_(waveShown) {}
  unsigned IsDlgButtonChecked(int id) const override;
  void SetDirection(bool checked) { direction_ = checked; }

 private:
  std::array<bool, kWaveCount> waveShown_;
  bool direction_ = false;
};

struct AnimationSetup {
  float incidentAmplitude = WaveModel{}.incidentAmplitude;
  float reflectedAmplitude = WaveModel{}.reflectedAmplitude;
  float antinodeDistance = WaveModel{}.antinodeDistance;
  std::array<bool, kWaveCount> waveShown{true, true, true, true, true};
  COLORREF background = kDrawingBackground;
  bool drawing = true;  // false: only the model runs (the data needs no pictures)
};

class HeadlessAnimation {
 public:
  // The dialog's initialisation: the parameters, then the threshold, then the phases.
  explicit HeadlessAnimation(const AnimationSetup& setup);

  // Runs the next frame. Frame 1 is the first paint; every later frame is a tick followed by
  // the timer's paint. Each paint erases the drawing area to the background first (the first
  // paint of the window erases its whole client area). Returns the frame's phasors, the same
  // values the paint used.
  const FramePhasors& RunFrame(bool directionChecked);

  // The line view of the last frame, on the background, in a picture of its own size. Not
  // before the first frame.
  Bitmap LinePicture() const;

  std::uint64_t frame() const { return frame_; }  // frames run so far
  const WaveModel& model() const { return model_; }
  const TraceHistory& history() const { return history_; }
  const Bitmap& picture() const { return bitmap_; }

 private:
  COLORREF background_;
  bool drawing_;
  WaveModel model_;
  TraceHistory history_;
  ExportButtons buttons_;
  Bitmap bitmap_;
  RasterDevice device_;
  FramePhasors phasors_;
  std::uint64_t frame_ = 0;
};

}  // namespace feeder_export
