// The cost of one timer frame: erase the drawing rectangle, then the whole paint sequence,
// on the raster surface and, for comparison, through QPainter.
#include <QImage>
#include <limits>

#include <benchmark/benchmark.h>

#include "bench/gdi/qpainter_dc.h"
#include "display/background.h"
#include "display/frame.h"
#include "display/wave_kind.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"

namespace {

class AllBoxesTicked final : public ButtonStates {
 public:
  unsigned IsDlgButtonChecked(int id) const override { return id == IDC_DIRECTION ? 0u : 1u; }
};

template <typename Device>
void TimerFrames(benchmark::State& state, Device& device, float incident, float reflected) {
  WaveModel model;
  model.incidentAmplitude = incident;
  model.reflectedAmplitude = reflected;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  TraceHistory history;
  AllBoxesTicked buttons;
  device.SetClip({0, 0, 600, 400});
  // Fill the history first, so every segment of the sweep is drawn.
  for (int i = 0; i < 1100; ++i) {
    AdvancePhases(model);
    PaintFrame(device, model, history, buttons);
  }
  for (auto _ : state) {
    AdvancePhases(model);
    device.SetClip({0, 0, 600, 400});
    device.EraseClip(kDrawingBackground);
    PaintFrame(device, model, history, buttons);
  }
}

void Raster(benchmark::State& state, float incident, float reflected) {
  // Made with the dialog background, as the window's back buffer is.
  Bitmap bitmap(626, 556, kDrawingBackground);
  RasterDevice device(bitmap);
  const std::uint64_t keptBefore = device.layersKept();
  TimerFrames(state, device, incident, reflected);
  // The share of frames whose sweep and axes were put back rather than drawn.
  state.counters["kept"] = benchmark::Counter(static_cast<double>(device.layersKept() - keptBefore),
                                              benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(bitmap.data());
}

void BM_TimerFrame(benchmark::State& state) {
  Raster(state, 120.0f, 80.0f);
}
void BM_TimerFrameTipsFarOutside(benchmark::State& state) {
  Raster(state, 1e9f, 3e8f);
}
void BM_TimerFrameTipsWrapped(benchmark::State& state) {
  Raster(state, 1e12f, 3e11f);
}
void BM_TimerFrameTipsBeyondRange(benchmark::State& state) {
  Raster(state, 3e38f, 1e38f);
}
void BM_TimerFrameZeroIncident(benchmark::State& state) {
  Raster(state, 0.0f, 80.0f);
}
void BM_TimerFrameInfinite(benchmark::State& state) {
  Raster(state, std::numeric_limits<float>::infinity(), 80.0f);
}

// The same default frame drawn with QPainter on a QImage of the same format.
void BM_TimerFrameQPainter(benchmark::State& state) {
  QImage image(626, 556, QImage::Format_RGB32);
  QPainterDevice device(image);
  TimerFrames(state, device, 120.0f, 80.0f);
  benchmark::DoNotOptimize(image.constBits());
}

BENCHMARK(BM_TimerFrame);
BENCHMARK(BM_TimerFrameQPainter);
BENCHMARK(BM_TimerFrameTipsFarOutside);
BENCHMARK(BM_TimerFrameTipsWrapped);
BENCHMARK(BM_TimerFrameTipsBeyondRange);
BENCHMARK(BM_TimerFrameZeroIncident);
BENCHMARK(BM_TimerFrameInfinite);

}  // namespace

BENCHMARK_MAIN();
