#include "tools/export/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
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

std::string Quoted(std::string_view text) {
  return Quote(text);
}

// The rules of the values. Each reads `text` into `out` and returns an empty string, or returns
// what is wrong without the option's name (the parser puts it in front) and leaves `out`.

std::string CountRule(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  const auto value = ParseDigits(text);
  if (!value || *value < 1 || *value > max) {
    return Quoted(text) + " is not a whole number from 1 to " + std::to_string(max);
  }
  out = *value;
  return {};
}

// Reads a parameter as the Apply button does, but the whole text must be the number.
std::string ParameterRule(std::string_view text, float& out) {
  float value = 0.0f;
  const ScanResult scan = ScanFloat(text, value);
  if (!scan.converted) {
    return Quoted(text) + " is not a number";
  }
  if (scan.offset + scan.length != text.size()) {
    return Quoted(text) + " has text after the number";
  }
  out = value;
  return {};
}

std::string WavesRule(std::string_view text, std::array<bool, kWaveCount>& shown) {
  std::array<bool, kWaveCount> result = shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = text.substr(start, comma - start);
    const auto it = std::find(kWaveNames.begin(), kWaveNames.end(), name);
    if (name.empty()) {
      return "empty wave name in " + Quoted(text);
    }
    if (it == kWaveNames.end()) {
      return Quoted(name) + " is not a wave (U, Uf, Ur, Us, Ub)";
    }
    result[static_cast<std::size_t>(it - kWaveNames.begin())] = false;
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  shown = result;
  return {};
}

std::string ColourRule(std::string_view text, COLORREF& out) {
  const bool hex =
      text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      });
  std::uint32_t rgb = 0;
  if (!hex || std::from_chars(text.data(), text.data() + 6, rgb, 16).ec != std::errc()) {
    return Quoted(text) + " is not a colour in the form RRGGBB";
  }
  out = RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
            static_cast<std::uint8_t>(rgb & 0xFFu));
  return {};
}

std::string RangesRule(std::string_view text, FrameRanges& out) {
  std::string error;
  out.Parse(text, error);
  return error;
}

// The checks that need the whole command line.
bool CheckCombination(const Options& o, bool everyGiven, std::string& error) {
  if (o.pngPath.empty() && o.gifPath.empty() && o.csvPath.empty()) {
    error = "nothing to write: give --png, --gif or --csv";
    return false;
  }
  if (o.pngPath == "-" || o.gifPath == "-") {
    error = std::string(o.pngPath == "-" ? "--png" : "--gif") +
            ": standard output ('-') is only for --csv";
    return false;
  }
  if (everyGiven && o.gifPath.empty()) {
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

}  // namespace

namespace {

// The options that take a value, and those that take none.
constexpr std::array<std::string_view, 11> kValueOptions{
    "uf", "ur", "d", "frames", "direction", "hide", "png", "gif", "every", "csv", "background"};
constexpr std::array<std::string_view, 4> kFlags{"quiet", "no-space-check", "help", "version"};

// A word the parser takes for an option rather than a value: a dash and more, but no negative
// number.
bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9') && word[1] != '.';
}

// Where CLI11's part of the line ends. --help and --version end the reading where they stand:
// what follows them is not looked at, what comes before must be right; CLI11 reads the whole
// line before it acts on a flag, so the line is cut at the first of them. "--" ends the
// options, and this program takes no operands: CLI11 (2.1) may still read an option after it,
// so the line is cut there as well and what follows is refused by the caller.
struct Cut {
  std::size_t options = 0;   // the arguments CLI11 parses
  std::size_t operands = 0;  // where the words after "--" begin; the size when there is none
  Command command = Command::Run;
};

Cut CutLine(std::span<const std::string_view> args) {
  Cut cut{args.size(), args.size(), Command::Run};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      cut.options = i;
      cut.operands = i + 1;
      return cut;
    }
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      cut.options = i;
      cut.command = arg == "--version" ? Command::Version : Command::Help;
      return cut;
    }
    const bool takesValue =
        arg.starts_with("--") &&
        std::find(kValueOptions.begin(), kValueOptions.end(), arg.substr(2)) != kValueOptions.end();
    if (takesValue && i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      ++i;  // its value, whatever it reads
    }
  }
  return cut;
}

