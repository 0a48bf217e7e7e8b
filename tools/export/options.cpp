#include "tools/export/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "text/number_text.h"
#include "tools/export/output_file.h"
#include "tools/export/quote.h"

#ifndef FEEDER_VERSION
#define FEEDER_VERSION "unknown"
#endif

namespace feeder_export {
namespace {

constexpr std::array<std::string_view, kWaveCount> kWaveNames{"U", "Uf", "Ur", "Us", "Ub"};

enum class Opt {
  Uf,
  Ur,
  D,
  Frames,
  Direction,
  Hide,
  Png,
  Gif,
  Every,
  Csv,
  Background,
  Quiet,
  NoSpaceCheck,
  Help,
  Version,
};
constexpr std::size_t kOptCount = 15;

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  Opt id;
  bool takesValue;
};

constexpr std::array<OptionSpec, kOptCount> kOptions{{
    {"uf", Opt::Uf, true},
    {"ur", Opt::Ur, true},
    {"d", Opt::D, true},
    {"frames", Opt::Frames, true},
    {"direction", Opt::Direction, true},
    {"hide", Opt::Hide, true},
    {"png", Opt::Png, true},
    {"gif", Opt::Gif, true},
    {"every", Opt::Every, true},
    {"csv", Opt::Csv, true},
    {"background", Opt::Background, true},
    {"quiet", Opt::Quiet, false},
    {"no-space-check", Opt::NoSpaceCheck, false},
    {"help", Opt::Help, false},
    {"version", Opt::Version, false},
}};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.name == name) {
      return &spec;
    }
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  return Quote(text);
}

// A whole number written with decimal digits only: no sign, no spaces.
std::optional<std::uint64_t> ParseDigits(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;  // too large for 64 bits
  }
  return value;
}

bool ParseCount(std::string_view option, std::string_view text, std::uint64_t max,
                std::uint64_t& out, std::string& error) {
  const auto value = ParseDigits(text);
  if (!value || *value < 1 || *value > max) {
    error = "--" + std::string(option) + ": " + Quoted(text) + " is not a whole number from 1 to " +
            std::to_string(max);
    return false;
  }
  out = *value;
  return true;
}

// Reads a parameter as the Apply button does, but the whole text must be the number.
bool ParseParameter(std::string_view option, std::string_view text, float& out,
                    std::string& error) {
  float value = 0.0f;
  const ScanResult scan = ScanFloat(text, value);
  if (!scan.converted) {
    error = "--" + std::string(option) + ": " + Quoted(text) + " is not a number";
    return false;
  }
  if (scan.offset + scan.length != text.size()) {
    error = "--" + std::string(option) + ": " + Quoted(text) + " has text after the number";
    return false;
  }
  out = value;
  return true;
}

bool ParseWaves(std::string_view text, std::array<bool, kWaveCount>& shown, std::string& error) {
  std::array<bool, kWaveCount> result = shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = text.substr(start, comma - start);
    const auto it = std::find(kWaveNames.begin(), kWaveNames.end(), name);
    if (name.empty()) {
      error = "--hide: empty wave name in " + Quoted(text);
      return false;
    }
    if (it == kWaveNames.end()) {
      error = "--hide: " + Quoted(name) + " is not a wave (U, Uf, Ur, Us, Ub)";
      return false;
    }
    result[static_cast<std::size_t>(it - kWaveNames.begin())] = false;
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  shown = result;
  return true;
}

bool ParseColour(std::string_view text, COLORREF& out, std::string& error) {
  const bool hex =
      text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      });
  std::uint32_t rgb = 0;
  if (!hex || std::from_chars(text.data(), text.data() + 6, rgb, 16).ec != std::errc()) {
    error = "--background: " + Quoted(text) + " is not a colour in the form RRGGBB";
    return false;
  }
  out = RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
            static_cast<std::uint8_t>(rgb & 0xFFu));
  return true;
}

// What a destination is on the disk, to tell whether two name the same file: the device and
// inode of the file ("-": of the standard output), or for a file yet to be made those of its
// folder and its name.
struct Identity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;     // the new file's name in the folder; empty for an existing file
  bool shared = false;  // a character device such as /dev/null, which outputs may share
};

