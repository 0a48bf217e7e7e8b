// The page's side of the animation: the frame sequence of the program's window, run on the
// same model, history and frame code, into a 600 x 400 image the page shows on a canvas.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

#include "display/frame.h"
#include "model/animation_clock.h"
#include "platform/gdi/raster.h"
#include "res/resource.h"
#include "text/number_text.h"
#include "tools/export/options.h"

namespace {

constexpr std::int32_t kWidth = 600;
constexpr std::int32_t kHeight = 400;

class PageButtons final : public ButtonStates {
 public:
  unsigned IsDlgButtonChecked(int id) const override {
    if (id == IDC_DIRECTION) {
      return direction ? 1u : 0u;
    }
    return id == IDC_PAUSE ? 0u : 1u;  // every wave box ticked
  }
  bool direction = false;
};

struct Page {
  WaveModel model;
  TraceHistory history;
  PageButtons buttons;
  Bitmap bitmap{kWidth, kHeight, DIALOG_BACKGROUND};
  RasterDevice device{bitmap};
  feeder_export::FrameRanges direction;
  std::uint64_t frame = 0;
  std::uint32_t rgba[kWidth * kHeight] = {};
};

Page& ThePage() {
  static Page page;
  return page;
}

}  // namespace

extern "C" {

// Sets up the animation from the address's texts; null texts keep the defaults. Returns an
// empty string, or what is wrong with the direction schedule.
EMSCRIPTEN_KEEPALIVE const char* FeederStart(const char* uf, const char* ur, const char* d,
                                             const char* direction) {
  static std::string error;
  Page& page = ThePage();
  error.clear();
  if (direction != nullptr && !page.direction.Parse(direction, error)) {
    return error.c_str();
  }
  const char* texts[] = {uf, ur, d};
  float WaveModel::*fields[] = {&WaveModel::incidentAmplitude, &WaveModel::reflectedAmplitude,
                                &WaveModel::antinodeDistance};
  for (int i = 0; i < 3; ++i) {
    if (texts[i] != nullptr) {
      ScanFloat(texts[i], page.model.*fields[i]);
    }
  }
  page.model.UpdateReversalThreshold();
  page.model.ResetPhases();
  page.device.EnableReplay();
  page.device.SetClip({0, 0, kWidth, kHeight});
  return error.c_str();
}

// Runs the next frame and returns the picture as RGBA bytes, row by row.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* FeederFrame() {
  Page& page = ThePage();
  if (page.frame > 0) {
    AdvancePhases(page.model);
  }
  ++page.frame;
  page.buttons.direction = page.direction.Contains(page.frame);
  page.device.EraseClip(DIALOG_BACKGROUND);
  PaintFrame(page.device, page.model, page.history, page.buttons);
  page.device.FinishPaint();
  page.device.Settle();
  const std::uint32_t* source = std::as_const(page.bitmap).data();
  for (std::int32_t i = 0; i < kWidth * kHeight; ++i) {
    const std::uint32_t p = source[i];
    page.rgba[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
  return page.rgba;
}

}  // extern "C"

int main() {
  return 0;
}
