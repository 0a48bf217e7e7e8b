// The progress line of a long export, on the standard error when that is a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace feeder_export {

// What the progress line says.
struct Progress {
  std::uint64_t done = 0;   // frames run
  std::uint64_t total = 0;  // frames to run
  double elapsed = 0.0;     // seconds since the export started
  std::uint64_t bytes = 0;  // bytes written to the outputs so far
};

// Formats "[#####.....]  42%  frame 4200 of 10000  1.2 MB written  1234 frames/s  0:00:05 left"
// into `out` (at most `size` bytes, no line end) and returns the length. The rate is the
// average over the time elapsed; without a frame done or time passed there is none, nor a time
// left. The line fits a terminal `columns` wide (leaving its last column free): the bar narrows
// from 30 cells to 10, then the parts give way in this order: the rate, "frame N of M" becomes
// "N/M", the bar, the time left, the bytes. Narrower than 40 columns it is the frames done alone.
std::size_t FormatProgress(const Progress& progress, std::size_t columns, char* out,
                           std::size_t size);

// The width of the terminal on fd; COLUMNS where fd says none; 80 without either.
std::size_t TerminalColumns(int fd);

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws nothing unless `enabled`; then only once the export has run for `delay`, and at most
  // ten times a second, as wide as the terminal on fd is at each drawing.
  ProgressBar(bool enabled, int fd, std::uint64_t total,
              Clock::duration delay = std::chrono::seconds(1));
  void Update(std::uint64_t done, std::uint64_t bytes);
  // Clears the bar's line, if it was drawn.
  void Finish();
  bool shown() const { return shown_; }

 private:
  void Draw(std::uint64_t done, std::uint64_t bytes);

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