Identity IdentityOf(const std::string& path) {
  Identity id;
  struct stat st {};
  if (path == "-") {
    id.known = ::fstat(STDOUT_FILENO, &st) == 0;
  } else {
    std::string target;
    if (!FollowLinks(path, target)) {
      return id;
    }
    if (::stat(target.c_str(), &st) == 0) {
      id.known = true;
    } else {
      const std::filesystem::path p(target);
      const std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
      id.known = ::stat(folder.c_str(), &st) == 0;
      id.name = p.filename().string();
    }
  }
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.shared = id.known && id.name.empty() && S_ISCHR(st.st_mode);
  return id;
}

bool SameFile(const std::string& a, const std::string& b) {
  const Identity ia = IdentityOf(a);
  const Identity ib = IdentityOf(b);
  if (!ia.known || !ib.known) {
    return a == b;  // a file that cannot be looked at fails when it is opened
  }
  return ia.device == ib.device && ia.inode == ib.inode && ia.name == ib.name &&
         !(ia.shared && ib.shared);
}

// The checks that need the whole command line.
bool CheckCombination(const Options& o, const std::array<bool, kOptCount>& seen,
                      std::string& error) {
  if (o.pngPath.empty() && o.gifPath.empty() && o.csvPath.empty()) {
    error = "nothing to write: give --png, --gif or --csv";
    return false;
  }
  if (o.pngPath == "-" || o.gifPath == "-") {
    error = std::string(o.pngPath == "-" ? "--png" : "--gif") +
            ": standard output ('-') is only for --csv";
    return false;
  }
  if (seen[static_cast<std::size_t>(Opt::Every)] && o.gifPath.empty()) {
    error = "--every applies only to --gif";
    return false;
  }
  struct Named {
    std::string_view option;
    const std::string& path;
  };
  const Named outputs[] = {{"--png", o.pngPath}, {"--gif", o.gifPath}, {"--csv", o.csvPath}};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i + 1; j < 3; ++j) {
      const Named& a = outputs[i];
      const Named& b = outputs[j];
      if (a.path.empty() || b.path.empty() || !SameFile(a.path, b.path)) {
        continue;
      }
      if (a.path == "-" || b.path == "-") {
        const Named& named = a.path == "-" ? b : a;
        const Named& dash = a.path == "-" ? a : b;
        error = std::string(named.option) + " " + Quoted(named.path) +
                " is the standard output, where " + std::string(dash.option) + " - writes";
      } else {
        error = std::string(a.option) + " and " + std::string(b.option) + " name the same file " +
                Quoted(b.path);
      }
      return false;
    }
  }
  if (!o.gifPath.empty() && o.every > o.frames) {
    error = "--every " + std::to_string(o.every) + " is more than --frames " +
            std::to_string(o.frames) + ": the GIF would have no picture";
    return false;
  }
  return true;
}

bool Apply(Opt id, std::string_view value, Options& o, std::string& error) {
  switch (id) {
    case Opt::Uf:
      return ParseParameter("uf", value, o.incidentAmplitude, error);
    case Opt::Ur:
      return ParseParameter("ur", value, o.reflectedAmplitude, error);
    case Opt::D:
      return ParseParameter("d", value, o.antinodeDistance, error);
    case Opt::Frames:
      return ParseCount("frames", value, kMaxFrames, o.frames, error);
    case Opt::Every: {
      std::uint64_t every = 0;
      if (!ParseCount("every", value, kMaxEvery, every, error)) {
        return false;
      }
      o.every = static_cast<std::uint32_t>(every);
      return true;
    }
    case Opt::Direction:
      return o.direction.Parse(value, error);
    case Opt::Hide:
      return ParseWaves(value, o.waveShown, error);
    case Opt::Background:
      return ParseColour(value, o.background, error);
    case Opt::Png:
      o.pngPath = value;
      return true;
    case Opt::Gif:
      o.gifPath = value;
      return true;
    case Opt::Csv:
      o.csvPath = value;
      return true;
    case Opt::Quiet:
      o.quiet = true;
      return true;
    case Opt::NoSpaceCheck:
      o.spaceCheck = false;
      return true;
    case Opt::Help:
    case Opt::Version:
      return true;
  }
  return true;
}

}  // namespace

