/*
 * Runs whole frames through PaintFrame and checks its order of work: open the context, create
 * seven pens, step the model and the history, draw, delete the pens in reverse and close. The
 * failure tests check how far a frame gets when the context or a pen is refused, and that the
 * model and history then keep their values. The recorded operations show the device side;
 * frameCounter, previousMagnitude and the count of button reads show whether the steps ran.
 */
#include "display/frame.h"

#include <gtest/gtest.h>

#include "display/drawing.h"
#include "fake_buttons.h"
#include "records.h"

namespace {

// This list has to follow the order in which PaintFrame creates its pens; both the creation and
// the release checks index into it.
std::vector<PenAttributes> CreationOrder() {
  return {WavePen(WaveKind::U),
          WavePen(WaveKind::Uf),
          WavePen(WaveKind::Ur),
          WavePen(WaveKind::Us),
          WavePen(WaveKind::Ub),
          kConstructionPen,
          kAxisPen};
}

// previousMagnitude is still 0 after this, which lets the tests use a nonzero value as the sign
// that the model step ran.
WaveModel Initialised() {
  WaveModel m;
  m.UpdateReversalThreshold();
  m.ResetPhases();
  return m;
}

TEST(PaintFrame, OpensCreatesDrawsReleasesInReverseAndCloses) {
  RecordingDevice device;
  WaveModel model = Initialised();
  TraceHistory history;
  FakeButtons buttons;
  ASSERT_EQ(FrameResult::Drawn, PaintFrame(device, model, history, buttons));

  const auto& r = device.records();
  // Sixteen records are the bare frame: opening, seven creations, seven deletions and closing.
  // More than that means something was drawn, and it keeps the indices below in range.
  ASSERT_GT(r.size(), 16u);
  EXPECT_EQ(GdiOp::BeginPaint, r.front().op);
  EXPECT_EQ(GdiOp::EndPaint, r.back().op);
  const auto order = CreationOrder();
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Create(order[i]), r[1 + i]) << "creation " << i;
    // EndPaint is the last record, so the deletions fill size - 8 to size - 2, beginning with the
    // pen created last, order[6].
    EXPECT_EQ(Delete(order[6 - i]), r[r.size() - 8 + i]) << "release " << i;
  }
  // The last pen selected before the release is the construction pen.
  const auto selects = Only(r, {GdiOp::SelectObject});
  EXPECT_EQ(kConstructionPen, selects.back().pen);
  EXPECT_EQ(0, device.livePens());
  // The model step and the history step ran once.
  EXPECT_EQ(1u, history.frameCounter);
  EXPECT_EQ(1, history.head);
  EXPECT_NE(0.0f, model.previousMagnitude);
}

TEST(PaintFrame, ReadsTheDirectionBoxForTheRotationRule) {
  RecordingDevice device;
  WaveModel model = Initialised();
  model.previousMagnitude = 300.0f;  // no crossing in this frame
  TraceHistory history;
  FakeButtons buttons;
  buttons.Set(IDC_DIRECTION, true);
  PaintFrame(device, model, history, buttons);
  EXPECT_EQ(1, model.reversalArmed);
  // Set to +1 by hand so that the -1 checked below must come from the second paint.
  model.rotationSign = 1.0f;
  buttons.Set(IDC_DIRECTION, false);
  PaintFrame(device, model, history, buttons);
  EXPECT_EQ(-1.0f, model.rotationSign);
}

// For k = 3 the log is BeginPaint, Create U, Create Uf, Delete Uf, Delete U, EndPaint; the refused
// creation leaves no record. For k = 1 both loops are empty and just the opening and closing
// remain.
TEST(PaintFrame, PenFailureReleasesThePensMadeSoFarAndLeavesTheStateAlone) {
  for (int k = 1; k <= 7; ++k) {
    RecordingDevice device;
    WaveModel model = Initialised();
    TraceHistory history;
    FakeButtons buttons;
    device.FailPenCreation(k);
    EXPECT_EQ(FrameResult::PenCreationFailed, PaintFrame(device, model, history, buttons));

    std::vector<GdiRecord> expected{Op(GdiOp::BeginPaint)};
    const auto order = CreationOrder();
    for (int i = 0; i < k - 1; ++i) {
      expected.push_back(Create(order[static_cast<std::size_t>(i)]));
    }
    for (int i = k - 2; i >= 0; --i) {
      expected.push_back(Delete(order[static_cast<std::size_t>(i)]));
    }
    expected.push_back(Op(GdiOp::EndPaint));
    SCOPED_TRACE("pen " + std::to_string(k) + " fails");
    ExpectRecords(expected, device.records());
    EXPECT_EQ(0, device.livePens());
    EXPECT_EQ(0u, history.frameCounter);
    EXPECT_EQ(0.0f, model.previousMagnitude);
    EXPECT_EQ(0, buttons.reads()) << "the model step never ran";

    // The next paint runs normally.
    device.ClearRecords();
    EXPECT_EQ(FrameResult::Drawn, PaintFrame(device, model, history, buttons));
    EXPECT_EQ(1u, history.frameCounter);
  }
}

TEST(PaintFrame, NoPaintContextRunsNothing) {
  RecordingDevice device;
  WaveModel model = Initialised();
  TraceHistory history;
  FakeButtons buttons;
  device.FailNextPaintContext();
  EXPECT_EQ(FrameResult::NoPaintContext, PaintFrame(device, model, history, buttons));
  // A context that was never opened must not be closed either, so EndPaint is checked along with
  // the pens.
  EXPECT_TRUE(Only(device.records(), {GdiOp::CreatePen, GdiOp::EndPaint}).empty());
  EXPECT_EQ(0u, history.frameCounter);
  EXPECT_EQ(0.0f, model.previousMagnitude);
}

TEST(PaintFrame, RepeatedPaintsWhilePausedStoreTheSamePointsAgain) {
  RecordingDevice device;
  WaveModel model = Initialised();
  TraceHistory history;
  FakeButtons buttons;
  for (int paint = 0; paint < 9; ++paint) {
    PaintFrame(device, model, history, buttons);  // no tick in between
  }
  // Paints 1 and 9 store at indices 1 and 2. Without a tick the phases stand still, so both
  // entries are equal.
  EXPECT_EQ(2, history.head);
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    EXPECT_EQ(history.rings[k][1], history.rings[k][2]);
  }
}

}  // namespace
