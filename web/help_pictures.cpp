// One picture of the help document, drawn in the page's build, which has no feeder-export of
// its own: the drawing area after the frames that feeder-export's options name, as
// feeder-export --png draws it (the same frames, read by the same rules), written as raw RGB
// bytes, row by row, for web/embed_help.mjs to put into the page. Runs under Node.js:
//   node help_pictures.js OUTPUT --frames N [--uf X] [--ur X] [--d X] [--direction RANGES]
//                                           [--hide WAVES]
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/value_rules.h"
#include "tools/export/animation.h"
#include "tools/export/options.h"

namespace {

using feeder_export::ValueError;

// Reads "--name value" pairs into options; false with a message on the first it cannot read.
bool ReadOptions(int argc, char** argv, feeder_export::Options& o, std::string& message) {
  for (int i = 2; i < argc; i += 2) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) {
      message = std::string(name) + " has no value";
      return false;
    }
    const std::string_view value = argv[i + 1];
    std::optional<ValueError> error;
    if (name == "--frames") {
      error = feeder_export::ReadCount(value, feeder_export::kMaxFrames, o.frames);
    } else if (name == "--uf") {
      error = feeder_export::ReadParameter(value, o.incidentAmplitude);
    } else if (name == "--ur") {
      error = feeder_export::ReadParameter(value, o.reflectedAmplitude);
    } else if (name == "--d") {
      error = feeder_export::ReadParameter(value, o.antinodeDistance);
    } else if (name == "--direction") {
      error = o.direction.Parse(value);
    } else if (name == "--hide") {
      error = feeder_export::ReadHiddenWaves(value, o.waveShown);
    } else {
      message = std::string(name) + " is not an option a help picture uses";
      return false;
    }
    if (error) {
      message = std::string(name) + ": " + feeder_export::Describe(*error);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  feeder_export::Options o;
  std::string message;
  if (argc < 2 || !ReadOptions(argc, argv, o, message)) {
    std::fprintf(
        stderr, "help_pictures: %s\n",
        argc < 2 ? "usage: help_pictures OUTPUT [feeder-export options]" : message.c_str());
    return 2;
  }
  feeder_export::AnimationSetup setup;
  setup.incidentAmplitude = o.incidentAmplitude;
  setup.reflectedAmplitude = o.reflectedAmplitude;
  setup.antinodeDistance = o.antinodeDistance;
  setup.waveShown = o.waveShown;
  feeder_export::HeadlessAnimation animation(setup);
  for (std::uint64_t frame = 1; frame <= o.frames; ++frame) {
    animation.RunFrame(o.direction.Contains(frame));
  }

  const Bitmap& picture = animation.picture();
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(picture.width()) *
              static_cast<std::size_t>(picture.height()) * 3);
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      const std::uint32_t p =
          picture.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) +
                         static_cast<std::size_t>(x)];  // 0xFFRRGGBB
      rgb.push_back(static_cast<unsigned char>((p >> 16) & 0xFFu));
      rgb.push_back(static_cast<unsigned char>((p >> 8) & 0xFFu));
      rgb.push_back(static_cast<unsigned char>(p & 0xFFu));
    }
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(rgb.data(), 1, rgb.size(), out) != rgb.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "help_pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