bool FrameRanges::Parse(std::string_view text, std::string& error) {
  std::vector<Range> parsed;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = ParseDigits(item.substr(0, dash));
    std::optional<std::uint64_t> last = first;
    if (dash != std::string_view::npos) {
      const std::string_view tail = item.substr(dash + 1);
      last = tail.empty() ? std::optional<std::uint64_t>(kOpenEnd) : ParseDigits(tail);
    }
    if (item.empty()) {
      error = "--direction: empty range in " + Quoted(text);
      return false;
    }
    if (!first || !last) {
      error = "--direction: " + Quoted(item) + " is not a range (N, N-M or N-)";
      return false;
    }
    if (*first == 0) {
      error = "--direction: " + Quoted(item) + " starts at frame 0; frames count from 1";
      return false;
    }
    if (*last < *first) {
      error = "--direction: " + Quoted(item) + " ends before it starts";
      return false;
    }
    parsed.push_back({*first, *last});
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  std::sort(parsed.begin(), parsed.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<Range> merged;
  for (const Range& r : parsed) {
    // Overlapping and touching ranges become one.
    if (!merged.empty() && (merged.back().last == kOpenEnd || r.first <= merged.back().last + 1)) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  ranges_ = std::move(merged);
  return true;
}

bool FrameRanges::Contains(std::uint64_t frame) const {
  // The last range that starts at or before the frame is the only one that can hold it.
  const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), frame,
                                      [](std::uint64_t f, const Range& r) { return f < r.first; });
  return after != ranges_.begin() && frame <= std::prev(after)->last;
}

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult result;
  Options& o = result.options;
  std::array<bool, kOptCount> seen{};
  bool operandsOnly = false;
  auto fail = [&result](std::string message) {
    result.command = Command::Error;
    result.error = std::move(message);
    return result;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const OptionSpec* spec = nullptr;
    std::optional<std::string_view> inlineValue;
    if (operandsOnly) {
      return fail("unexpected argument " + Quoted(arg));
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      const std::size_t equals = body.find('=');
      spec = FindOption(body.substr(0, equals));
      if (spec == nullptr) {
        return fail("unknown option " + Quoted(arg.substr(0, 2 + std::min(equals, body.size()))));
      }
      if (equals != std::string_view::npos) {
        inlineValue = body.substr(equals + 1);
      }
    } else if (arg == "-h") {
      spec = FindOption("help");
    } else if (arg == "-q") {
      spec = FindOption("quiet");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + Quoted(arg));
    } else {
      return fail("unexpected argument " + Quoted(arg));
    }

    const std::string dashed = "--" + std::string(spec->name);
    const auto index = static_cast<std::size_t>(spec->id);
    std::string_view value;
    if (spec->takesValue) {
      if (seen[index]) {
        return fail("option " + Quoted(dashed) + " is given more than once");
      }
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        // A following "--name" is the next option, not a value: "--png --gif x" lacks a file.
        value = args[++i];
      }
      if (value.empty()) {
        return fail("option " + Quoted(dashed) + " needs a value");
      }
    } else if (inlineValue) {
      return fail("option " + Quoted(dashed) + " takes no value");
    }
    seen[index] = true;

    if (spec->id == Opt::Help || spec->id == Opt::Version) {
      result.command = spec->id == Opt::Help ? Command::Help : Command::Version;
      return result;
    }
    if (!Apply(spec->id, value, o, result.error)) {
      return fail(result.error);
    }
  }

  if (!CheckCombination(o, seen, result.error)) {
    return fail(result.error);
  }
  result.command = Command::Run;
  return result;
}

std::string VersionText() {
  return "feeder-export " FEEDER_VERSION "\n";
}