// One option with a value: what CLI11 collected for it (every occurrence, so that a repeated
// option can be refused by name) and the rule that reads it.
struct ValueOption {
  std::string name;  // with the leading "--"
  std::function<std::string(std::string_view)> rule;
  std::vector<std::string> given;
};

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult result;
  Options& o = result.options;
  auto fail = [&result](std::string message) {
    result.command = Command::Error;
    result.error = std::move(message);
    return result;
  };
  const Cut cut = CutLine(args);
  const std::size_t count = cut.options;

  std::vector<ValueOption> values;
  values.reserve(kValueOptions.size());
  auto value = [&values](std::string_view name, std::function<std::string(std::string_view)> rule) {
    values.push_back({"--" + std::string(name), std::move(rule), {}});
  };
  std::uint64_t every = 1;
  value("uf", [&o](std::string_view t) { return ParameterRule(t, o.incidentAmplitude); });
  value("ur", [&o](std::string_view t) { return ParameterRule(t, o.reflectedAmplitude); });
  value("d", [&o](std::string_view t) { return ParameterRule(t, o.antinodeDistance); });
  value("frames", [&o](std::string_view t) { return CountRule(t, kMaxFrames, o.frames); });
  value("direction", [&o](std::string_view t) { return RangesRule(t, o.direction); });
  value("hide", [&o](std::string_view t) { return WavesRule(t, o.waveShown); });
  value("png", [&o](std::string_view t) { return (o.pngPath = t, std::string()); });
  value("gif", [&o](std::string_view t) { return (o.gifPath = t, std::string()); });
  value("every", [&every](std::string_view t) { return CountRule(t, kMaxEvery, every); });
  value("csv", [&o](std::string_view t) { return (o.csvPath = t, std::string()); });
  value("background", [&o](std::string_view t) { return ColourRule(t, o.background); });

  CLI::App app;
  app.set_help_flag();  // the help text is the program's own, and --help stops the reading
  app.allow_extras();   // unknown words are reported below, in the program's words
  for (ValueOption& v : values) {
    // The rule checks and reads each value as CLI11 collects it; an empty one is left for
    // "needs a value" below. A line with any fault gives no options, so a value read from a
    // line that fails later does no harm.
    CLI::Validator check(
        [rule = v.rule](std::string& text) { return text.empty() ? std::string() : rule(text); },
        "");
    app.add_option(v.name, v.given)
        ->expected(0, 1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(check);
  }
  bool flagSeen = false;
  app.add_flag("-q,--quiet", o.quiet)->disable_flag_override();
  app.add_flag("--no-space-check", flagSeen)->disable_flag_override();
  app.add_flag("--help", flagSeen)->disable_flag_override();
  app.add_flag("--version", flagSeen)->disable_flag_override();

  std::vector<std::string> reversed(
      args.rbegin() + static_cast<std::ptrdiff_t>(args.size() - count), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ValidationError& e) {
    return fail(e.what());  // "--name: " and the rule's reason
  } catch (const CLI::ArgumentMismatch& e) {
    // A flag given a value ("--quiet=yes"): CLI11 names it in words of its own.
    for (std::size_t i = 0; i < count; ++i) {
      for (std::string_view flag : kFlags) {
        const std::string dashed = "--" + std::string(flag);
        if (args[i].starts_with(dashed + "=")) {
          return fail("option " + Quoted(dashed) + " takes no value");
        }
      }
    }
    return fail(e.what());
  } catch (const CLI::Error& e) {
    return fail(e.what());
  }

  for (const std::string& word : app.remaining()) {
    if (LooksLikeOption(word)) {
      const std::string_view option = std::string_view(word).substr(0, word.find('='));
      return fail("unknown option " + Quoted(word.starts_with("--") ? option : word));
    }
    return fail("unexpected argument " + Quoted(word));
  }
  for (const ValueOption& v : values) {
    if (v.given.size() > 1) {
      return fail("option " + Quoted(v.name) + " is given more than once");
    }
    if (v.given.size() == 1 && v.given.front().empty()) {
      return fail("option " + Quoted(v.name) + " needs a value");
    }
  }
  if (cut.operands < args.size()) {
    return fail("unexpected argument " + Quoted(args[cut.operands]));
  }
  if (cut.command != Command::Run) {
    result.command = cut.command;
    return result;
  }
  o.every = static_cast<std::uint32_t>(every);
  o.spaceCheck = app.count("--no-space-check") == 0;
  if (!CheckCombination(o, app.count("--every") > 0, result.error)) {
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
    before keeps its contents. Before the first frame every destination is
    checked: its folder must allow the rename (in a sticky folder such as
    /tmp the file must be yours or the folder's), and the outputs must fit
    in the free space of their file systems. Should a rename still fail at
    the end, the files already replaced are put back. Data already sent to
    the standard output, a pipe or a device cannot be taken back.

    A replaced file keeps its permissions (without the set-user-ID,
    set-group-ID and sticky bits) and, where that is permitted, its owner and
    group. A symbolic link is followed and the file it points to replaced;
    if that file does not exist it is created. A loop of links is refused.
    No two outputs may be the same file, however they are named (a link, a
    hard link, /dev/stdout beside --csv -); devices such as /dev/null may
    take several, but not the terminal that shows the data of --csv -.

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
        if that is a terminal, once the export has run for a second; it shows
        the frames done, the rate and the time left.
    --no-space-check
        Start the export even when the estimated size of an output is more
        than the free space of its file system. Without it such an export is
        refused with the size needed and the space free. The estimate counts
        the rows of --csv and at least 23 bytes for each picture of --gif.
    -h, --help
        Show this text and exit.
    --version
        Show the version and exit.

    A value may follow its option as the next argument or after '='
    (--frames=400). A next argument that looks like an option (-x, --name;
    a negative number does not) is not taken as a value: write such a file
    name after '=' (--csv=-x) or as ./-x. Nothing is written to the standard
    output except the data of --csv -.

EXIT STATUS
    0   Every output was written.
    1   The export failed: a file could not be written or replaced, or an
        output would not fit (the message names the file and the reason). No
        file was written or replaced.
    2   The command line is wrong, or two outputs are the same file; the
        message names the problem. Nothing was written.

    SIGINT (Ctrl+C), SIGTERM or SIGHUP end the export at once, also while it
    waits for a pipe: it removes its temporary files, reports
    "interrupted; no file was written or replaced", and ends by that signal,
    as the shell expects (status 128 + N: 130 for Ctrl+C).

    When the reader of the standard output goes away (--csv - | head), the
    export stops without a message and ends by SIGPIPE, as the standard
    tools do (status 141; a shell reports it for a pipeline only with
    pipefail). No file was written or replaced.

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
