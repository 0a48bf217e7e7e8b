#include "tools/export/export.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <exception>
#include <optional>
#include <vector>

#include "settings/quote.h"
#include "tools/export/abrupt_end.h"
#include "tools/export/animation.h"
#include "tools/export/csv.h"
#include "tools/export/gif_encoder.h"
#include "tools/export/output_file.h"
#include "tools/export/png_encoder.h"
#include "tools/export/progress.h"
#include "tools/export/space.h"

namespace feeder_export {
namespace {

constexpr const char* kInterruptedMessage = "interrupted; no file was written or replaced";

// Holds back the interrupting signals, and those of faults sent from outside, while the
// outputs are put in place, so that a signal cannot come between a rename and its undoing; a
// signal that came meanwhile is handled after, and ends the export with its outputs in place.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set = EndingSignals();
    const sigset_t faults = FaultSignals();
    sigorset(&set, &set, &faults);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

class Export {
 public:
  Export(const Options& options, const ExportEnvironment& environment)
      : options_(options), environment_(environment) {}

  ExportStatus Run(std::string& message) {
    ExportStatus status = RunAll(message);
    if (status != ExportStatus::Written) {
      // The encoder goes first: it may still write its trailer into the file it is given.
      gif_.reset();
      png_.Discard();
      line_png_.Discard();
      gif_file_.Discard();
      csv_.Discard();
      if (Interrupted() && !renameFailed_) {
        // A signal also shows as a write or open that gave up (EINTR). A failed rename says
        // what it left, even when a signal came while it was being undone.
        status = ExportStatus::Interrupted;
        message = kInterruptedMessage;
      } else if (ReaderGone()) {
        status = ExportStatus::ReaderGone;
      }
    }
    return status;
  }

 private:
  // The reader of the standard output has gone (EPIPE).
  bool ReaderGone() const {
    return std::any_of(outputs_.begin(), outputs_.end(), [](const OutputFile* file) {
      return file->toStandardOutput() && file->failure() == EPIPE;
    });
  }

  bool wantsPng() const { return !options_.pngPath.empty(); }
  bool wantsLinePng() const { return !options_.linePngPath.empty(); }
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
    const volatile std::sig_atomic_t* interrupted = environment_.interrupted;
    if ((wantsPng() && !png_.Open(options_.pngPath, message, interrupted)) ||
        (wantsLinePng() && !line_png_.Open(options_.linePngPath, message, interrupted)) ||
        (wantsGif() && !gif_file_.Open(options_.gifPath, message, interrupted)) ||
        (wantsCsv() && !csv_.Open(options_.csvPath, message, interrupted))) {
      return ExportStatus::Failed;
    }

    if (options_.spaceCheck) {
      csvEstimate_ = wantsCsv() ? EstimateCsvBytes(options_) : 0;
      if (!CheckSpace(message)) {
        return ExportStatus::Failed;
      }
    }

    AnimationSetup setup;
    setup.incidentAmplitude = options_.incidentAmplitude;
    setup.reflectedAmplitude = options_.reflectedAmplitude;
    setup.antinodeDistance = options_.antinodeDistance;
    setup.waveShown = options_.waveShown;
    setup.background = options_.background;
    setup.drawing = wantsPng() || wantsGif() || wantsLinePng();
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
      const std::string_view header = CsvHeader(options_.csvLine);
      csv_.Write(header.data(), header.size());
      csvBytes_ += header.size();
    }

    ProgressBar progress(environment_.progressBar, environment_.progressFd, options_.frames);
    char row[kCsvRowCapacity];
    for (std::uint64_t frame = 1; frame <= options_.frames; ++frame) {
      if (Interrupted()) {
        progress.Finish();
        message = kInterruptedMessage;
        return ExportStatus::Interrupted;
      }
      const FramePhasors& phasors = animation.RunFrame(options_.direction.Contains(frame));
      if (wantsCsv()) {
        const std::size_t length =
            FormatCsvRow(frame, animation.model(), phasors, row, options_.csvLine);
        csv_.Write(row, length);
        csvBytes_ += length;
        if (FileError(csv_, message)) {
          progress.Finish();
          return ExportStatus::Failed;
        }
      }
      if (wantsGif() && frame % options_.every == 0) {
        const std::uint16_t delay = GifDelay(gif_->pictures(), options_.every);
        const std::uint64_t before = gif_->bytes();
        if (!gif_->AddPicture(animation.picture(), delay, message)) {
          FileError(gif_file_, message);
          progress.Finish();
          return ExportStatus::Failed;
        }
        if (!Measured(gif_->bytes() - before, message)) {
          progress.Finish();
          return ExportStatus::Failed;
        }
      }
      progress.Update(frame, csvBytes_ + (gif_ ? gif_->bytes() : 0));
    }
    progress.Finish();

    if (wantsPng() && !WritePng(animation.picture(), png_, message)) {
      FileError(png_, message);
      return ExportStatus::Failed;
    }
    if (wantsLinePng() && !WritePng(animation.LinePicture(), line_png_, message)) {
      FileError(line_png_, message);
      return ExportStatus::Failed;
    }
    if (wantsGif() && !gif_->Close(message)) {
      FileError(gif_file_, message);
      return ExportStatus::Failed;
    }
    gif_.reset();

    // All or nothing: every file is complete on the disk before any replaces its destination.
    for (OutputFile* file : {&png_, &line_png_, &gif_file_, &csv_}) {
      if (!file->path().empty() && !file->Finish(message)) {
        return ExportStatus::Failed;
      }
    }
    return CommitAll(message);
  }

