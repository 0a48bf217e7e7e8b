// The model, the pixel conversions and feeder-export's CSV against the golden table that
// frames.py (an independent reference in Python) writes: every field, bit for bit.
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "display/drawing.h"
#include "display/trace_history.h"
#include "model/animation_clock.h"
#include "model/frame_phasors.h"
#include "model/wave_model.h"

namespace {

// One listed frame of a case: the box state and the 40 values after its paint.
struct GoldenFrame {
  // Counts from 1; frame 1 is painted before any tick.
  std::uint64_t number = 0;
  bool box = false;
  std::array<std::uint32_t, 4> state{};  // incidentPhase, reflectedPhase, rotationSign, threshold
  std::uint32_t previousMagnitude = 0;
  int armed = 0;
  std::array<std::uint32_t, 10> components{};  // incident, reflected, total, standing, traveling
  // The bits of a double, unlike the 32-bit fields above.
  std::uint64_t magnitude = 0;
  std::array<std::int32_t, 10> stored{};   // TipToScreen x, y of U, Uf, Ur, Us, Ub
  std::array<std::int32_t, 10> diagram{};  // PhasorTip x, y of U, Uf, Ur, Us, Ub
};

// The inputs of one run and the frames to compare from it, in rising order of number.
struct GoldenCase {
  std::string name;
  float uf = 0, ur = 0, d = 0;
  std::string schedule;  // the exporter's --direction syntax, or "-" for never
  std::vector<GoldenFrame> frames;
};

// Throws if the text does not start with a hexadecimal number, so an empty field ends the test
// with an exception.
std::uint64_t Hex(const std::string& text) {
  return std::stoull(text, nullptr, 16);
}
float FloatFromHex(const std::string& text) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(Hex(text)));
}

// Reads the table line by line: a "case" line opens a case, and each "frame" line after it is
// added to the latest one. Other lines are skipped, as is a frame before the first case. A file
// that cannot be opened gives an empty list, which the test of the table's size then reports.
std::vector<GoldenCase> LoadGolden() {
  std::ifstream in(FEEDER_GOLDEN_FRAMES);
  std::vector<GoldenCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "case") {
      GoldenCase c;
      std::string uf, ur, d;
      fields >> c.name >> uf >> ur >> d >> c.schedule;
      c.uf = FloatFromHex(uf);
      c.ur = FloatFromHex(ur);
      c.d = FloatFromHex(d);
      cases.push_back(c);
    } else if (kind == "frame" && !cases.empty()) {
      GoldenFrame f;
      std::string ip, rp, rs, rt, pm, mag;
      int box = 0;
      fields >> f.number >> box >> ip >> rp >> rs >> f.armed >> rt >> pm;
      f.box = box != 0;
      f.state = {static_cast<std::uint32_t>(Hex(ip)), static_cast<std::uint32_t>(Hex(rp)),
                 static_cast<std::uint32_t>(Hex(rs)), static_cast<std::uint32_t>(Hex(rt))};
      f.previousMagnitude = static_cast<std::uint32_t>(Hex(pm));
      for (auto& c : f.components) {
        std::string h;
        fields >> h;
        c = static_cast<std::uint32_t>(Hex(h));
      }
      fields >> mag;
      f.magnitude = Hex(mag);
      for (auto& v : f.stored)
        fields >> v;
      for (auto& v : f.diagram)
        fields >> v;
      // Catches a missing or unreadable decimal field, such as a pixel value: the stream stays
      // failed from there on.
      EXPECT_FALSE(fields.fail()) << "malformed golden line: " << line;
      cases.back().frames.push_back(f);
    }
  }
  return cases;
}

// Whether the direction box is ticked in this frame, by the exporter's range syntax.
bool Ticked(const std::string& schedule, std::uint64_t frame) {
  // Must come before the parsing, where a lone dash would leave stoull an empty number. Otherwise
  // the pieces between commas are alternatives: with "3,10-12,40-" the box is ticked in frame 3,
  // in 10 to 12 inclusive, and from 40 onwards.
  if (schedule == "-") {
    return false;
  }
  std::istringstream ranges(schedule);
  std::string range;
  while (std::getline(ranges, range, ',')) {
    const auto dash = range.find('-');
    const std::uint64_t first = std::stoull(range.substr(0, dash));
    if (dash == std::string::npos) {
      if (frame == first)
        return true;
    } else if (dash + 1 == range.size()) {
      if (frame >= first)
        return true;
    } else if (frame >= first && frame <= std::stoull(range.substr(dash + 1))) {
      return true;
    }
  }
  return false;
}

