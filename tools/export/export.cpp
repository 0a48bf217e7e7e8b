#include "tools/export/export.h"

#include <exception>
#include <optional>

#include "tools/export/animation.h"
#include "tools/export/csv.h"
#include "tools/export/gif_encoder.h"
#include "tools/export/output_file.h"
#include "tools/export/png_encoder.h"
#include "tools/export/progress.h"

namespace feeder_export {
namespace {

class Export {
 public:
  Export(const Options& options, const ExportEnvironment& environment)
      : options_(options), environment_(environment) {}

  ExportStatus Run(std::string& message) {
    const ExportStatus status = RunAll(message);
    if (status != ExportStatus::Written) {
      // The encoder goes first: it may still write its trailer into the file it is given.
      gif_.reset();
      png_.Discard();
      gif_file_.Discard();
      csv_.Discard();
    }
    return status;
  }

 private:
  bool wantsPng() const { return !options_.pngPath.empty(); }
  bool wantsGif() const { return !options_.gifPath.empty(); }
  bool wantsCsv() const { return !options_.csvPath.empty(); }

  // A write failure of a file shows in the file; report it rather than the encoder's echo.
  bool FileError(OutputFile& file, std::string& message) {
    std::string reason;
    if (file.failed() && !file.Finish(reason)) {
      message = reason;
      return true;
    }
    return false;
  }

  ExportStatus RunAll(std::string& message) {
    // Every destination is checked before the first frame runs.
    if ((wantsPng() && !png_.Open(options_.pngPath, message)) ||
        (wantsGif() && !gif_file_.Open(options_.gifPath, message)) ||
        (wantsCsv() && !csv_.Open(options_.csvPath, message))) {
      return ExportStatus::Failed;
    }

    AnimationSetup setup;
    setup.incidentAmplitude = options_.incidentAmplitude;
    setup.reflectedAmplitude = options_.reflectedAmplitude;
    setup.antinodeDistance = options_.antinodeDistance;
    setup.waveShown = options_.waveShown;
    setup.background = options_.background;
    setup.drawing = wantsPng() || wantsGif();
    HeadlessAnimation animation(setup);

    if (wantsGif()) {
      gif_.emplace();
      const std::vector<COLORREF> colours = PictureColours(options_.background);
      if (!gif_->Open(gif_file_, kPictureWidth, kPictureHeight, colours, message)) {
        FileError(gif_file_, message);
        return ExportStatus::Failed;
      }
    }
    if (wantsCsv()) {
      const std::string_view header = CsvHeader();
      csv_.Write(header.data(), header.size());
    }

    ProgressBar progress(environment_.progressBar, environment_.progressFd, options_.frames);
    char row[kCsvRowCapacity];
    for (std::uint64_t frame = 1; frame <= options_.frames; ++frame) {
      if (Interrupted()) {
        progress.Finish();
        message = "interrupted; no file was written or replaced";
        return ExportStatus::Interrupted;
      }
      const FramePhasors& phasors = animation.RunFrame(options_.direction.Contains(frame));
      if (wantsCsv()) {
        csv_.Write(row, FormatCsvRow(frame, animation.model(), phasors, row));
        if (FileError(csv_, message)) {
          progress.Finish();
          return ExportStatus::Failed;
        }
      }
      if (wantsGif() && frame % options_.every == 0) {
        const std::uint16_t delay = GifDelay(gif_->pictures(), options_.every);
        if (!gif_->AddPicture(animation.picture(), delay, message)) {
          FileError(gif_file_, message);
          progress.Finish();
          return ExportStatus::Failed;
        }
      }
      progress.Update(frame);
    }
    progress.Finish();

    if (wantsPng() && !WritePng(animation.picture(), png_, message)) {
      FileError(png_, message);
      return ExportStatus::Failed;
    }
    if (wantsGif() && !gif_->Close(message)) {
      FileError(gif_file_, message);
      return ExportStatus::Failed;
    }
    gif_.reset();

    // All or nothing: every file is complete on the disk before any replaces its destination.
    for (OutputFile* file : {&png_, &gif_file_, &csv_}) {
      if (!file->path().empty() && !file->Finish(message)) {
        return ExportStatus::Failed;
      }
    }
    if (Interrupted()) {
      message = "interrupted; no file was written or replaced";
      return ExportStatus::Interrupted;
    }
    for (OutputFile* file : {&png_, &gif_file_, &csv_}) {
      if (!file->path().empty() && !file->Commit(message)) {
        return ExportStatus::Failed;
      }
    }
    return ExportStatus::Written;
  }

  bool Interrupted() const {
    return environment_.interrupted != nullptr && *environment_.interrupted != 0;
  }

  const Options& options_;
  const ExportEnvironment& environment_;
  OutputFile png_;
  OutputFile gif_file_;
  OutputFile csv_;
  std::optional<GifEncoder> gif_;  // declared after its file, so it is destroyed first
};

}  // namespace

ExportStatus RunExport(const Options& options, const ExportEnvironment& environment,
                       std::string& message) {
  Export run(options, environment);
  try {
    return run.Run(message);
  } catch (const std::exception& e) {
    message = std::string("internal error: ") + e.what();
    return ExportStatus::Failed;
  }
}

}  // namespace feeder_export
