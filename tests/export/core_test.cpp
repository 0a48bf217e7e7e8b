// The export's logic in-process: command lines that are accepted, frame ranges, GIF delays,
// the number texts of the data, the progress bar, and no allocation per frame.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/quote.h"
#include "tests/support/allocation_counter.h"
#include "tool_runner.h"
#include "tools/export/csv.h"
#include "tools/export/export.h"
#include "tools/export/gif_encoder.h"
#include "tools/export/options.h"
#include "tools/export/progress.h"
#include "tools/export/space.h"

namespace {

using feeder_export::Command;
using feeder_export::Describe;
using feeder_export::FrameRanges;
using feeder_export::Options;
using feeder_export::ParseCommandLine;
using feeder_export::ParseResult;

// Takes the words by value so that a test can pass a braced list. The views point at string
// literals, which outlive the vector, so a view kept in the result would still be good after the
// return.
ParseResult Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

TEST(ExportOptions, AcceptedLinesGiveTheirValues) {
  ParseResult r = Parse({"--csv", "-"});
  ASSERT_EQ(Command::Run, r.command) << r.error;
  EXPECT_EQ(120.0f, r.options.incidentAmplitude);
  EXPECT_EQ(80.0f, r.options.reflectedAmplitude);
  EXPECT_EQ(0.14f, r.options.antinodeDistance);
  EXPECT_EQ(1u, r.options.frames);
  EXPECT_EQ(kDrawingBackground, r.options.background);
  EXPECT_FALSE(r.options.direction.Contains(1));
  EXPECT_EQ("-", r.options.csvPath);
  EXPECT_TRUE(r.options.spaceCheck);
  EXPECT_FALSE(r.options.quiet);

  r = Parse({"--uf=-3.5e2", "--ur", "  42", "--d", ".5", "--frames=400", "--every", "4", "--gif",
             "w.gif", "--hide", "Us,Ub,Us", "--background", "0a0B0c", "-q", "--png=p.png",
             "--no-space-check"});
  ASSERT_EQ(Command::Run, r.command) << r.error;
  EXPECT_EQ(-350.0f, r.options.incidentAmplitude);
  EXPECT_EQ(42.0f, r.options.reflectedAmplitude);
  EXPECT_EQ(0.5f, r.options.antinodeDistance);
  EXPECT_EQ(400u, r.options.frames);
  EXPECT_EQ(4u, r.options.every);
  EXPECT_EQ("w.gif", r.options.gifPath);
  EXPECT_EQ("p.png", r.options.pngPath);
  EXPECT_EQ((std::array<bool, kWaveCount>{true, true, true, false, false}), r.options.waveShown);
  EXPECT_EQ(RGB(0x0a, 0x0b, 0x0c), r.options.background);
  EXPECT_TRUE(r.options.quiet);
  EXPECT_FALSE(r.options.spaceCheck);

  r = Parse({"--ur", "1e39", "--uf", "-1e39", "--d", "1e-50", "--csv", "a"});
  ASSERT_EQ(Command::Run, r.command) << r.error;
  EXPECT_EQ(std::numeric_limits<float>::infinity(), r.options.reflectedAmplitude);
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), r.options.incidentAmplitude);
  EXPECT_EQ(0.0f, r.options.antinodeDistance);

  // A negative number is a value in every spelling: the word after an option is its value.
  struct Negative {
    std::vector<std::string_view> args;
    float Options::*field;
    float value;
  };
  const Negative negatives[] = {
      {{"--d", "-.25"}, &Options::antinodeDistance, -0.25f},
      {{"--d=-.25"}, &Options::antinodeDistance, -0.25f},
      {{"--uf", "-1e2"}, &Options::incidentAmplitude, -100.0f},
      {{"--ur", "-.5e1"}, &Options::reflectedAmplitude, -5.0f},
      {{"--uf", "-0.5"}, &Options::incidentAmplitude, -0.5f},
      {{"--d", "-.0"}, &Options::antinodeDistance, -0.0f},
      {{"--ur", "-7."}, &Options::reflectedAmplitude, -7.0f},
  };
  for (const Negative& n : negatives) {
    std::vector<std::string_view> args = n.args;
    args.insert(args.end(), {"--csv", "-"});
    r = Parse(args);
    ASSERT_EQ(Command::Run, r.command) << n.args.front() << ": " << r.error;
    EXPECT_EQ(n.value, r.options.*n.field) << n.args.front();
    EXPECT_TRUE(std::signbit(r.options.*n.field)) << n.args.front();
  }

  // What follows --version is not checked, but an unknown option is still an error.
  EXPECT_EQ(Command::Version, Parse({"--version", "--uf", "abc"}).command);
  EXPECT_EQ(Command::Error, Parse({"--version", "--frobnicate"}).command);
  EXPECT_EQ(Command::Help, Parse({"-h"}).command);
}