// Comparing integers lets a NaN match itself and keeps 0.0 apart from -0.0, which a float
// comparison would not.
std::uint32_t Bits(float v) {
  return std::bit_cast<std::uint32_t>(v);
}

std::array<std::uint32_t, 10> ComponentBits(const FramePhasors& f) {
  return {Bits(f.incident.re),  Bits(f.incident.im), Bits(f.reflected.re), Bits(f.reflected.im),
          Bits(f.total.re),     Bits(f.total.im),    Bits(f.standing.re),  Bits(f.standing.im),
          Bits(f.traveling.re), Bits(f.traveling.im)};
}

// U, Uf, Ur, Us, Ub: the order of the table's pixel columns.
template <typename Convert>
std::array<std::int32_t, 10> Pixels(const FramePhasors& f, Convert convert) {
  // Point k fills slots 2k and 2k + 1, so Uf, at k = 1, lands in 2 and 3. The total comes first
  // here but third in ComponentBits, so the two orders must not be mixed.
  std::array<std::int32_t, 10> out{};
  const Phasor* phasors[] = {&f.total, &f.incident, &f.reflected, &f.standing, &f.traveling};
  for (std::size_t k = 0; k < 5; ++k) {
    const TracePoint p = convert(*phasors[k]);
    out[2 * k] = p.x;
    out[2 * k + 1] = p.y;
  }
  return out;
}

// The table is loaded once, on first use, and shared; a malformed line is therefore reported in
// whichever test asks first.
const std::vector<GoldenCase>& Golden() {
  static const std::vector<GoldenCase> cases = LoadGolden();
  return cases;
}

TEST(GoldenFrames, TheTableCoversTheCasesItPromises) {
  ASSERT_GE(Golden().size(), 14u) << FEEDER_GOLDEN_FRAMES;
  for (const GoldenCase& c : Golden()) {
    EXPECT_GE(c.frames.size(), 5u) << c.name;
    EXPECT_GE(c.frames.back().number, 1017u) << c.name;
  }
}

// Replays each case from its inputs and compares the listed frames. The threshold and the phases
// are set up once, then every frame is one paint, with a tick between paints.
TEST(GoldenFrames, ModelAndPixelConversionsMatchBitForBit) {
  for (const GoldenCase& c : Golden()) {
    WaveModel model;
    model.incidentAmplitude = c.uf;
    model.reflectedAmplitude = c.ur;
    model.antinodeDistance = c.d;
    model.UpdateReversalThreshold();
    model.ResetPhases();
    std::size_t next = 0;
    // Frames between the listed ones must run too, since phases, sign, armed flag and previous
    // magnitude carry over from frame to frame. next moves on only at a match, so the loop ends
    // only if the listed numbers rise from 1 or more.
    for (std::uint64_t frame = 1; next < c.frames.size(); ++frame) {
      if (frame > 1) {
        AdvancePhases(model);
      }
      const GoldenFrame& want = c.frames[next];
      const bool box = Ticked(c.schedule, frame);
      // Taken before the paint, so the comparison uses the phases this frame was computed from.
      // The sign, armed flag and previous magnitude are read after it, because the paint updates
      // them.
      const std::array<std::uint32_t, 4> phases{Bits(model.incidentPhase),
                                                Bits(model.reflectedPhase), 0, 0};
      const FramePhasors f = ComputeFramePhasors(model, box);
      if (frame != want.number) {
        continue;
      }
      ++next;
      const std::string where = c.name + " frame " + std::to_string(frame);
      EXPECT_EQ(want.box, box) << where;
      EXPECT_EQ(want.state[0], phases[0]) << where << " incidentPhase";
      EXPECT_EQ(want.state[1], phases[1]) << where << " reflectedPhase";
      EXPECT_EQ(want.state[2], Bits(model.rotationSign)) << where << " rotationSign";
      EXPECT_EQ(want.armed, model.reversalArmed) << where << " reversalArmed";
      EXPECT_EQ(want.state[3], Bits(model.reversalThreshold)) << where << " threshold";
      EXPECT_EQ(want.previousMagnitude, Bits(model.previousMagnitude)) << where;
      EXPECT_EQ(want.components, ComponentBits(f)) << where << " components";
      EXPECT_EQ(want.magnitude, std::bit_cast<std::uint64_t>(f.magnitude)) << where;
      EXPECT_EQ(want.stored, Pixels(f, TipToScreen)) << where << " stored points";
      EXPECT_EQ(want.diagram, Pixels(f, PhasorTip)) << where << " diagram tips";
    }
  }
}

