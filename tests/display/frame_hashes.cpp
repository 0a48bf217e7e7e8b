// Prints a hash of the picture after every frame of a fixed run, for nine amplitude sets with the
// boxes changing on a fixed schedule, so that two builds can be shown to draw the same pixels:
//   frame_hashes            one line per frame: set, frame, FNV-1a 64 of the whole back buffer
//   frame_hashes --digest   one line per set: the FNV-1a 64 of that set's frame hashes
// The run is the window's: a first paint of the whole client area, then per tick an advance, an
// erase of the drawing rectangle and a paint clipped to it.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "display/background.h"
#include "display/frame.h"
#include "display/wave_kind.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"
#include "res/resource.h"
#include "tests/display/fake_buttons.h"

namespace {

constexpr int kFrames = 3000;

struct Amplitudes {
  bool defaults;
  float incident;
};

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ bytes[i]) * 0x100000001B3u;
  }
  return hash;
}
constexpr std::uint64_t kFnvStart = 0xCBF29CE484222325u;

// The boxes at frame n: a wave box toggled every 97 frames in turn, the direction box every
// 389, all waves off for frames 1500 .. 1699.
void SetBoxes(FakeButtons& buttons, int n) {
  const int period = n / 97;
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    // In period p, box p mod 5 is off during even rounds of five periods.
    const bool off = static_cast<std::size_t>(period) % kWaveCount == k && (period / 5) % 2 == 0;
    buttons.Set(kWaveBoxIds[k], !off && !(n >= 1500 && n < 1700));
  }
  buttons.Set(IDC_DIRECTION, (n / 389) % 2 == 1);
}

}  // namespace

int main(int argc, char** argv) {
  const bool digest = argc > 1 && std::strcmp(argv[1], "--digest") == 0;
  const Amplitudes sets[] = {
      {true, 0.0f},  {false, 0.0f},  {false, std::numeric_limits<float>::infinity()},
      {false, 1e6f}, {false, 4e4f},  {false, 2e5f},
      {false, 1e9f}, {false, 1e12f}, {false, 3e38f}};
  int set = 0;
  for (const Amplitudes& a : sets) {
    Bitmap bitmap(626, 556, kDrawingBackground);
    RasterDevice device(bitmap);
    WaveModel model;
    if (!a.defaults) {
      model.incidentAmplitude = a.incident;
      model.reflectedAmplitude = static_cast<float>(2.0 * static_cast<double>(a.incident) / 3.0);
    }
    model.UpdateReversalThreshold();
    model.ResetPhases();
    TraceHistory history;
    FakeButtons buttons;
    std::uint64_t chain = kFnvStart;
    for (int n = 0; n < kFrames; ++n) {
      SetBoxes(buttons, n);
      if (n == 0) {
        device.SetClip({0, 0, 626, 556});
      } else {
        AdvancePhases(model);
        device.SetClip({0, 0, 600, 400});
        device.EraseClip(kDrawingBackground);
      }
      if (PaintFrame(device, model, history, buttons) != FrameResult::Drawn) {
        std::fprintf(stderr, "set %d frame %d: the paint failed\n", set, n);
        return 1;
      }
      const std::uint32_t* pixels = std::as_const(bitmap).data();
      const std::uint64_t hash = Fnv(kFnvStart, pixels, 626u * 556u * sizeof(std::uint32_t));
      chain = Fnv(chain, &hash, sizeof hash);
      if (!digest) {
        std::printf("%d %d %016" PRIx64 "\n", set, n, hash);
      }
    }
    if (digest) {
      std::printf("%d %016" PRIx64 "\n", set, chain);
    }
    ++set;
  }
  return 0;
}
