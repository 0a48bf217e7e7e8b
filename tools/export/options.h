// The command line of feeder-export: what to run and what to write.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/background.h"
#include "display/wave_kind.h"
#include "model/wave_model.h"
#include "platform/gdi/gdi.h"
#include "settings/frame_ranges.h"

namespace feeder_export {

// Upper limits that keep every count and every GIF field in range: 10^12 frames take days even
// without pictures, and a GIF delay is a 16-bit count of hundredths of a second, so the delay of
// K frames, K x 2.5 cs, must stay at or below 65535.
inline constexpr std::uint64_t kMaxFrames = 1'000'000'000'000;
inline constexpr std::uint32_t kMaxEvery = 26214;

struct Options {
  // The three parameters, as the dialog's initialisation leaves them unless given.
  float incidentAmplitude = WaveModel{}.incidentAmplitude;
  float reflectedAmplitude = WaveModel{}.reflectedAmplitude;
  float antinodeDistance = WaveModel{}.antinodeDistance;

  std::uint64_t frames = 1;
  FrameRanges direction;
  std::array<bool, kWaveCount> waveShown{true, true, true, true, true};  // WaveKind order
  COLORREF background = kDrawingBackground;

  std::string pngPath;  // empty: not written
  std::string linePngPath;
  std::string gifPath;
  std::string csvPath;   // "-": standard output
  bool csvLine = false;  // --csv-line: the line view's numbers as extra columns
  std::uint32_t every = 1;
  bool quiet = false;
  bool spaceCheck = true;  // false: --no-space-check
};

enum class Command { Run, Help, Version, Error };

struct ParseResult {
  Command command = Command::Error;
  Options options;
  std::string error;  // one line, for Command::Error
};

// Reads the arguments after the program name with CLI11: "--name value" or "--name=value", "-h"
// and "-q" as short forms. The word after an option is its value whatever it looks like, so a
// negative number needs no '='. --help and --version act where they stand: the values after
// them are not checked, but a word no option takes is an error wherever it stands.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// The --help text, made from the option table, and the --version line.
std::string HelpText();
std::string VersionText();

}  // namespace feeder_export
