#include "tools/export/options.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iterator>
#include <memory>

#include "settings/quote.h"
#include "settings/value_rules.h"
#include "tools/export/output_file.h"

#ifndef FEEDER_VERSION
#define FEEDER_VERSION "unknown"
#endif

namespace feeder_export {
namespace {

constexpr const char* kVersion = "feeder-export " FEEDER_VERSION;
constexpr const char* kAbout =
    "The feeder animation as a picture, a GIF or phasor data.\n"
    "The frames walk along the line at one instant, from a voltage antinode, until\n"
    "the direction box stops the walk; then time passes at one point.\n"
    "|Gamma| = Ur/Uf, SWR = (Uf + Ur)/|Uf - Ur|. Defaults are in parentheses.";

// The rules of the values. Each reads `text` into `out` and returns an empty string, or returns
// what is wrong without the option's name (CLI11 puts it in front) and leaves `out`.

std::string Said(const std::optional<ValueError>& error) {
  return error ? Describe(*error) : std::string();
}

// The word after an option is its value whatever it looks like, so that a negative number needs
// no '='. A file name that looks like an option is refused: it is most likely a forgotten one.
std::string FileRule(std::string_view text, bool standardOutput, std::string& out) {
  if (text == "-" && !standardOutput) {
    return "standard output ('-') is only for --csv";
  }
  if (text.empty()) {
    return "the file name is empty";
  }
  if (text.size() > 1 && text[0] == '-') {
    return Quote(text) + " looks like an option; write " + Quote("./" + std::string(text)) +
           " for a file of that name";
  }
  out = text;
  return {};
}

// The checks that need the whole command line.
bool CheckCombination(const Options& o, std::string& error) {
  struct Named {
    std::string_view option;
    const std::string& path;
  };
  const Named outputs[] = {{"--png", o.pngPath},
                           {"--line-png", o.linePngPath},
                           {"--gif", o.gifPath},
                           {"--csv", o.csvPath}};
  constexpr std::size_t kOutputs = std::size(outputs);
  for (std::size_t i = 0; i < kOutputs; ++i) {
    for (std::size_t j = i + 1; j < kOutputs; ++j) {
      const Named& a = outputs[i];
      const Named& b = outputs[j];
      if (a.path.empty() || b.path.empty() || !SameFile(a.path, b.path)) {
        continue;
      }
      if (b.path == "-") {  // only --csv, the last, may be "-"
        error = std::string(a.option) + " " + Quote(a.path) +
                " is the standard output, where --csv - writes";
      } else {
        error = std::string(a.option) + " and " + std::string(b.option) + " name the same file " +
                Quote(b.path);
      }
      return false;
    }
  }
  if (o.csvLine && o.csvPath.empty()) {
    error = "--csv-line adds columns to --csv, which is not given";
    return false;
  }
  if (!o.gifPath.empty() && o.every > o.frames) {
    error = "--every " + std::to_string(o.every) + " is more than --frames " +
            std::to_string(o.frames) + ": the GIF would have no picture";
    return false;
  }
  return true;
}

// The help lists the groups in the order they are declared and the other options last.
class HelpFormat : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    std::string text = make_description(app) + make_usage(app, name);
    for (const CLI::App* group : app->get_subcommands({})) {
      text += make_group(group->get_group(), false, group->get_options());
    }
    return text + make_groups(app, mode) + "\n" + make_footer(app);
  }
};