TEST(ExportFrameRanges, ItemsAreMergedAndLookedUp) {
  struct Case {
    const char* text;
    std::vector<std::uint64_t> in;
    std::vector<std::uint64_t> out;
    // The number of ranges left after merging, not the number of items in the text.
    std::size_t ranges;
  };
  // The items may come in any order and may overlap. In "10-,3-,20-30" the open range from 3
  // swallows the other two, which leaves one range; in "1-10,5-20,21-30" 21 directly follows 20,
  // so 1 to 30 is one range too. The last row sits at the top of the type, where adding 1 to the
  // end of a range would wrap to 0.
  const Case cases[] = {
      {"100-900,1500-", {100, 500, 900, 1500, 1'000'000'000'000}, {1, 99, 901, 1499}, 2},
      {"7", {7}, {6, 8}, 1},
      {"1500-,100-900,5", {5, 100, 2000}, {4, 6, 99, 1000}, 3},
      {"1-10,5-20,21-30", {1, 15, 21, 30}, {31}, 1},  // overlapping and touching merge
      {"10-,3-,20-30", {3, 10, 25, UINT64_MAX}, {1, 2}, 1},
      {"18446744073709551615", {UINT64_MAX}, {UINT64_MAX - 1}, 1},
  };
  for (const Case& c : cases) {
    FrameRanges ranges;
    // Parse returns the error, so an empty result is the success and Describe may be used only
    // when there is one.
    const auto error = ranges.Parse(c.text);
    ASSERT_FALSE(error) << c.text << ": " << Describe(*error);
    EXPECT_EQ(c.ranges, ranges.ranges().size()) << c.text;
    for (std::uint64_t f : c.in) {
      EXPECT_TRUE(ranges.Contains(f)) << c.text << " " << f;
    }
    for (std::uint64_t f : c.out) {
      EXPECT_FALSE(ranges.Contains(f)) << c.text << " " << f;
    }
  }
  FrameRanges kept;
  ASSERT_FALSE(kept.Parse("5-6"));
  // The first item is good and only the second is not, so a parser that stored items as it read
  // them would already have changed the ranges.
  EXPECT_TRUE(kept.Parse("5-6,x"));
  EXPECT_TRUE(kept.Contains(5)) << "a failed parse leaves the ranges as they were";
}

// A frame lasts 2.5 hundredths of a second, but a GIF delay is a whole number, so the rounding
// error must not add up. With every frame drawn the delays go 3, 2, 3, 2 and the totals 3, 5, 8,
// 10 stand against the exact 2.5, 5, 7.5, 10.
TEST(ExportGifDelay, WholeHundredthsKeepThePaceOfTwentyFiveMillisecondsAFrame) {
  for (std::uint32_t every : {1u, 2u, 3u, 4u, 7u, 1001u, feeder_export::kMaxEvery}) {
    std::uint64_t sum = 0;
    for (std::uint64_t n = 0; n < 2000; ++n) {
      const std::uint16_t d = feeder_export::GifDelay(n, every);
      // Both bounds are doubled to stay in whole numbers. For K = 3 the exact delay is 7.5: 15 <=
      // 2d + 1 gives d >= 7, and 16 >= 2d gives d <= 8.
      EXPECT_LE(every * 5u, 2u * d + 1u) << every;  // d >= floor(2.5 K)
      EXPECT_GE(every * 5u + 1u, 2u * d) << every;  // d <= ceil(2.5 K)
      sum += d;
      // Running total within half a hundredth of (n + 1) x K x 2.5.
      const double exact = static_cast<double>(n + 1) * every * 2.5;
      EXPECT_LE(std::abs(static_cast<double>(sum) - exact), 0.5) << every << " " << n;
    }
  }
  // The largest step fills the 16 bits of a delay exactly; a larger one would no longer fit.
  EXPECT_EQ(65535, feeder_export::GifDelay(0, feeder_export::kMaxEvery));
  // Far into a long export the arithmetic still holds.
  EXPECT_EQ(2u, feeder_export::GifDelay(feeder_export::kMaxFrames - 1, 1) +
                    feeder_export::GifDelay(feeder_export::kMaxFrames - 2, 1) - 3u);
}

