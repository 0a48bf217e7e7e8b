// What the executable writes: the data against the model, the picture against the display's
// golden frame, and the GIF decoded by giflib against the pictures.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/line_view.h"
#include "images.h"
#include "model/animation_clock.h"
#include "model/frame_phasors.h"
#include "platform/gdi/raster_device.h"
#include "tool_runner.h"

namespace {

using Args = std::vector<std::string>;

// The indexes follow the order of kDefaultHeader, where 18 names give the columns 0 to 17. Names
// without a value count on from the one before, so kIncidentRe is 7. kStandingRe and kMagnitude
// jump ahead and need their numbers corrected by hand if a column is added or moved.
constexpr std::size_t kColumns = 18;
enum Column : std::size_t {
  kFrame,
  kIncidentPhase,
  kReflectedPhase,
  kRotationSign,
  kReversalArmed,
  kThreshold,
  kPreviousMagnitude,
  kIncidentRe,
  kStandingRe = 13,
  kMagnitude = 17,
};

using Row = std::vector<std::string>;

// The columns written by default, which the files and scripts that read them rely on.
const std::string kDefaultHeader =
    "frame,incidentPhase,reflectedPhase,rotationSign,reversalArmed,reversalThreshold,"
    "previousMagnitude,incident.re,incident.im,reflected.re,reflected.im,total.re,total.im,"
    "standing.re,standing.im,traveling.re,traveling.im,magnitude";

// Splits on bare commas and knows no quoting, which is enough for numbers and plain words. The
// first line goes to header and is not among the rows, so rows[0] is frame 1. A newline at the end
// of the text adds no row, while a blank line in between would give a row with one empty field.
std::vector<Row> ParseCsv(const std::string& text, std::string& header) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::getline(in, header);
  std::string line;
  while (std::getline(in, line)) {
    Row row;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = line.find(',', start);
      // For the last field comma is npos, so the count is huge and substr stops at the end of the
      // line. "1,2" gives "1" from start 0, then "2" from start 2.
      row.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) {
        break;
      }
      start = comma + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// The whole text must be one number: trailing characters, an empty field or a value out of range
// for T record a failure. The failure does not stop the test, and where nothing could be read the
// caller gets zero. from_chars ignores the locale and accepts nan and inf.
template <typename T>
T Number(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "'" << text << "'";
  return value;
}

// Comparing bits is stricter than ==, since it tells -0 from +0. The overload follows the argument
// type, so both sides of a comparison must be float or both double.
std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}
std::uint64_t Bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}

// Every float of a row, read back, must be the model's own bits (NaNs compare as NaN).
void ExpectSame(float expected, const std::string& text, const std::string& where) {
  // Parsed directly as float, so the decimal text is rounded once; going through double could
  // round twice and change the last bit.
  const float actual = Number<float>(text);
  // NaN has many bit patterns and the text does not settle which one comes back, so only being NaN
  // is compared.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << where;
  } else {
    EXPECT_EQ(Bits(expected), Bits(actual)) << where << ": " << text;
  }
}

// The state from which frame 1 is computed. No tick has been applied yet, so callers compute first
// and call AdvancePhases only from frame 2 on.
WaveModel Initialised() {
  WaveModel m;
  m.UpdateReversalThreshold();
  m.ResetPhases();
  return m;
}

