// A frame allocates nothing: every operator new in this test program is counted while a
// frame runs.
#include <gtest/gtest.h>

#include "display/background.h"
#include "display/frame.h"
#include "display/line_view.h"
#include "fake_buttons.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"
#include "tests/support/allocation_counter.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultFrames = 20'000;  // the sanitizer build is far slower
constexpr long kExtremeFrames = 5'000;
#else
constexpr long kDefaultFrames = 1'000'000;
constexpr long kExtremeFrames = 100'000;
#endif

// Runs timer frames after a first paint and counts every allocation made after the first frame,
// on the raster device as the window's paints use it.
long AllocationsAfterTheFirstFrame(float incident, float reflected, long frames) {
  Bitmap bitmap(626, 556);
  RasterDevice device(bitmap);
  WaveModel model;
  model.incidentAmplitude = incident;
  model.reflectedAmplitude = reflected;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  TraceHistory history;
  FakeButtons buttons;
  device.SetClip({0, 0, 626, 556});
  PaintFrame(device, model, history, buttons);
  StartCountingAllocations();
  for (long frame = 1; frame < frames; ++frame) {
    AdvancePhases(model);
    device.SetClip({0, 0, 600, 400});
    device.EraseClip(kDrawingBackground);
    PaintFrame(device, model, history, buttons);
    if (frame % 4096 == 0) {
      buttons.Set(IDC_DIRECTION, (frame / 4096) % 2 == 1);  // let the rule arm and fire too
    }
  }
  const long allocations = StopCountingAllocations();
  EXPECT_EQ(0, device.livePens());
  return allocations;
}

TEST(FrameAllocation, DefaultFramesAllocateNothing) {
  EXPECT_EQ(0, AllocationsAfterTheFirstFrame(120.0f, 80.0f, kDefaultFrames));
}

TEST(FrameAllocation, ExtremeFramesAllocateNothing) {
  const float amplitudes[] = {0.0f, 1e9f, 1e12f, 3e38f};
  for (float amplitude : amplitudes) {
    EXPECT_EQ(0, AllocationsAfterTheFirstFrame(amplitude, amplitude / 2.0f, kExtremeFrames))
        << "amplitude " << amplitude;
  }
}

TEST(FrameAllocation, TheLineViewAllocatesNothing) {
  Bitmap bitmap(kLineViewWidth, kLineViewHeight);
  RasterDevice device(bitmap);
  WaveModel model;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  FakeButtons buttons;
  device.SetClip({0, 0, kLineViewWidth, kLineViewHeight});
  PaintLineView(device, model, ComputeFramePhasors(model, false), buttons);
  StartCountingAllocations();
  for (long frame = 1; frame < kExtremeFrames; ++frame) {
    AdvancePhases(model);
    const FramePhasors phasors = ComputeFramePhasors(model, frame > 1000);
    device.EraseClip(kDrawingBackground);
    PaintLineView(device, model, phasors, buttons);
  }
  EXPECT_EQ(0, StopCountingAllocations());
}

}  // namespace