std::string_view HelpText() {
  return R"(NAME
    feeder-export - the feeder animation as a picture, a GIF or phasor data

SYNOPSIS
    feeder-export [OPTION]... {--png FILE | --gif FILE | --csv FILE}...

DESCRIPTION
    Runs the animation of the feeder model without a window, exactly as the
    program runs it with the Pause box clear: frame 1 is the first paint after
    start-up, and every later frame is one 25 ms tick (both phases advance by
    0.012 rad) followed by one repaint of the 600 x 400 drawing area. The
    model, the trace history, the pens and the pixels are the program's own.

    At least one output is required, and any combination may be given:
      --png   the drawing area after the last frame;
      --gif   an animation of every K-th frame;
      --csv   the phasors of every frame, one row per frame.

    Each file is written to a temporary file in its destination folder and
    renamed into place only when every output is complete. An export that
    fails or is interrupted leaves no partial file, and a file that existed
    before keeps its contents.

OPTIONS
  The model
    --uf NUMBER
        Amplitude of the incident wave Uf, in pixels of the diagram.
        Default 120.
    --ur NUMBER
        Amplitude of the reflected wave Ur. Default 80.
    --d NUMBER
        Distance of the observed point from the voltage antinode, in
        wavelengths. Default 0.14.

    A NUMBER is read as the program's Apply button reads it: an optional
    sign, digits with an optional '.' and fraction, an optional exponent
    (1.5e3). The decimal point is '.' whatever the locale. Nothing may follow
    the number. Values beyond the range of a float become infinities.

  The animation
    --frames N
        Number of frames to run, 1 to 1000000000000. Default 1.
    --direction RANGES
        Frames at which the direction box is ticked: a comma-separated list
        of N (one frame), N-M (frames N to M) and N- (frame N and all later
        ones), for example 100-900,1500-. While the box is ticked, the
        reflected phasor reverses its rotation when the magnitude of U next
        rises through the threshold; clearing the box turns it back.
        Default: never ticked.
    --hide WAVES
        Waves whose box is cleared, so that the time sweep does not draw
        them: a comma-separated list of U, Uf, Ur, Us and Ub.
        Default: every wave is drawn.
    --background RRGGBB
        Colour the drawing area is erased to before each frame, as six
        hexadecimal digits. Default F0F0F0, the window's background.

  The outputs
    --png FILE
        Write the 600 x 400 drawing area after the last frame as an RGB PNG
        image.
    --gif FILE
        Write an endlessly looping animated GIF of the frames K, 2K, 3K, ...
        up to --frames. It is lossless: every pixel is the program's. Each
        picture after the first stores only the rectangle that changed.
        The delays are whole hundredths of a second chosen so that the GIF
        keeps the program's pace of K x 25 ms a picture: for K = 1 they
        alternate between 3 and 2, and their sum always stays within half a
        hundredth of pictures x K x 25 ms.
    --every K
        Put every K-th frame into the GIF: 1 to 26214, and at most --frames.
        Default 1.
    --csv FILE
        Write the phasor data: a header row, then one row per frame. FILE '-'
        is the standard output. The columns:
          frame              the frame number, from 1
          incidentPhase, reflectedPhase
                             the phases the frame used, in radians
          rotationSign, reversalArmed, reversalThreshold, previousMagnitude
                             the state of the rotation rule after the frame
          incident.re, incident.im, reflected.re, reflected.im,
          total.re, total.im, standing.re, standing.im,
          traveling.re, traveling.im
                             the five phasors, in pixels of the diagram
          magnitude          the magnitude of U, in double precision
        Every number is the shortest text that reads back to the same float
        (the magnitude: double), with '.' as the decimal point; nan, inf and
        -inf stand for themselves.

  Other options
    -q, --quiet
        Show no progress bar. Otherwise a bar appears on the standard error,
        if that is a terminal, once the export has run for a second.
    -h, --help
        Show this text and exit.
    --version
        Show the version and exit.

    A value may follow its option as the next argument or after '='
    (--frames=400). Nothing is written to the standard output except the
    data of --csv -.

EXIT STATUS
    0   Every output was written.
    1   The export failed: a file could not be written (the message names the
        file and the reason), or it was interrupted. No file was written or
        replaced.
    2   The command line is wrong; the message names the problem. Nothing was
        written.

EXAMPLES
    feeder-export --frames 2000 --gif waves.gif
        50 seconds of the animation as a GIF that plays at the program's
        speed.

    feeder-export --frames 2000 --every 4 --gif waves.gif
        The same with a quarter of the pictures, each shown for 100 ms.

    feeder-export --frames 524 --csv - | head
        The phasor data of about one turn of the incident phasor, on the
        standard output.

    feeder-export --frames 3000 --direction 200-2000 --csv turn.csv \
                  --png turn.png
        Ticks the direction box from frame 200 to frame 2000; writes the
        data and the last picture.

    feeder-export --uf 100 --ur 100 --hide Uf,Ur --frames 400 --png st.png
        A pure standing wave, with only U, Us and Ub on the sweep.
)";
}

}  // namespace feeder_export
