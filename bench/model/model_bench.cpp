// The model's share of one animation frame: the tick's phase advance and the frame's phasors.
#include <benchmark/benchmark.h>

#include "model/animation_clock.h"
#include "model/frame_phasors.h"

namespace {

void BM_ModelFrame(benchmark::State& state) {
  WaveModel model;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  bool direction = false;
  for (auto _ : state) {
    AdvancePhases(model);
    FramePhasors frame = ComputeFramePhasors(model, direction);
    benchmark::DoNotOptimize(frame);
  }
  state.SetLabel("ComputeFramePhasors + AdvancePhases");
}
BENCHMARK(BM_ModelFrame);

}  // namespace

BENCHMARK_MAIN();
