// Another background under the drawing: a tick's clip (inside the drawing) takes the colour and
// keeps the paint's layer; an expose that reaches the controls' part leaves that part the face.
#include "display/background.h"

#include <gtest/gtest.h>

#include "display/frame.h"
#include "display/trace_history.h"
#include "model/animation_clock.h"
#include "model/wave_model.h"
#include "tests/display/fake_buttons.h"

namespace {

constexpr RECT kDrawing{0, 0, 600, 400};
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kGrey = RGB(0xA9, 0xA9, 0xA9);

TEST(DrawingBackground, ATickKeepsItsLayerAndAnExposeKeepsTheFaceOutsideTheDrawing) {
  Bitmap bitmap(626, 556, kFace);
  RasterDevice device(bitmap);
  WaveModel model;
  TraceHistory history;
  const FakeButtons buttons;
  // Twice the same erase and paint: the second puts the kept layer back, and only the tiles
  // the diagram draws on change, not the whole erased area.
  for (int paint = 0; paint < 2; ++paint) {
    bitmap.TakeUnsent(kDrawing, false, [](const RECT&) {});
    device.SetClip(kDrawing);
    device.EraseClip(kFace);
    EraseDrawingBackground(device, kDrawing, kGrey);
    ASSERT_EQ(PaintFrame(device, model, history, buttons), FrameResult::Drawn);
  }
  EXPECT_EQ(device.layersKept(), 1u);
  int unsent = 0;
  for (int y = 0; y < kDrawing.bottom; y += Bitmap::kTileHeight) {
    for (int x = 0; x < kDrawing.right; x += Bitmap::kTileWidth) {
      unsent += bitmap.IsUnsent(x, y) ? 1 : 0;
    }
  }
  EXPECT_LT(unsent, (600 / Bitmap::kTileWidth) * (400 / Bitmap::kTileHeight) / 4);
  EXPECT_EQ(bitmap.Colour(599, 1), kGrey);

  device.SetClip(RECT{0, 0, 626, 556});
  device.EraseClip(kFace);
  EraseDrawingBackground(device, kDrawing, kGrey);
  ASSERT_EQ(PaintFrame(device, model, history, buttons), FrameResult::Drawn);
  EXPECT_EQ(bitmap.Colour(599, 1), kGrey);
  EXPECT_EQ(bitmap.Colour(600, 1), kFace);
  EXPECT_EQ(bitmap.Colour(2, 420), kFace);
}

}  // namespace
