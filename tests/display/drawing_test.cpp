/*
 * Checks the exact drawing operations that the axes, the phasor diagram and the time sweep issue,
 * by comparing what a recording device logged. The fixture opens a paint context and creates the
 * pens before each test, so the functions under test are called directly, without a whole frame
 * around them. Diagram tests feed phasors straight in; sweep tests fill a TraceHistory first,
 * either through RecordFrame or by hand. The order of the records matters as much as their
 * coordinates, because a line starts where the previous operation ended.
 */
#include "display/drawing.h"

#include <gtest/gtest.h>

#include "fake_buttons.h"
#include "records.h"

namespace {

// A recording paint context with the frame's pens already created.
class DrawingTest : public ::testing::Test {
 protected:
  // Clearing comes last so that the opening of the context and the pen creations drop out of the
  // log. The tests can then count from record 0 as the first drawing operation.
  void SetUp() override {
    dc_ = device_.BeginPaint();
    ASSERT_NE(nullptr, dc_);
    ASSERT_TRUE(CreatePens(device_, pens_));
    device_.ClearRecords();
  }
  void TearDown() override { ReleasePens(device_, pens_); }

  RecordingDevice device_;
  CDC* dc_ = nullptr;
  PenSet pens_;
  FakeButtons buttons_;
};

TEST_F(DrawingTest, AxesThenTheFifteenStepsOfTheDiagram) {
  // A tip is 200 + trunc(re), 200 - trunc(im). The total is the sum of incident and reflected and
  // also of standing and traveling, but each tip is truncated by itself: 111.1 gives y = 89, while
  // the truncated parts 50 + 60 would give 90.
  FramePhasors f;
  f.incident = {100.7f, 50.2f};   // tip (300, 150)
  f.reflected = {-30.4f, 60.9f};  // tip (170, 140)
  f.total = {70.3f, 111.1f};      // tip (270, 89)
  f.standing = {-20.6f, 70.2f};   // tip (180, 130)
  f.traveling = {90.9f, 40.9f};   // tip (290, 160)
  DrawAxes(*dc_, pens_);
  DrawPhasorDiagram(*dc_, pens_, f);

  const auto ub = WavePen(WaveKind::Ub), uf = WavePen(WaveKind::Uf), u = WavePen(WaveKind::U),
             ur = WavePen(WaveKind::Ur), us = WavePen(WaveKind::Us), c = kConstructionPen,
             a = kAxisPen;
  // A row without a Move continues from the end of the row before it: step 3 stops at (290, 160)
  // and step 4 goes on from there to (300, 150). A Move stands where the pen position has to jump.
  // The projections end at x = 350, the column where the sweep puts its newest point.
  ExpectRecords(
      {
          Select(a),         Move(0, 200, a),    Line(600, 200, a),   // 1
          Move(350, 0, a),   Line(350, 400, a),                       // 2
          Select(ub),        Move(200, 200, ub), Line(290, 160, ub),  // 3 Ub
          Select(uf),        Line(300, 150, uf),                      // 4 rest of Uf
          Select(c),         Line(270, 89, c),                        // 5 Ur at tip of Uf
          Select(u),         Line(200, 200, u),                       // 6 U
          Select(ur),        Line(170, 140, ur),                      // 7 Ur
          Select(c),         Line(270, 89, c),                        // 8 Uf at tip of Ur
          Select(us),        Move(180, 130, us), Line(200, 200, us),  // 9 Us
          Select(c),         Move(270, 89, c),   Line(290, 160, c),   // 10 Us at tip of Ub
          Move(300, 150, c), Line(350, 150, c),                       // 11 projection Uf
          Move(170, 140, c), Line(350, 140, c),                       // 12 Ur
          Move(180, 130, c), Line(350, 130, c),                       // 13 Us
          Move(290, 160, c), Line(350, 160, c),                       // 14 Ub
          Move(270, 89, c),  Line(350, 89, c),                        // 15 U
      },
      device_.records());
}

TEST_F(DrawingTest, FirstFrameSweepPaintsTheFirstTipsAndTheOriginButNoSegment) {
  TraceHistory h;
  FramePhasors f;
  f.total = {10, 10};
  f.incident = {20, 20};
  f.reflected = {30, 30};
  f.standing = {40, 40};
  f.traveling = {50, 50};
  RecordFrame(h, f);
  // The single store went to index 1, which is now the head. Its older neighbour, index 0, is
  // still empty, so the first position has no segment; the later positions meet empty entries
  // only.
  DrawTimeSweep(*dc_, buttons_, pens_, h);

  const auto pixels = Only(device_.records(), {GdiOp::SetPixel});
  // Each of the 127 positions sets one pixel per wave, whether or not its entry was ever filled.
  ASSERT_EQ(127u * 5u, pixels.size());
  const TracePoint first[] = {{210, 190}, {220, 180}, {230, 170}, {240, 160}, {250, 150}};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(first[k].x, pixels[k].x);
    EXPECT_EQ(first[k].y, pixels[k].y);
  }
  // An unfilled entry is (0, 0) and is painted like a real point, hence the black pixels in the
  // top left corner.
  for (std::size_t i = 5; i < pixels.size(); ++i) {
    EXPECT_EQ(0, pixels[i].x);
    EXPECT_EQ(0, pixels[i].y);
    EXPECT_EQ(RGB(0, 0, 0), pixels[i].colour);
  }
  EXPECT_TRUE(Only(device_.records(), {GdiOp::MoveTo, GdiOp::LineTo}).empty());
  // Every ticked wave still selects its pen at each position.
  EXPECT_EQ(127u * 5u, Only(device_.records(), {GdiOp::SelectObject}).size());
}