TEST(ExportCsv, FirstFramesAreTheModelsValuesBitForBit) {
  ScratchFolder folder;
  // The "-" sends the CSV to standard output, so the data arrives in run.out and any message would
  // show up in run.err.
  const ToolRun run = RunTool({"--frames", "40", "--csv", "-"}, At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
  std::string header;
  const std::vector<Row> rows = ParseCsv(run.out, header);
  EXPECT_EQ(kDefaultHeader, header);
  ASSERT_EQ(40u, rows.size());

  // Frame 1 with the defaults, as the model's own tests know it.
  const Row& first = rows[0];
  ASSERT_EQ(kColumns, first.size());
  EXPECT_EQ("1", first[kFrame]);
  EXPECT_EQ("0.87964594", first[kIncidentPhase]);
  EXPECT_EQ("0.87964594", first[kReflectedPhase]);
  EXPECT_EQ("-1", first[kRotationSign]);
  EXPECT_EQ("0", first[kReversalArmed]);
  EXPECT_EQ("154.10265", first[kThreshold]);
  EXPECT_NEAR(200.0, Number<double>(first[kMagnitude]), 1e-4);
  // Near 76.49, as the cosine of 0.87964594 is about 0.6374. The tolerance is needed because the
  // phase here is a decimal copy computed in double.
  EXPECT_NEAR(120.0 * std::cos(0.87964594), Number<double>(first[kIncidentRe]), 1e-4);
  // The magnitude column is a double and previousMagnitude a float, so the first is narrowed
  // before the bits are compared. Their equality shows that a row's previousMagnitude already
  // holds that same frame's magnitude.
  EXPECT_EQ(Bits(static_cast<float>(Number<double>(first[kMagnitude]))),
            Bits(Number<float>(first[kPreviousMagnitude])));

  // Every frame: a tick, then the frame's computation, in the model's own arithmetic.
  WaveModel m = Initialised();
  // Row 0 is frame 1 and gets no tick. One missed or extra tick would shift the phases of the rows
  // after it, so the loop must follow the order of the export exactly.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      AdvancePhases(m);
    }
    // The model's fields are compared only after this call, because it stores the new magnitude in
    // previousMagnitude. Reading them earlier would give the values of the frame before.
    const FramePhasors f = ComputeFramePhasors(m, false);
    const Row& row = rows[i];
    const std::string where = "frame " + std::to_string(i + 1);
    ASSERT_EQ(kColumns, row.size()) << where;
    EXPECT_EQ(std::to_string(i + 1), row[kFrame]);
    EXPECT_EQ(std::to_string(m.reversalArmed), row[kReversalArmed]) << where;
    // The float columns, in order, skipping the frame number and the armed flag.
    const float floats[] = {
        m.incidentPhase, m.reflectedPhase, m.rotationSign, m.reversalThreshold, m.previousMagnitude,
        f.incident.re,   f.incident.im,    f.reflected.re, f.reflected.im,      f.total.re,
        f.total.im,      f.standing.re,    f.standing.im,  f.traveling.re,      f.traveling.im};
    // The 15 floats land in columns 1 to 3 and 5 to 16: when the counter reaches 4, the armed
    // flag, it moves on to 5 before comparing. A new float column must be added to the array at
    // its place in the header.
    std::size_t column = kIncidentPhase;
    for (float value : floats) {
      if (column == kReversalArmed) {
        ++column;
      }
      ExpectSame(value, row[column], where + " column " + std::to_string(column));
      ++column;
    }
    // Compared as double, since a comparison through float would hide differences in the lower
    // bits.
    EXPECT_EQ(Bits(f.magnitude), Bits(Number<double>(row[kMagnitude]))) << where;
  }
}

