// The cost of one timer frame (erase the drawing rectangle, then the whole paint sequence on
// the raster surface, as the window's device runs it), timed with a plain clock so
// that the same program runs natively and as WebAssembly under Node.js, side by side. Google
// Benchmark has no WebAssembly build here; bench/display's BM_TimerFrame is the same loop.
//   frame_cost [FRAMES]    prints the best of five runs, in microseconds per frame
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "display/background.h"
#include "display/frame.h"
#include "model/animation_clock.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/raster_device.h"
#include "res/resource.h"

namespace {

class AllBoxesTicked final : public ButtonStates {
 public:
  unsigned IsDlgButtonChecked(int id) const override { return id == IDC_DIRECTION ? 0u : 1u; }
};

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 20000L;
  Bitmap bitmap(626, 556, kDrawingBackground);
  RasterDevice device(bitmap);
  WaveModel model;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  TraceHistory history;
  const AllBoxesTicked buttons;
  device.SetClip({0, 0, 600, 400});
  // Fill the history first, so every segment of the sweep is drawn.
  for (int i = 0; i < 1100; ++i) {
    AdvancePhases(model);
    PaintFrame(device, model, history, buttons);
  }
  double best = 0.0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
      AdvancePhases(model);
      device.SetClip({0, 0, 600, 400});
      device.EraseClip(kDrawingBackground);
      PaintFrame(device, model, history, buttons);
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    const double perFrame = spent.count() / static_cast<double>(frames);
    best = run == 0 ? perFrame : std::min(best, perFrame);
  }
  std::printf("frame: %.2f us (best of 5 runs of %ld frames)\n", best, frames);
  return 0;
}
