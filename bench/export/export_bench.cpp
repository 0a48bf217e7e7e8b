// Whole exports as feeder-export runs them: the data of 100,000 frames, and GIFs of 1,000 and
// 2,000 frames. Each run writes a real file in a temporary folder; the counters give the size.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "tools/export/export.h"
#include "tools/export/options.h"

namespace {

class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "feeder-export-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void Run(benchmark::State& state, feeder_export::Options options, const std::string& file) {
  const feeder_export::ExportEnvironment environment;
  std::string message;
  for (auto _ : state) {
    if (feeder_export::RunExport(options, environment, message) !=
        feeder_export::ExportStatus::Written) {
      state.SkipWithError(message.c_str());
      return;
    }
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(options.frames) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_CsvExport(benchmark::State& state) {
  Folder folder;
  feeder_export::Options options;
  options.frames = static_cast<std::uint64_t>(state.range(0));
  options.csvPath = folder.File("data.csv");
  Run(state, options, options.csvPath);
}
BENCHMARK(BM_CsvExport)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_GifExport(benchmark::State& state) {
  Folder folder;
  feeder_export::Options options;
  options.frames = static_cast<std::uint64_t>(state.range(0));
  options.every = static_cast<std::uint32_t>(state.range(1));
  options.gifPath = folder.File("waves.gif");
  Run(state, options, options.gifPath);
}
BENCHMARK(BM_GifExport)
    ->Args({1'000, 1})
    ->Args({2'000, 1})
    ->Args({2'000, 4})
    ->Unit(benchmark::kMillisecond);

// A GIF with the direction box ticked: after the reversal both phasors turn together and the
// picture changes in more places.
void BM_GifExportReversed(benchmark::State& state) {
  Folder folder;
  feeder_export::Options options;
  options.frames = 1'000;
  options.direction.Parse("1-");
  options.gifPath = folder.File("waves.gif");
  Run(state, options, options.gifPath);
}
BENCHMARK(BM_GifExportReversed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