TEST_F(DrawingTest, NinthPaintDrawsTheFirstSegments) {
  TraceHistory h;
  FramePhasors f;
  for (int paint = 1; paint <= 9; ++paint) {
    // Paints 1 and 9 are the ones stored. They land at indices 1 and 2 with y = 200 - 10 = 190 and
    // y = 200 - 20 = 180.
    const float v = paint == 1 ? 10.0f : 20.0f;
    f.total = f.incident = f.reflected = f.standing = f.traveling = {v, v};
    RecordFrame(h, f);
  }
  DrawTimeSweep(*dc_, buttons_, pens_, h);
  std::vector<GdiRecord> expected;
  // One Move and one Line per wave is the whole list: at the next position the older end is index
  // 0, still empty, so nothing more is drawn.
  for (WaveKind k : kWaveKinds) {
    expected.push_back(Move(350, 180, WavePen(k)));  // newest: stored in paint 9
    expected.push_back(Line(352, 190, WavePen(k)));  // older: paint 1
  }
  ExpectRecords(expected, Only(device_.records(), {GdiOp::MoveTo, GdiOp::LineTo}));
}

// A ring whose entries hold y = 1000 + index, so every segment can be told apart.
TraceHistory FullHistory(std::int32_t head) {
  // The x of an entry is its wave number, so a pixel tells which wave it belongs to. No y is 0, so
  // no segment is left out unless a test clears an entry itself.
  TraceHistory h;
  h.head = head;
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    for (std::int32_t i = 0; i < TRACE_LENGTH; ++i) {
      h.rings[k][static_cast<std::size_t>(i)] = {static_cast<std::int32_t>(k), 1000 + i};
    }
  }
  return h;
}

// Position p has its newer end at x = 350 + 2p and reads index (head - p) modulo 128. With head 0
// the last position, p = 126, starts at x = 602 with index 2 and ends at x = 604 with index 1. The
// 128 entries thus give 127 segments.
TEST_F(DrawingTest, SweepVisitsOneHundredTwentySevenPositionsFromHeadBackwards) {
  const TraceHistory h = FullHistory(0);
  buttons_.SetAllWaves(false);
  // One ticked box leaves the lines of a single wave, which makes the index arithmetic below
  // simple; the locus pixels still come from all five.
  buttons_.Set(IDC_SHOW_UR, true);
  DrawTimeSweep(*dc_, buttons_, pens_, h);
  const auto lines = Only(device_.records(), {GdiOp::MoveTo, GdiOp::LineTo});
  ASSERT_EQ(2u * 127u, lines.size());
  const auto ur = WavePen(WaveKind::Ur);
  EXPECT_EQ(Move(350, 1000, ur), lines[0]);  // head 0
  EXPECT_EQ(Line(352, 1127, ur), lines[1]);  // wraps to 127
  EXPECT_EQ(Move(352, 1127, ur), lines[2]);
  EXPECT_EQ(Line(354, 1126, ur), lines[3]);
  EXPECT_EQ(Move(602, 1002, ur), lines[252]);  // i = head - 126
  EXPECT_EQ(Line(604, 1001, ur), lines[253]);  // the oldest entry only ends the last segment
  const auto pixels = Only(device_.records(), {GdiOp::SetPixel});
  ASSERT_EQ(635u, pixels.size());
  EXPECT_EQ(1000, pixels[0].y);
  EXPECT_EQ(1002, pixels.back().y) << "the oldest entry gets no locus pixel";
  EXPECT_EQ(4, pixels.back().x);
}

