// A frame allocates nothing: every operator new in this test program is counted while a
// frame runs.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "display/frame.h"
#include "fake_buttons.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) {
    ++allocations;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
// The replacement pair allocates with malloc and frees with free; GCC cannot see that the two
// belong together once the operators are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultFrames = 20'000;  // the sanitizer build is far slower
constexpr long kExtremeFrames = 5'000;
#else
constexpr long kDefaultFrames = 1'000'000;
constexpr long kExtremeFrames = 100'000;
#endif

// Runs timer frames after a first paint and counts every allocation made after the first frame.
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
  allocations = 0;
  counting = true;
  for (long frame = 1; frame < frames; ++frame) {
    AdvancePhases(model);
    device.SetClip({0, 0, 600, 400});
    device.EraseClip(DIALOG_BACKGROUND);
    PaintFrame(device, model, history, buttons);
    if (frame % 4096 == 0) {
      buttons.Set(IDC_DIRECTION, (frame / 4096) % 2 == 1);  // let the rule arm and fire too
    }
  }
  counting = false;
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

}  // namespace