// The shortest text that reads back to the same float, as the exporter's number rules take it.
std::string FloatText(float v) {
  char text[64];
  // to_chars writes no terminating zero, so the end pointer gives the length.
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// An empty field between commas is kept, but one after a last comma is dropped, which would show
// up in the check of the field count.
std::vector<std::string> SplitCsv(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream fields(row);
  std::string field;
  while (std::getline(fields, field, ',')) {
    out.push_back(field);
  }
  return out;
}

// A CSV float field against golden bits. The text carries no NaN sign or payload: a NaN only
// has to be "nan".
void ExpectFloatField(std::uint32_t want, const std::string& text, const std::string& where) {
  const float wanted = std::bit_cast<float>(want);
  // Only a NaN differs from itself.
  if (wanted != wanted) {
    EXPECT_EQ("nan", text) << where;
    return;
  }
  float got = 0;
  if (text == "inf" || text == "-inf") {
    got = text[0] == '-' ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
  } else {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), got);
    // A fatal failure here leaves only this helper; the calling test goes on with the next field.
    ASSERT_EQ(std::errc{}, r.ec) << where << ": " << text;
  }
  EXPECT_EQ(want, Bits(got)) << where << ": " << text;
}

// Runs the exporter once per case, up to the last listed frame, and compares its printed numbers
// with the same golden bits as the model test. Reading the text back must restore each value
// exactly, so this also covers the number formatting.
TEST(GoldenFrames, ExportedCsvMatchesBitForBit) {
  for (const GoldenCase& c : Golden()) {
    const std::uint64_t last = c.frames.back().number;
    std::string command = std::string("'") + FEEDER_EXPORT + "' -q --frames " +
                          std::to_string(last) + " --uf " + FloatText(c.uf) + " --ur " +
                          FloatText(c.ur) + " --d " + FloatText(c.d) + " --csv -";
    // The dash is the table's own mark for never, so the option is left out instead of being
    // passed on.
    if (c.schedule != "-") {
      command += " --direction " + c.schedule;
    }
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe) << command;
    std::map<std::uint64_t, std::string> rows;
    std::string row;
    // Reads to the end of the output, collecting characters so that a row can have any length. A
    // row counts only once its newline arrives.
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
      if (ch != '\n') {
        row.push_back(static_cast<char>(ch));
        continue;
      }
      const auto comma = row.find(',');
      // Keeps the rows that begin with a frame number and passes over others, such as a heading.
      // Finding a comma first also proves that row[0] exists.
      if (comma != std::string::npos && row[0] >= '0' && row[0] <= '9') {
        rows[std::stoull(row.substr(0, comma))] = row;
      }
      row.clear();
    }
    // Closing the pipe waits for the exporter and yields its status, so a run that fails after
    // printing rows is still caught.
    ASSERT_EQ(0, pclose(pipe)) << command;
    for (const GoldenFrame& want : c.frames) {
      const std::string where = c.name + " frame " + std::to_string(want.number);
      // Checked first because rows[...] would insert an empty row for a missing frame.
      ASSERT_TRUE(rows.count(want.number)) << where;
      const std::vector<std::string> f = SplitCsv(rows[want.number]);
      // The frame number, six state fields, ten components in fields 7 to 16, and the magnitude in
      // field 17.
      ASSERT_EQ(18u, f.size()) << where;
      ExpectFloatField(want.state[0], f[1], where + " incidentPhase");
      ExpectFloatField(want.state[1], f[2], where + " reflectedPhase");
      ExpectFloatField(want.state[2], f[3], where + " rotationSign");
      EXPECT_EQ(std::to_string(want.armed), f[4]) << where;
      ExpectFloatField(want.state[3], f[5], where + " reversalThreshold");
      ExpectFloatField(want.previousMagnitude, f[6], where + " previousMagnitude");
      for (std::size_t k = 0; k < 10; ++k) {
        ExpectFloatField(want.components[k], f[7 + k], where + " component " + std::to_string(k));
      }
      // The magnitude is a double, so it is parsed and compared at 64 bits here instead of going
      // through ExpectFloatField, which would round it to float.
      const double magnitude = std::bit_cast<double>(want.magnitude);
      if (magnitude != magnitude) {
        EXPECT_EQ("nan", f[17]) << where;
      } else if (magnitude == std::numeric_limits<double>::infinity()) {
        EXPECT_EQ("inf", f[17]) << where;
      } else {
        double got = 0;
        const auto r = std::from_chars(f[17].data(), f[17].data() + f[17].size(), got);
        ASSERT_EQ(std::errc{}, r.ec) << where << ": " << f[17];
        EXPECT_EQ(want.magnitude, std::bit_cast<std::uint64_t>(got)) << where << ": " << f[17];
      }
    }
  }
}

}  // namespace