// The option table: every option with its line of help and the rule that reads its value into
// `o`. With actWhereRead, --help and --version act as soon as they are read, so what follows
// them is not looked at; without it they act once every word has been read.
void DeclareOptions(CLI::App& app, Options& o, bool actWhereRead = true) {
  app.formatter(std::make_shared<HelpFormat>());
  app.footer(
      "The manual page, man feeder-export, says what the outputs hold, what an export\n"
      "promises, its exit statuses and signals, and gives examples.");
  const auto group = [&app](const std::string& name) {
    CLI::App* options = app.add_option_group(name);
    options->set_help_flag();  // a group would list a copy of the help flag
    return options;
  };
  const auto value = [](CLI::App* in, const std::string& name, const std::string& type,
                        const std::string& help,
                        std::function<std::string(std::string_view)> rule) {
    const auto read = [name, rule = std::move(rule)](const std::string& text) {
      const std::string error = rule(text);
      if (!error.empty()) {
        throw CLI::ValidationError(name, error);
      }
    };
    return in->add_option_function<std::string>(name, read, help)->type_name(type);
  };

  CLI::App* model = group("The model");
  value(model, "--uf", "NUMBER", "amplitude of the incident wave Uf (120)",
        [&o](std::string_view t) { return Said(ReadParameter(t, o.incidentAmplitude)); });
  value(model, "--ur", "NUMBER", "amplitude of the reflected wave Ur (80)",
        [&o](std::string_view t) { return Said(ReadParameter(t, o.reflectedAmplitude)); });
  value(model, "--d", "NUMBER", "the instant: both phasors start at 2 pi d (0.14)",
        [&o](std::string_view t) { return Said(ReadParameter(t, o.antinodeDistance)); });

  CLI::App* animation = group("The animation");
  value(animation, "--frames", "N", "frames to run, 1 to 10^12 (1)",
        [&o](std::string_view t) { return Said(ReadCount(t, kMaxFrames, o.frames)); });
  value(animation, "--direction", "RANGES", "frames with the direction box ticked: N,N-M,N-",
        [&o](std::string_view t) { return Said(o.direction.Parse(t)); });
  value(animation, "--hide", "WAVES", "waves the sweep leaves out: U,Uf,Ur,Us,Ub",
        [&o](std::string_view t) { return Said(ReadHiddenWaves(t, o.waveShown)); });
  value(animation, "--background", "RRGGBB", "colour of the drawing area (F0F0F0)",
        [&o](std::string_view t) { return Said(ReadColour(t, o.background)); });

  CLI::App* outputs = group("The outputs, at least one");
  outputs->require_option(1, 0);
  value(outputs, "--png", "FILE", "the drawing area after the last frame, as PNG",
        [&o](std::string_view t) { return FileRule(t, false, o.pngPath); });
  value(outputs, "--line-png", "FILE", "the line view after the last frame, as PNG",
        [&o](std::string_view t) { return FileRule(t, false, o.linePngPath); });
  CLI::Option* gif = value(outputs, "--gif", "FILE", "an animated GIF of every K-th frame",
                           [&o](std::string_view t) { return FileRule(t, false, o.gifPath); });
  value(outputs, "--csv", "FILE", "the phasors of every frame; - is standard output",
        [&o](std::string_view t) { return FileRule(t, true, o.csvPath); });
  value(animation, "--every", "K", "put every K-th frame into the GIF (1)",
        [&o](std::string_view t) {
          std::uint64_t every = 1;
          const std::string error = Said(ReadCount(t, kMaxEvery, every));
          o.every = static_cast<std::uint32_t>(every);
          return error;
        })
      ->needs(gif);

  // Switches: an option that takes no value, so that "-q=1" is refused by its name rather than
  // read as -q followed by an unknown "-=1". A repeated switch is the same switch.
  const auto on = [&app](const std::string& names, const std::string& help,
                         std::function<void()> set) {
    app.add_option_function<std::string>(
           names, [set = std::move(set)](const std::string&) { set(); }, help)
        ->expected(0, 1)
        ->type_name("")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Validator(
            [](const std::string& text) { return Quote(text) + " given, but it takes no value"; },
            ""))
        ->group("Other options");
  };
  on("-q,--quiet", "show no progress bar", [&o] { o.quiet = true; });
  on("--csv-line", "add |Gamma|, SWR and where the point is to --csv", [&o] { o.csvLine = true; });
  on("--no-space-check", "write even when the outputs may not fit", [&o] { o.spaceCheck = false; });
  app.set_help_flag("-h,--help", "show this help and exit")
      ->group("Other options")
      ->trigger_on_parse(actWhereRead)
      ->each([](const std::string&) { throw CLI::CallForHelp(); });
  app.set_version_flag("--version", std::string(kVersion), "show the version and exit")
      ->group("Other options")
      ->trigger_on_parse(actWhereRead);
  app.allow_extras();  // ParseCommandLine reports the words no option takes
}

// The words no option takes anywhere on the command line, in the order given, also after a
// --help or --version that stopped the reading: the values are read but not checked.
std::vector<std::string> LeftOverAnywhere(std::span<const std::string_view> args) {
  CLI::App app(kAbout, "feeder-export");
  Options unused;
  DeclareOptions(app, unused, false);
  std::vector<std::string> words(args.rbegin(), args.rend());
  try {
    app.parse(words);
  } catch (const CLI::Error&) {
    // Every word has been sorted by now (a value's rule, --help and --version, the required
    // outputs act after the reading); only a missing value ends it early.
  }
  return app.remaining();
}

// CLI11's message for left-over words, which would list them from the last.
std::string UnexpectedWords(const std::vector<std::string>& words) {
  return CLI::ExtrasError(std::vector<std::string>(words.rbegin(), words.rend())).what();
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult result;
  CLI::App app(kAbout, "feeder-export");
  DeclareOptions(app, result.options);
  // CLI11 reads the words from the back of the vector.
  std::vector<std::string> words(args.rbegin(), args.rend());
  try {
    app.parse(words);
  } catch (const CLI::CallForHelp&) {
    result.command = Command::Help;
  } catch (const CLI::CallForVersion&) {
    result.command = Command::Version;
  } catch (const CLI::Error& e) {
    result.error = e.what();
    return result;
  }
  // An unknown option is a mistake wherever it stands, beside --help or --version too.
  const std::vector<std::string> leftOver =
      result.command == Command::Error ? app.remaining() : LeftOverAnywhere(args);
  if (!leftOver.empty()) {
    result.command = Command::Error;
    result.error = UnexpectedWords(leftOver);
    return result;
  }
  if (result.command != Command::Error) {
    return result;
  }
  if (CheckCombination(result.options, result.error)) {
    result.command = Command::Run;
  }
  return result;
}

std::string HelpText() {
  CLI::App app(kAbout, "feeder-export");
  Options unused;
  DeclareOptions(app, unused);
  return app.help();
}

std::string VersionText() {
  return std::string(kVersion) + "\n";
}

}  // namespace feeder_export