// The box ticked from frame 2 to 700: the rule arms, fires once at the upward crossing of the
// threshold (+1 from then on) and is forced back to -1 when the box is cleared.
TEST(ExportCsv, DirectionRangeShowsTheReversalAndTheForcingBack) {
  ScratchFolder folder;
  const ToolRun run =
      RunTool({"--frames", "1000", "--direction", "2-700", "--csv", "-"}, At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  std::string header;
  const std::vector<Row> rows = ParseCsv(run.out, header);
  ASSERT_EQ(1000u, rows.size());
  // Frames count from 1 and rows from 0, so frame 700 is rows[699]. Frame 0 must not be passed, as
  // the index would wrap.
  auto sign = [&rows](std::size_t frame) { return rows[frame - 1][kRotationSign]; };
  auto armed = [&rows](std::size_t frame) { return rows[frame - 1][kReversalArmed]; };

  EXPECT_EQ("-1", sign(1));
  EXPECT_EQ("0", armed(1));
  // Zero stands for no reversal found yet. The loop ends at the first frame with sign 1, and the
  // ticked frames before it must show the rule armed.
  std::size_t fired = 0;
  for (std::size_t frame = 2; frame <= 700 && fired == 0; ++frame) {
    if (sign(frame) == "1") {
      fired = frame;
    } else {
      EXPECT_EQ("1", armed(frame)) << frame;
    }
  }
  // Besides catching a reversal that never came, this keeps the indexes fired - 1 and fired - 2
  // below from wrapping when fired is still 0.
  ASSERT_GT(fired, 2u) << "no reversal while the box was ticked";
  const Row& at = rows[fired - 1];
  const float threshold = Number<float>(at[kThreshold]);
  EXPECT_EQ("0", at[kReversalArmed]);
  EXPECT_GT(Number<double>(at[kMagnitude]), static_cast<double>(threshold));
  // A row holds its own magnitude in previousMagnitude, so the value before the crossing is one
  // row up. With fired at 100, that is rows[98], frame 99.
  EXPECT_LT(Number<float>(rows[fired - 2][kPreviousMagnitude]), threshold);
  // The reversal is a latch: while the box stays ticked, the sign does not return to -1 and the
  // rule does not arm again, whatever the magnitude does.
  for (std::size_t frame = fired; frame <= 700; ++frame) {
    EXPECT_EQ("1", sign(frame)) << frame;
    EXPECT_EQ("0", armed(frame)) << frame;
  }
  // After the crossing both phases turn the same way.
  EXPECT_GT(Number<float>(rows[fired + 10][kReflectedPhase]),
            Number<float>(rows[fired][kReflectedPhase]));
  for (std::size_t frame = 701; frame <= 1000; ++frame) {
    EXPECT_EQ("-1", sign(frame)) << frame;
    EXPECT_EQ("0", armed(frame)) << frame;
  }
  // Compares frame 1000 with frame 711, both after the forcing back. The plain less-than relies on
  // a phase that keeps running over these 289 frames and does not wrap at a full turn.
  EXPECT_LT(Number<float>(rows[999][kReflectedPhase]), Number<float>(rows[710][kReflectedPhase]));
}

TEST(ExportCsv, DataIsTheSameWhetherPicturesAreDrawnOrNot) {
  ScratchFolder folder;
  // Two ranges, the second open-ended, leave frames 1 to 2 and 201 to 399 unticked, so the
  // direction box changes state several times in both runs. Only the outputs added below differ
  // between the runs.
  const Args common{"--frames", "600", "--direction", "3-200,400-", "--hide", "Us"};
  Args alone = common;
  alone.insert(alone.end(), {"--csv", "alone.csv"});
  Args drawn = common;
  drawn.insert(drawn.end(), {"--csv", "drawn.csv", "--png", "p.png", "--gif", "g.gif"});
  ASSERT_EQ(0, RunTool(alone, At(folder.path())).status);
  ASSERT_EQ(0, RunTool(drawn, At(folder.path())).status);
  const std::string data = ReadFile(folder / "alone.csv");
  // 600 frames and the header line, which shows that the last line ends with a newline too.
  EXPECT_EQ(601, std::count(data.begin(), data.end(), '\n'));
  EXPECT_EQ(data, ReadFile(folder / "drawn.csv"));
}

TEST(ExportPng, FourHundredFramesEqualTheDisplaysGoldenFrame) {
  ScratchFolder folder;
  const ToolRun run = RunTool({"--frames", "400", "--png", "f.png"}, At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.out);
  Image golden;
  Image exported;
  ASSERT_TRUE(ReadPng(FEEDER_GOLDEN_FRAME_400, golden));
  ASSERT_TRUE(ReadPng((folder / "f.png").string(), exported));
  // The size is checked on its own so that a wrong one is reported as such and not just as
  // differing pixels.
  EXPECT_EQ(600, exported.width);
  EXPECT_EQ(400, exported.height);
  const Difference d = Compare(golden, exported);
  EXPECT_EQ(0, d.count) << "first difference at " << d.x << ", " << d.y;
}

// The boxes of a run that hides Ur and ticks the direction box from frame 300.
class LineBoxes final : public ButtonStates {
 public:
  // Answers for the last frame only, which is the one painted: 700 lies in the range 300-, so the
  // direction box counts as ticked, and Ur is the one box left clear.
  unsigned IsDlgButtonChecked(int id) const override { return id == IDC_SHOW_UR ? 0u : 1u; }
};

TEST(ExportPng, TheLineViewIsTheWindowsAfterTheLastFrame) {
  ScratchFolder folder;
  const ToolRun run =
      RunTool({"--frames", "700", "--direction", "300-", "--hide", "Ur", "--background", "203040",
               "--line-png", "l.png", "--csv", "c.csv", "--csv-line"},
              At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  // The window's frames: the first paint, then a tick and a paint per frame.
  WaveModel model;
  model.UpdateReversalThreshold();
  model.ResetPhases();
  FramePhasors frame;
  // The condition n >= 300 mirrors the option 300- and must change with it, as must the colour of
  // the bitmap below with --background.
  for (int n = 1; n <= 700; ++n) {
    if (n > 1) {
      AdvancePhases(model);
    }
    frame = ComputeFramePhasors(model, n >= 300);
  }
  ASSERT_EQ(1.0f, model.rotationSign);  // the walk has stopped: time at one point
  Bitmap bitmap(kLineViewWidth, kLineViewHeight, RGB(0x20, 0x30, 0x40));
  RasterDevice device(bitmap);
  device.SetClip({0, 0, kLineViewWidth, kLineViewHeight});
  ASSERT_EQ(FrameResult::Drawn, PaintLineView(device, model, frame, LineBoxes{}));
  Image expected{kLineViewWidth, kLineViewHeight, {}};
  for (std::int32_t y = 0; y < kLineViewHeight; ++y) {
    for (std::int32_t x = 0; x < kLineViewWidth; ++x) {
      // The mask drops the top byte so that only the 24 bits of colour are compared. Pixels are
      // added row by row from the top, so y has to be the outer loop.
      expected.pixels.push_back(bitmap.Pixel(x, y) & 0xFFFFFFu);
    }
  }
  Image exported;
  ASSERT_TRUE(ReadPng((folder / "l.png").string(), exported));
  const Difference d = Compare(expected, exported);
  EXPECT_EQ(0, d.count) << "first difference at " << d.x << ", " << d.y;

  // The extra columns follow the default ones, which stay as they are.
  const std::string data = ReadFile(folder / "c.csv");
  std::string header;
  const std::vector<Row> rows = ParseCsv(data, header);
  // Position 0 means the default header is an unbroken prefix, which also makes the substr below
  // start at the first extra column.
  EXPECT_EQ(0u, header.find(kDefaultHeader));
  EXPECT_EQ(
      ",gamma,swr,maximum,minimum,instant,walk,walkWavelengths,nodeDistance,startAngle,"
      "thresholdReach,state",
      header.substr(kDefaultHeader.size()));
  // The state is the last column. The first frame still has the sign -1 and reads walk; the last
  // has +1, as asserted on the model above, and reads time.
  EXPECT_EQ("walk", rows.front().back());
  EXPECT_EQ("time", rows.back().back());
}

// One picture is taken per "every" frames, and firstDelays are in hundredths of a second. The
// number of frames must be a multiple of every, or the last picture of the GIF would not be the
// last frame that the PNG shows.
struct GifCase {
  const char* name;
  int frames;
  int every;
  Args extra;
  std::vector<int> firstDelays;
};

TEST(ExportGif, DecodesToThePicturesOfTheSameFramesWithTheProgramsPace) {
  const GifCase cases[] = {
      {"every 4th", 48, 4, {}, {10, 10, 10}},
      {"every frame", 7, 1, {}, {3, 2, 3, 2, 3, 2, 3}},
      {"options",
       30,
       3,
       {"--background", "FFFFFF", "--hide", "Ur,Ub", "--direction", "5-", "--uf", "50"},
       {8, 7, 8, 7}},
  };
  for (const GifCase& c : cases) {
    ScratchFolder folder;
    // Both runs of a case share its extra options, so a shorter run ends on exactly the frame that
    // the longer one passed through.
    auto run = [&](int frames, Args outputs) {
      Args args{"--frames", std::to_string(frames)};
      args.insert(args.end(), c.extra.begin(), c.extra.end());
      args.insert(args.end(), outputs.begin(), outputs.end());
      const ToolRun r = RunTool(args, At(folder.path()));
      EXPECT_EQ(0, r.status) << c.name << ": " << r.err;
    };
    run(c.frames, {"--every", std::to_string(c.every), "--gif", "a.gif", "--png", "last.png"});
    // For 48 frames and every 4th this is picture 6, so the second run stops at frame 24. For 7
    // frames the division gives picture 3, and for 30 by 3 it gives picture 5, frame 15.
    const int middle = c.frames / c.every / 2;  // a picture half-way through
    run(middle * c.every, {"--png", "middle.png"});

    DecodedGif gif;
    std::string error;
    ASSERT_TRUE(DecodeGif((folder / "a.gif").string(), gif, error)) << c.name << ": " << error;
    const int pictures = c.frames / c.every;
    ASSERT_EQ(pictures, gif.pictures) << c.name;
    EXPECT_TRUE(gif.loopsForever) << c.name;
    EXPECT_TRUE(gif.disposalKeeps) << c.name;
    EXPECT_LE(gif.colourBits, 4) << c.name << ": a handful of colours";

    // Delays: whole hundredths within one of K x 2.5, summing to the exact time rounded.
    const std::vector<int> first(gif.delays.begin(),
                                 gif.delays.begin() + static_cast<long>(c.firstDelays.size()));
    EXPECT_EQ(c.firstDelays, first) << c.name;
    int sum = 0;
    for (int d : gif.delays) {
      // Doubling keeps the half in whole numbers: a delay may be at most half a hundredth away
      // from 2.5 times every. For every 3 the doubled delay lies between 14 and 16, so 7 and 8
      // pass.
      EXPECT_GE(d * 2, c.every * 5 - 1) << c.name;
      EXPECT_LE(d * 2, c.every * 5 + 1) << c.name;
      sum += d;
    }
    // Works in tenths of a hundredth and adds 5 to round half up. Seven frames give (175 + 5) / 10
    // = 18, the sum of 3, 2, 3, 2, 3, 2, 3. Rounding each delay separately would let the error
    // grow with the length.
    EXPECT_EQ((pictures * c.every * 25 + 5) / 10, sum) << c.name;

    Image last;
    Image mid;
    ASSERT_TRUE(ReadPng((folder / "last.png").string(), last));
    ASSERT_TRUE(ReadPng((folder / "middle.png").string(), mid));
    Difference d = Compare(last, gif.canvases.back());
    EXPECT_EQ(0, d.count) << c.name << ": last picture differs at " << d.x << ", " << d.y;
    // Pictures count from 1 and canvases from 0. A picture from the middle also catches errors in
    // the frame-to-frame changes that a later picture might paint over.
    d = Compare(mid, gif.canvases[static_cast<std::size_t>(middle - 1)]);
    EXPECT_EQ(0, d.count) << c.name << ": picture " << middle << " differs at " << d.x << ", "
                          << d.y;
  }
}

// Values far outside the useful range run to the end, and every output stays consistent.
TEST(ExportExtremes, ExtremeParametersExportEverything) {
  struct Case {
    Args args;
    int column;
    std::string firstValue;
  };
  // The largest float is about 3.4e38, so 1e39 does not fit and becomes infinite, while 3e38 fits
  // but two of them overflow when added. At the other end, -1e-45 rounds to the smallest negative
  // float above zero in size.
  const Case cases[] = {
      {{"--uf", "0"}, kStandingRe, "nan"},
      {{"--ur", "1e39"}, kMagnitude, "inf"},
      {{"--uf", "-1e39"}, kIncidentRe, "-inf"},
      {{"--d", "1e30"}, kFrame, "1"},
      {{"--uf", "3e38", "--ur", "3e38"}, kRotationSign, "-1"},
      {{"--uf", "3e38", "--ur", "-3e38", "--d", "-1e-45"}, kFrame, "1"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    Args args = c.args;
    args.insert(args.end(), {"--frames", "30", "--direction", "1-", "--every", "3", "--gif",
                             "a.gif", "--png", "a.png", "--csv", "a.csv"});
    const ToolRun run = RunTool(args, At(folder.path()));
    // Needs an option and its value at the front of args in each case.
    const std::string name = c.args[0] + " " + c.args[1];
    ASSERT_EQ(0, run.status) << name << ": " << run.err;
    std::string header;
    const std::vector<Row> rows = ParseCsv(ReadFile(folder / "a.csv"), header);
    ASSERT_EQ(30u, rows.size()) << name;
    EXPECT_EQ(c.firstValue, rows[0][static_cast<std::size_t>(c.column)]) << name;
    for (const Row& row : rows) {
      ASSERT_EQ(kColumns, row.size()) << name;
      // Starts at 1 to leave out the frame number. The result is dropped because Number itself
      // records the failure.
      for (std::size_t i = 1; i < kColumns; ++i) {
        Number<double>(row[i]);  // every field reads back, nan and inf included
      }
    }
    DecodedGif gif;
    std::string error;
    Image png;
    ASSERT_TRUE(DecodeGif((folder / "a.gif").string(), gif, error)) << name << ": " << error;
    ASSERT_TRUE(ReadPng((folder / "a.png").string(), png)) << name;
    // 30 frames with every 3rd drawn make 10 pictures, the last of them frame 30, which is also
    // the frame in the PNG.
    EXPECT_EQ(10, gif.pictures) << name;
    EXPECT_EQ(0, Compare(png, gif.canvases.back()).count) << name;
  }
}

}  // namespace
