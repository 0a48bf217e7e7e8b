// The progress bar of a long export, on the standard error when that is a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace feeder_export {

// Formats "[#####.....]  42%  frame 4200 of 10000  1234 frames/s  0:00:05 left" into `out`
// (at most `size` bytes, no line end) and returns the length. The rate is the average over
// `elapsed` seconds; without a frame done or time passed there is none, nor a time left.
std::size_t FormatProgress(std::uint64_t done, std::uint64_t total, double elapsed, char* out,
                           std::size_t size);

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws nothing unless `enabled`; then only once the export has run for `delay`, and at most
  // ten times a second.
  ProgressBar(bool enabled, int fd, std::uint64_t total,
              Clock::duration delay = std::chrono::seconds(1));
  void Update(std::uint64_t done);
  // Clears the bar's line, if it was drawn.
  void Finish();
  bool shown() const { return shown_; }

 private:
  void Draw(std::uint64_t done);

  bool enabled_;
  int fd_;
  std::uint64_t total_;
  Clock::time_point start_;
  Clock::time_point showFrom_;
  Clock::time_point next_;
  std::size_t shownLength_ = 0;
  bool shown_ = false;
};

}  // namespace feeder_export
