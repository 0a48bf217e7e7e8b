/*
 * Draws a one-line progress bar that rewrites itself in place with a carriage return. Update lets
 * a drawing through only when its time has come, Draw has FormatProgress build the text and writes
 * it out, and Finish blanks the line. FormatProgress keeps no state; the ProgressBar holds the
 * start time, the time of the next drawing and the length last drawn.
 */
#include "tools/export/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace feeder_export {
namespace {

constexpr std::size_t kBarWidth = 30;
constexpr std::size_t kLineCapacity = 160;

// Repeats after a short write until all bytes are out.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) {
      return;  // the bar is a courtesy: a terminal that cannot take it is no failure
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::size_t FormatProgress(std::uint64_t done, std::uint64_t total, double elapsed, char* out,
                           std::size_t size) {
  // The clamp also keeps total - done below from wrapping around, as both are unsigned.
  if (total == 0 || done > total) {
    done = total;
  }
  // Whole percent and bar cells, rounded down so that 100% and a full bar mean done.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  // The casts cut off the fraction: 999 of 1000 gives 29 of 30 cells and 99%.
  const auto cells = static_cast<std::size_t>(fraction * kBarWidth);
  const auto percent = static_cast<unsigned>(fraction * 100.0);
  char bar[kBarWidth + 1];
  for (std::size_t i = 0; i < kBarWidth; ++i) {
    bar[i] = i < cells ? '#' : '.';
  }
  bar[kBarWidth] = '\0';
  int n =
      std::snprintf(out, size, "[%s] %3u%%  frame %llu of %llu", bar, percent,
                    static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
  // The rate is added only when the first part fitted; otherwise out + n could lie beyond the
  // buffer.
  if (n >= 0 && static_cast<std::size_t>(n) < size && done > 0 && elapsed > 0.0) {
    // 4200 of 10000 frames in 3.4 seconds are about 1235 a second; the other 5800 need 4.7
    // seconds, shown as 0:00:05.
    const double rate = static_cast<double>(done) / elapsed;
    // Whole seconds, rounded up; 10^12 frames at one a second stay far inside 64 bits.
    const double left = std::ceil(static_cast<double>(total - done) / rate);
    // Converting a double too large for the integer type is undefined, hence the cap.
    const auto seconds = left < 1e15 ? static_cast<unsigned long long>(left) : 999999999999999ull;
    const unsigned long long hours = seconds / 3600;
    char* const end = out + n;
    const auto room = size - static_cast<std::size_t>(n);
    // Beyond a day, days and hours: a count of thousands of hours says little.
    const int more = hours < 24
                         ? std::snprintf(end, room, "  %.0f frames/s  %llu:%02llu:%02llu left",
                                         rate, hours, seconds / 60 % 60, seconds % 60)
                         : std::snprintf(end, room, "  %.0f frames/s  %llud %lluh left", rate,
                                         hours / 24, hours % 24);
    n = more < 0 ? n : n + more;
  }
  if (n < 0) {
    return 0;
  }
  // snprintf returns the length it wanted, not what it stored, so a text that was cut counts as
  // size - 1.
  return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

ProgressBar::ProgressBar(bool enabled, int fd, std::uint64_t total, Clock::duration delay)
    : enabled_(enabled), fd_(fd), total_(total), start_(Clock::now()) {
  // next_ starts at the end of the delay, so the one comparison in Update serves both the delay
  // and the interval.
  showFrom_ = start_ + delay;
  next_ = showFrom_;
}

void ProgressBar::Update(std::uint64_t done) {
  if (!enabled_) {
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now < next_) {
    return;
  }
  // Counted from now, so a late call is not followed by a burst of drawings to catch up.
  next_ = now + std::chrono::milliseconds(100);
  Draw(done);
}

void ProgressBar::Draw(std::uint64_t done) {
  char line[kLineCapacity];
  line[0] = '\r';
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  const std::size_t n = FormatProgress(done, total_, elapsed, line + 1, sizeof line - 1);
  // The carriage return and the n characters; the terminating null is not sent.
  WriteAll(fd_, line, n + 1);
  shownLength_ = n;
  shown_ = true;
}

void ProgressBar::Finish() {
  if (!shown_) {
    return;
  }
  char line[kLineCapacity + 2];
  line[0] = '\r';
  std::memset(line + 1, ' ', shownLength_);
  line[shownLength_ + 1] = '\r';
  WriteAll(fd_, line, shownLength_ + 2);
  shown_ = false;
}

}  // namespace feeder_export