// With head 3, the first position runs from index 3 to 2 and is drawn although its newer y is 0.
// The second, from 2 to 1, is skipped because its older y is 0. The third, from 1 to 0, is drawn
// again. One skipped position leaves 126 segments.
TEST_F(DrawingTest, OnlyTheOlderEndOfASegmentIsTested) {
  TraceHistory h = FullHistory(3);
  for (auto& ring : h.rings) {
    ring[3].y = 0;  // newest on the top row: its segment is drawn
    ring[1].y = 0;  // an empty older end: no segment
  }
  buttons_.SetAllWaves(false);
  buttons_.Set(IDC_SHOW_U, true);
  DrawTimeSweep(*dc_, buttons_, pens_, h);
  const auto lines = Only(device_.records(), {GdiOp::MoveTo, GdiOp::LineTo});
  const auto u = WavePen(WaveKind::U);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Move(350, 0, u), lines[0]);
  EXPECT_EQ(Line(352, 1002, u), lines[1]);
  EXPECT_EQ(Move(354, 0, u), lines[2]) << "the segment starting at the empty point is drawn";
  EXPECT_EQ(Line(356, 1000, u), lines[3]);
  EXPECT_EQ(2u * 126u, lines.size());
}

TEST_F(DrawingTest, ClearedBoxesSelectNoPenButKeepEveryLocusPixel) {
  const TraceHistory h = FullHistory(77);
  buttons_.SetAllWaves(false);
  DrawTimeSweep(*dc_, buttons_, pens_, h);
  EXPECT_TRUE(Only(device_.records(), {GdiOp::SelectObject, GdiOp::MoveTo, GdiOp::LineTo}).empty());
  EXPECT_EQ(635u, Only(device_.records(), {GdiOp::SetPixel}).size());
  // The five waves' pixels alternate with no pen involved.
  EXPECT_EQ(Pixel(0, 1077, kNoPen), device_.records()[0]);
  // Positions are the outer loop and waves the inner one: records 0 to 4 share the head entry, y =
  // 1077, and differ in x, the wave number.
  EXPECT_EQ(Pixel(4, 1077, kNoPen), device_.records()[4]);
}

// With a zero reflected amplitude, the total and the traveling phasor equal the incident one, and
// the reflected and standing ones shrink to the centre.
TEST_F(DrawingTest, NoReflectionPutsThreePhasorsOnOneLine) {
  WaveModel m;
  m.reflectedAmplitude = 0.0f;
  m.ResetPhases();
  const FramePhasors f = ComputeFramePhasors(m, false);
  DrawPhasorDiagram(*dc_, pens_, f);
  // The axes are not drawn here and steps 3 to 8 have one LineTo each, so lines[n] belongs to step
  // n + 3.
  const auto lines = Only(device_.records(), {GdiOp::LineTo});
  const TracePoint uf = PhasorTip(f.incident);
  EXPECT_EQ(PhasorTip(f.total), uf);
  EXPECT_EQ(PhasorTip(f.traveling), uf);
  EXPECT_EQ(PhasorTip(f.reflected), DiagramCentre);
  EXPECT_EQ(PhasorTip(f.standing), DiagramCentre);
  // Steps 3, 6 and 8 run between the centre and tip(Uf).
  EXPECT_EQ(uf.x, lines[0].x);
  EXPECT_EQ(200, lines[3].x);
  EXPECT_EQ(uf.x, lines[5].x);
}

}  // namespace
