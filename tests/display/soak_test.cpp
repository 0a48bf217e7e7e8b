// Thousands of frames under extreme parameters: every frame finishes, the sanitizers stay
// quiet, and the history holds exactly the points the storing rule gives.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "display/background.h"
#include "display/frame.h"
#include "fake_buttons.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster_device.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// One parameter set: uf, ur and d become the model's incident amplitude, reflected amplitude and
// antinode distance.
struct SoakCase {
  const char* name;
  float uf;
  float ur;
  float d;
  float startPhase;  // NaN: the start angle of d
};

TEST(Soak, ExtremeParametersKeepTheHistoryExact) {
  const float fromD = std::numeric_limits<float>::quiet_NaN();
  const SoakCase cases[] = {
      {"defaults", 120, 80, 0.14f, fromD},
      {"Uf = 0", 0, 80, 0.14f, fromD},
      {"Ur = 0", 120, 0, 0.14f, fromD},
      {"Uf = Ur", 100, 100, 0.14f, fromD},
      {"Uf < Ur", 50, 130, 0.14f, fromD},
      {"1e9", 1e9f, 4e8f, 0.14f, fromD},
      {"1e12", 1e12f, 3e11f, 0.14f, fromD},
      {"3e38", 3e38f, 3e38f, 0.14f, fromD},
      {"+inf", kInf, 80, 0.14f, fromD},
      {"-inf", 120, -kInf, 0.14f, fromD},
      {"d = 1e30", 120, 80, 1e30f, fromD},
      {"d = -0.25", 120, 80, -0.25f, fromD},
      {"frozen phasors", 120, 80, 0.14f, 300000.0f},
  };
  // Bitmap, device, model and both histories are built anew for each case, so no case starts from
  // another's state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap(626, 556);
    RasterDevice device(bitmap);
    WaveModel model;
    model.incidentAmplitude = c.uf;
    model.reflectedAmplitude = c.ur;
    model.antinodeDistance = c.d;
    model.UpdateReversalThreshold();
    model.ResetPhases();
    // NaN equals nothing, itself included, so the marker has to be tested with isnan. Floats near
    // 300000 lie 0.03125 apart, so a phase step under half of that is rounded away and the phase
    // stands still.
    if (!std::isnan(c.startPhase)) {
      model.incidentPhase = c.startPhase;
      model.reflectedPhase = -c.startPhase;
    }
    TraceHistory history;
    FakeButtons buttons;
    TraceHistory expected;
    device.SetClip({0, 0, 626, 556});
    // Frame 0 paints the start phases under the full clip; the 2999 later frames advance first and
    // repaint only the drawing.
    for (int frame = 0; frame < 3000; ++frame) {
      if (frame > 0) {
        AdvancePhases(model);
        device.SetClip({0, 0, 600, 400});
        device.EraseClip(kDrawingBackground);
      }
      // Off for frames 0 to 499, on for 500 to 999, and so on; the shadow below must be given the
      // same value.
      buttons.Set(IDC_DIRECTION, (frame / 500) % 2 == 1);
      WaveModel shadow = model;  // the same frame computed beside the paint
      // Has to run after the advance and before the paint, so that both start from the same model
      // state.
      RecordFrame(expected, ComputeFramePhasors(shadow, (frame / 500) % 2 == 1));
      ASSERT_EQ(FrameResult::Drawn, PaintFrame(device, model, history, buttons));
      ASSERT_EQ(shadow.rotationSign, model.rotationSign);
    }
    EXPECT_EQ(expected.head, history.head);
    EXPECT_EQ(3000u, history.frameCounter);
    for (std::size_t k = 0; k < kWaveCount; ++k) {
      for (std::size_t i = 0; i < TRACE_LENGTH; ++i) {
        ASSERT_EQ(expected.rings[k][i], history.rings[k][i]) << "wave " << k << " entry " << i;
      }
    }
    EXPECT_EQ(0, device.livePens());
  }
}

}  // namespace