  // Refuses an export whose outputs cannot fit: the estimates of the outputs on one file system
  // together against the space it had free before they were written. Pipes and devices have no
  // size to check. Checked before the first frame and again as the GIF's pictures show its
  // size; allocates nothing unless it refuses.
  bool CheckSpace(std::string& message) {
    struct Output {
      const OutputFile* file = nullptr;
      std::uint64_t written = 0;
      std::uint64_t need = 0;
      dev_t device = 0;
      std::uint64_t free = 0;
    };
    std::array<Output, 2> outputs;
    std::size_t count = 0;
    if (wantsGif()) {
      outputs[count++] = {&gif_file_, gif_ ? gif_->bytes() : 0, GifNeed()};
    }
    if (wantsCsv()) {
      outputs[count++] = {&csv_, csvBytes_, std::max(csvEstimate_, csvBytes_)};
    }
    std::array<bool, 2> sized{};
    for (std::size_t i = 0; i < count; ++i) {
      sized[i] = outputs[i].file->FreeSpace(outputs[i].device, outputs[i].free);
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (!sized[i]) {
        continue;
      }
      // The outputs on the file system of this one, which none before it is on.
      std::uint64_t need = 0;
      std::uint64_t free = outputs[i].free;
      std::size_t together = 0;
      for (std::size_t j = i; j < count; ++j) {
        if (sized[j] && outputs[j].device == outputs[i].device) {
          need += outputs[j].need;
          free += outputs[j].written;  // what the export wrote was free before
          ++together;
          sized[j] = j == i;
        }
      }
      if (need > free) {
        const auto name = [](const OutputFile& file) {
          return file.toStandardOutput() ? std::string("the standard output") : Quote(file.path());
        };
        message = "not enough space for " + name(*outputs[i].file) +
                  (together == 1 ? "" : " and " + name(*outputs[i + 1].file)) +
                  (together == 1 ? ": it needs" : ": they need") + " at least " +
                  FormatBytes(need) + ", and " + FormatBytes(free) +
                  " are free (--no-space-check writes anyway)";
        return false;
      }
    }
    return true;
  }

  // A low estimate of the GIF's whole size: what is written, and for each picture still to come
  // the smallest picture after the first so far (the first is a whole picture, the others only
  // what changed), or the least a picture can take while none has been measured.
  std::uint64_t GifNeed() const {
    const std::uint64_t pictures = options_.frames / options_.every;
    const std::uint64_t written = gif_ ? gif_->pictures() : 0;
    const std::uint64_t each = smallestPicture_ > 0 ? smallestPicture_ : kGifPictureMinimum;
    if (written == 0) {
      return EstimateGifBytes(options_);
    }
    return gif_->bytes() + (pictures - std::min(pictures, written)) * each;
  }

  // Notes the size of the GIF's latest picture, and checks the space again with it: after each
  // of the first pictures, then after every kRecheckPictures. False, with the reason, when the
  // outputs cannot fit.
  bool Measured(std::uint64_t pictureBytes, std::string& message) {
    const std::uint64_t pictures = gif_->pictures();
    if (pictures >= 2 && (smallestPicture_ == 0 || pictureBytes < smallestPicture_)) {
      smallestPicture_ = pictureBytes;
    }
    constexpr std::uint64_t kRecheckPictures = 16;
    if (!options_.spaceCheck || pictures < 2 ||
        (pictures > kRecheckPictures && pictures % kRecheckPictures != 0)) {
      return true;
    }
    return CheckSpace(message);
  }

  // All or nothing: when one output cannot be put in place, those already in place are put
  // back, so that every destination is as it was.
  ExportStatus CommitAll(std::string& message) {
    const SignalsHeld held;
    if (Interrupted()) {
      message = kInterruptedMessage;
      return ExportStatus::Interrupted;
    }
    // No allocation between the first rename and the last: memory that runs out there would
    // end the export with some outputs replaced and others not.
    std::array<OutputFile*, 4> committed{};
    std::size_t count = 0;
    for (OutputFile* file : {&png_, &line_png_, &gif_file_, &csv_}) {
      if (file->path().empty()) {
        continue;
      }
      if (!file->Commit(message)) {
        renameFailed_ = true;
        std::string putBack;
        bool anyReplaced = false;
        for (std::size_t i = count; i-- > 0;) {
          std::string failure;
          anyReplaced = anyReplaced || !committed[i]->streamed();
          if (!committed[i]->Revert(failure)) {
            putBack += "; " + failure;
          }
        }
        if (!putBack.empty()) {
          message += putBack;
        } else if (anyReplaced) {
          message += "; the outputs already in place were put back, no file was replaced";
        }
        return ExportStatus::Failed;
      }
      committed[count++] = file;
    }
    for (std::size_t i = 0; i < count; ++i) {
      committed[i]->Release();
    }
    MarkOutputsInPlace();
    return ExportStatus::Written;
  }

  bool Interrupted() const {
    return environment_.interrupted != nullptr && *environment_.interrupted != 0;
  }

  const Options& options_;
  const ExportEnvironment& environment_;
  OutputFile png_;
  OutputFile line_png_;
  OutputFile gif_file_;
  OutputFile csv_;
  const std::array<const OutputFile*, 4> outputs_{&png_, &line_png_, &gif_file_, &csv_};
  std::optional<GifEncoder> gif_;  // declared after its file, so it is destroyed first
  bool renameFailed_ = false;
  std::uint64_t csvBytes_ = 0;         // handed to the CSV's file so far
  std::uint64_t csvEstimate_ = 0;      // a low estimate of the CSV's whole size
  std::uint64_t smallestPicture_ = 0;  // bytes of the smallest GIF picture after the first
};

}  // namespace

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGXCPU, SIGPOLL, SIGPWR, SIGSTKFLT}) {
    sigaddset(&set, signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    sigaddset(&set, signal);
  }
  return set;
}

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