// FormatNumber returns the length of the text, which sets the string's end, so no terminating zero
// is relied on.
std::string Text(float v) {
  char buffer[32];
  return std::string(buffer, feeder_export::FormatNumber(v, buffer));
}
// Kept apart from the float version because the shortest text depends on the type: 0.14f gives
// "0.14", but the same value widened to double needs 17 digits.
std::string Text(double v) {
  char buffer[32];
  return std::string(buffer, feeder_export::FormatNumber(v, buffer));
}

TEST(ExportCsvNumbers, ShortestTextThatReadsBackAndPlainNanAndInfinity) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ("nan", Text(std::numeric_limits<float>::quiet_NaN()));
  // A NaN loses its sign in the text, while infinity and zero keep theirs.
  EXPECT_EQ("nan", Text(-std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ("nan", Text(-std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ("inf", Text(inf));
  EXPECT_EQ("-inf", Text(-inf));
  EXPECT_EQ("-inf", Text(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-0", Text(-0.0f));
  EXPECT_EQ("0.1", Text(0.1f));
  EXPECT_EQ("0.1", Text(0.1));
  EXPECT_EQ("0.14", Text(0.14f));
  EXPECT_EQ("0.14000000059604645", Text(static_cast<double>(0.14f)));
  EXPECT_EQ("3.4028235e+38", Text(std::numeric_limits<float>::max()));
  EXPECT_EQ("1e-45", Text(std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ("-1", Text(-1.0f));

  // The fixed seed gives the same values on every run. Each draw is 32 random bits taken as a
  // float, so subnormal, huge and negative values come up as well as ordinary ones.
  std::mt19937 random(12345);
  for (int i = 0; i < 100000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    const float v = std::bit_cast<float>(bits);
    // The text "nan" cannot carry the sign and payload bits, so a NaN would fail the comparison of
    // bits below.
    if (std::isnan(v)) {
      continue;
    }
    const std::string t = Text(v);
    float back = 0.0f;
    std::from_chars(t.data(), t.data() + t.size(), back);
    // Compares bits and not values, so that a zero which lost its sign would count as a
    // difference.
    ASSERT_EQ(bits, std::bit_cast<std::uint32_t>(back)) << t;
  }
}

// Fills the row with long number texts and compares it whole, which checks the order and the
// separators as well as the length.
TEST(ExportCsvNumbers, LongestRowFitsItsBuffer) {
  WaveModel m;
  FramePhasors f;
  const float longest = -1.17549435e-38f;  // "-1.1754944e-38"
  for (float* field : {&m.incidentPhase, &m.reflectedPhase, &m.rotationSign, &m.reversalThreshold,
                       &m.previousMagnitude}) {
    *field = longest;
  }
  for (Phasor* p : {&f.incident, &f.reflected, &f.total, &f.standing, &f.traveling}) {
    p->re = longest;
    p->im = longest;
  }
  // Must come out as the number 255 and not as a character with that code.
  m.reversalArmed = 255;
  f.magnitude = -2.2250738585072014e-308;
  char row[feeder_export::kCsvRowCapacity];
  const std::size_t n = feeder_export::FormatCsvRow(UINT64_MAX, m, f, row);
  // Checked before the text is built from the row, since a count beyond the array would make the
  // string read past its end.
  ASSERT_LT(n, sizeof row);
  const std::string text(row, n);
  // The expected row has 275 characters: 20 digits, fifteen float fields of 15 with their commas,
  // 4 for ",255", 25 for the magnitude with its comma, and the line end.
  std::string expected = "18446744073709551615";
  for (int i = 0; i < 3; ++i) {
    expected += ",-1.1754944e-38";  // the phases and the rotation sign
  }
  expected += ",255";
  for (int i = 0; i < 12; ++i) {
    expected += ",-1.1754944e-38";  // threshold, previous magnitude, ten components
  }
  expected += ",-2.2250738585072014e-308\n";
  EXPECT_EQ(expected, text);
}

// Reads until the end of the pipe or an error. On a non-blocking pipe that is empty, read returns
// -1 instead of waiting, so the loop ends there too.
std::string Drain(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

TEST(ExportProgress, LineFitsTheTerminalAndShortensItsPartsInOrder) {
  char line[160];
  const auto format = [&line](feeder_export::Progress p, std::size_t columns = 200) {
    return std::string(line, feeder_export::FormatProgress(p, columns, line, sizeof line));
  };
  // 42 frames in 2 s: 21 a second, and the 58 left take 2.76 s, shown as 3 s.
  const feeder_export::Progress p{42, 100, 2.0, 1500};
  const struct {
    std::size_t columns;
    const char* line;
  } widths[] = {
      {200,
       "[############..................]  42%  frame 42 of 100  1.5 kB written  21 frames/s  "
       "0:00:03 left"},
      // 79 characters: the bar narrows to 12 cells (5.04 of them done).
      {80, "[#####.......]  42%  frame 42 of 100  1.5 kB written  21 frames/s  0:00:03 left"},
      // Without the rate and with N/M a bar of 10 cells would not fit: no bar.
      {50, "42%  42/100  1.5 kB written  0:00:03 left"},
      {41, "42%  42/100  1.5 kB written"},
      {40, "42%  42/100  1.5 kB written"},
      {39, "42"},
      {2, ""},
      {0, ""},
  };
  for (const auto& w : widths) {
    EXPECT_EQ(w.line, format(p, w.columns)) << w.columns;
    EXPECT_LT(std::string(w.line).size(), std::max<std::size_t>(w.columns, 1)) << w.columns;
  }
  // The longest counts still fit 40 columns: at last the percentage and N/M alone.
  EXPECT_EQ("99%  999999999999/1000000000000",
            format({999'999'999'999, 1'000'000'000'000, 1.0, 999'999'999'999}, 40));
  EXPECT_EQ("0%  1/1000000000000  1.0 TB written",
            format({1, 1'000'000'000'000, 0.0, 999'999'999'999}, 40));

  // Up to a day hours, minutes and seconds; beyond it days and hours. 10^12 - 1 frames at one
  // a second are 277777777 hours (and 46 minutes), 11574074 days and 1 hour.
  EXPECT_EQ(
      "[..............................]   0%  frame 1 of 1000000000000  0 B written  1 frames/s  "
      "11574074d 1h left",
      format({1, 1'000'000'000'000, 1.0, 0}));
  EXPECT_EQ(
      "[..............................]   0%  frame 1 of 86400  0 B written  1 frames/s  "
      "23:59:59 left",
      format({1, 86'400, 1.0, 0}));
  EXPECT_EQ(
      "[..............................]   0%  frame 1 of 86401  0 B written  1 frames/s  "
      "1d 0h left",
      format({1, 86'401, 1.0, 0}));
  // 104344 hours, 24 minutes and 40 seconds: 4347 days and 16 hours.
  EXPECT_EQ(
      "[..............................]   0%  frame 1 of 375639881  0 B written  1 frames/s  "
      "4347d 16h left",
      format({1, 375'639'881, 1.0, 0}));
  EXPECT_EQ(
      "[##############################] 100%  frame 7 of 7  2.0 MB written  7000 frames/s  "
      "0:00:00 left",
      format({7, 7, 0.001, 1'999'999}));
  EXPECT_EQ("[..............................]   0%  frame 0 of 7  0 B written",
            format({0, 7, 5.0, 0}));
  EXPECT_EQ("[###############...............]  50%  frame 5 of 10  0 B written",
            format({5, 10, 0.0, 0}));
}

// Sets COLUMNS (unsets it for null) while it lives.
class ScopedColumns {
 public:
  explicit ScopedColumns(const char* columns) {
    if (const char* saved = std::getenv("COLUMNS")) {
      saved_ = saved;
    }
    Set(columns);
  }
  ~ScopedColumns() { Set(saved_ ? saved_->c_str() : nullptr); }
  ScopedColumns(const ScopedColumns&) = delete;
  ScopedColumns& operator=(const ScopedColumns&) = delete;

 private:
  static void Set(const char* columns) {
    if (columns != nullptr) {
      ::setenv("COLUMNS", columns, 1);
    } else {
      ::unsetenv("COLUMNS");
    }
  }
  std::optional<std::string> saved_;
};

// The terminal's width comes from the terminal; COLUMNS only where there is none (a pipe).
TEST(ExportProgress, ColumnsComeFromTheTerminalThenFromColumns) {
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  for (const auto& [columns, expected] :
       {std::pair<const char*, std::size_t>{"50", 50}, {"0", 80}, {"5x", 80}, {nullptr, 80}}) {
    const ScopedColumns set(columns);
    EXPECT_EQ(expected, feeder_export::TerminalColumns(ends[1])) << (columns ? columns : "unset");
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(ExportProgress, BarShowsOnlyWhenEnabledAndLateEnoughAndIsClearedAtTheEnd) {
  struct Case {
    bool enabled;
    std::chrono::seconds delay;
    bool shows;
  };
  for (const Case c :
       {Case{true, std::chrono::seconds(0), true}, Case{true, std::chrono::seconds(3600), false},
        Case{false, std::chrono::seconds(0), false}}) {
    int ends[2];
    ASSERT_EQ(0, ::pipe2(ends, O_NONBLOCK));
    {
      const ScopedColumns wide("200");
      feeder_export::ProgressBar bar(c.enabled, ends[1], 10, c.delay);
      bar.Update(5, 1234);
      EXPECT_EQ(c.shows, bar.shown());
      bar.Finish();
      EXPECT_FALSE(bar.shown());
    }
    ::close(ends[1]);
    const std::string written = Drain(ends[0]);
    ::close(ends[0]);
    if (c.shows) {
      // The rate and the time left depend on the clock; the line is cleared to its length.
      const std::string start =
          "\r[###############...............]  50%  frame 5 of 10  1.2 kB written  ";
      const std::size_t end = written.find('\r', 1);
      ASSERT_NE(std::string::npos, end) << written;
      const std::string bar = written.substr(0, end);
      EXPECT_TRUE(bar.starts_with(start)) << bar;
      EXPECT_TRUE(bar.ends_with(" left")) << bar;
      EXPECT_NE(std::string::npos, bar.find(" frames/s  ")) << bar;
      EXPECT_EQ(bar + "\r" + std::string(bar.size() - 1, ' ') + "\r", written);
    } else {
      EXPECT_EQ("", written);
    }
  }
}

TEST(ExportQuote, LongTextKeepsItsFirstAndLastPartAndWholeCharacters) {
  EXPECT_EQ("'a.csv'", feeder_export::Quote("a.csv"));
  const std::string eighty(80, 'x');
  EXPECT_EQ("'" + eighty + "'", feeder_export::Quote(eighty));
  // One character over the limit of 80 brings in the cut: the first 30 and last 40 stay, so the 11
  // in the middle give way to the three dots.
  const std::string long81 = std::string(30, 'h') + std::string(11, 'm') + std::string(40, 't');
  EXPECT_EQ("'" + std::string(30, 'h') + "..." + std::string(40, 't') + "'",
            feeder_export::Quote(long81));
  // "x" and a hundred two-byte letters: byte 30 is the second half of a letter, so the head
  // ends before it; byte 161 (201 - 40) starts a letter.
  std::string letters = "x";
  for (int i = 0; i < 100; ++i) {
    letters += "\u00e9";
  }
  // The head comes to 29 bytes, 1 + 14 x 2; the fifteenth letter would take bytes 29 and 30 and be
  // split by a cut at 30.
  std::string head = "x";
  for (int i = 0; i < 14; ++i) {
    head += "\u00e9";
  }
  std::string tail;
  for (int i = 0; i < 20; ++i) {
    tail += "\u00e9";
  }
  EXPECT_EQ("'" + head + "..." + tail + "'", feeder_export::Quote(letters));
}

// What a terminal would act on (NUL, C0, DEL, C1, bytes of no character) is shown as an escape;
// printable text, Cyrillic included, is kept as it is.
TEST(ExportQuote, ControlCharactersAreEscaped) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"\x1B]0;x\x07\x1B[2J", "\\x1B]0;x\\x07\\x1B[2J"},
      {"a\0b"s, "a\\x00b"},
      {"\t\n\r", "\\t\\n\\r"},
      {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
      {"\xC2\x80\xC2\x9B[2J\xC2\x9F", "\\u0080\\u009B[2J\\u009F"},
      {"\xC2\xA0\u0444\u20AC\U0001F600~", "\xC2\xA0\u0444\u20AC\U0001F600~"},
      // Bytes that are no UTF-8 character: a lone C1 byte, a cut, an overlong ESC, a surrogate.
      {"\x9B\xC2 \xC0\x9B \xED\xA0\x80", "\\x9B\\xC2 \\xC0\\x9B \\xED\\xA0\\x80"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ("'" + shown + "'", feeder_export::Quote(text)) << shown;
  }
  // A long text is cut first, then escaped: the escapes do not count against the limit.
  const std::string bells(100, '\a');
  std::string head;
  std::string tail;
  for (int i = 0; i < 30; ++i) {
    head += "\\x07";
  }
  for (int i = 0; i < 40; ++i) {
    tail += "\\x07";
  }
  EXPECT_EQ("'" + head + "..." + tail + "'", feeder_export::Quote(bells));
}

// The estimates are low ones, so that the check refuses only an export that cannot fit, and
// the CSV's is close, so that it refuses those.
TEST(ExportSpace, EstimatesStayBelowTheFilesWritten) {
  ScratchFolder folder;
  Options o;
  // With every sixth frame drawn, 600 frames make 100 pictures.
  o.frames = 600;
  o.every = 6;
  o.gifPath = (folder / "a.gif").string();
  o.csvPath = (folder / "a.csv").string();
  ASSERT_FALSE(o.direction.Parse("100-400"));
  feeder_export::ExportEnvironment environment;
  std::string message;
  ASSERT_EQ(feeder_export::ExportStatus::Written, feeder_export::RunExport(o, environment, message))
      << message;
  const auto csv = static_cast<double>(std::filesystem::file_size(folder / "a.csv"));
  const auto gif = static_cast<double>(std::filesystem::file_size(folder / "a.gif"));
  const auto csvEstimate = static_cast<double>(feeder_export::EstimateCsvBytes(o));
  EXPECT_LE(csvEstimate, csv);
  // The estimate must lie between 80% and 100% of the real CSV size; the GIF's is held only to the
  // upper bound.
  EXPECT_GE(csvEstimate, 0.8 * csv);
  EXPECT_LE(static_cast<double>(feeder_export::EstimateGifBytes(o)), gif);

  EXPECT_EQ("999 B", feeder_export::FormatBytes(999));
  EXPECT_EQ("1.0 kB", feeder_export::FormatBytes(1000));
  // Rounded to one decimal this would read 1000.0 kB, so the next unit is taken.
  EXPECT_EQ("1.0 MB", feeder_export::FormatBytes(999'999));
  EXPECT_EQ("214.0 TB", feeder_export::FormatBytes(214'000'000'000'000));
}

// Counts the allocations of RunExport alone: the folder, paths and ranges are set up before
// counting starts, and it stops before the check and the clean-up.
long AllocationsOfAnExport(std::uint64_t frames) {
  ScratchFolder folder;
  Options o;
  o.frames = frames;
  o.pngPath = (folder / "a.png").string();
  o.gifPath = (folder / "a.gif").string();
  o.csvPath = (folder / "a.csv").string();
  // EXPECT and not ASSERT, since a fatal check cannot be used in a function that returns a value.
  EXPECT_FALSE(o.direction.Parse("3-"));
  feeder_export::ExportEnvironment environment;
  std::string message;
  StartCountingAllocations();
  const auto status = feeder_export::RunExport(o, environment, message);
  const long allocations = StopCountingAllocations();
  EXPECT_EQ(feeder_export::ExportStatus::Written, status) << message;
  return allocations;
}

// Compares two lengths instead of expecting zero, because setting up an export may allocate. Only
// a cost that grows with the 384 extra frames makes the counts differ.
TEST(ExportAllocation, FramesAllocateNothing) {
  const long few = AllocationsOfAnExport(16);
  const long many = AllocationsOfAnExport(400);
  EXPECT_EQ(few, many) << "allocations grow with the number of frames";
}

}  // namespace
