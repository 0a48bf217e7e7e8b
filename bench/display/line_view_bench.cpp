// The cost of one paint of the line view on the raster surface: erase, then the whole view.
#include <limits>

#include <benchmark/benchmark.h>

#include "display/background.h"
#include "display/frame.h"
#include "display/line_view.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"

namespace {

class AllWavesShown final : public ButtonStates {
 public:
  unsigned IsDlgButtonChecked(int id) const override { return id == IDC_DIRECTION ? 0u : 1u; }
};

// The timed loop covers the phase step, the phasor computation, the erase and the paint, so every
// pass draws the view for newly advanced phases.
void LineViewFrames(benchmark::State& state, float incident, float reflected) {
  Bitmap bitmap(kLineViewWidth, kLineViewHeight, kDrawingBackground);
  RasterDevice device(bitmap);
  WaveModel model{.incidentAmplitude = incident, .reflectedAmplitude = reflected};
  // The amplitudes must be in the model before this call, which takes no arguments and has only
  // the model to work from.
  model.UpdateReversalThreshold();
  model.ResetPhases();
  AllWavesShown boxes;
  // One clip serves every pass: it covers the whole bitmap, so EraseClip clears the full picture
  // each time.
  device.SetClip({0, 0, kLineViewWidth, kLineViewHeight});
  for (auto _ : state) {
    AdvancePhases(model);
    const FramePhasors frame = ComputeFramePhasors(model, false);
    device.EraseClip(kDrawingBackground);
    PaintLineView(device, model, frame, boxes);
  }
  benchmark::DoNotOptimize(bitmap.data());
}

void BM_LineView(benchmark::State& state) {
  LineViewFrames(state, 120.0f, 80.0f);
}
void BM_LineViewFarOutside(benchmark::State& state) {
  LineViewFrames(state, 1e9f, 3e8f);
}
// Only the incident amplitude is infinite; the reflected one stays at the ordinary 80.
void BM_LineViewInfinite(benchmark::State& state) {
  LineViewFrames(state, std::numeric_limits<float>::infinity(), 80.0f);
}

BENCHMARK(BM_LineView);
BENCHMARK(BM_LineViewFarOutside);
BENCHMARK(BM_LineViewInfinite);

}  // namespace
