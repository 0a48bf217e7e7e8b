#include "tools/export/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/export/space.h"

namespace feeder_export {
namespace {

constexpr std::size_t kBarWidth = 30;
constexpr std::size_t kNarrowestBar = 10;
constexpr std::size_t kNarrowestLine = 40;
constexpr std::size_t kDefaultColumns = 80;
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

// A piece of the line, formatted once.
struct Part {
  char text[64] = {};
  std::size_t length = 0;
};

template <typename... Args>
Part Format(const char* format, Args... args) {
  Part part;
  const int n = std::snprintf(part.text, sizeof part.text, format, args...);
  part.length = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof part.text - 1);
  return part;
}

// Appends text to out (of size bytes, length used), as far as it fits.
void Append(const char* text, std::size_t length, char* out, std::size_t size, std::size_t& used) {
  const std::size_t room = size > used + 1 ? size - used - 1 : 0;
  const std::size_t n = std::min(length, room);
  std::memcpy(out + used, text, n);
  used += n;
  out[used] = '\0';
}

}  // namespace

std::size_t FormatProgress(const Progress& progress, std::size_t columns, char* out,
                           std::size_t size) {
  if (size == 0) {
    return 0;
  }
  out[0] = '\0';
  const std::uint64_t total = progress.total;
  const std::uint64_t done = total == 0 || progress.done > total ? total : progress.done;
  const auto doneText = static_cast<unsigned long long>(done);
  const auto totalText = static_cast<unsigned long long>(total);
  // The last column stays free: a line that fills it would wrap in some terminals.
  const std::size_t room = std::min(columns > 0 ? columns - 1 : 0, size - 1);
  std::size_t used = 0;
  if (columns < kNarrowestLine) {
    const Part alone = Format("%llu", doneText);
    if (alone.length <= room) {
      Append(alone.text, alone.length, out, size, used);
    }
    return used;
  }

  // Whole percent and bar cells, rounded down so that 100% and a full bar mean done.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const auto percent = static_cast<unsigned>(fraction * 100.0);
  const Part framesLong = Format("frame %llu of %llu", doneText, totalText);
  const Part framesShort = Format("%llu/%llu", doneText, totalText);
  const std::string bytesText = FormatBytes(progress.bytes);  // short: no heap allocation
  const Part bytes = Format("%s written", bytesText.c_str());
  Part rate;
  Part left;
  if (done > 0 && progress.elapsed > 0.0) {
    const double perSecond = static_cast<double>(done) / progress.elapsed;
    rate = Format("%.0f frames/s", perSecond);
    // Whole seconds, rounded up; 10^12 frames at one a second stay far inside 64 bits.
    const double remaining = std::ceil(static_cast<double>(total - done) / perSecond);
    const auto seconds =
        remaining < 1e15 ? static_cast<unsigned long long>(remaining) : 999999999999999ull;
    const unsigned long long hours = seconds / 3600;
    // Beyond a day, days and hours: a count of thousands of hours says little.
    left = hours < 24 ? Format("%llu:%02llu:%02llu left", hours, seconds / 60 % 60, seconds % 60)
                      : Format("%llud %lluh left", hours / 24, hours % 24);
  }

  // Each step drops or shortens one more part; the first that fits is shown. The last one,
  // the percentage and N/M, fits 40 columns for any frame count.
  for (int step = 0; step <= 5; ++step) {
    const bool withBar = step < 3;
    const Part* parts[] = {step < 2 ? &framesLong : &framesShort, step < 5 ? &bytes : nullptr,
                           step < 1 ? &rate : nullptr, step < 4 ? &left : nullptr};
    Part percentText = Format(withBar ? "%3u%%" : "%u%%", percent);
    std::size_t rest = percentText.length;
    for (const Part* part : parts) {
      if (part != nullptr && part->length > 0) {
        rest += 2 + part->length;
      }
    }
    std::size_t cells = 0;
    if (withBar) {
      // "[" cells "] " before the rest
      cells = room > rest + 3 ? std::min(kBarWidth, room - rest - 3) : 0;
      if (cells < kNarrowestBar) {
        continue;
      }
    } else if (rest > room) {
      continue;
    }
    if (withBar) {
      const auto full = static_cast<std::size_t>(fraction * static_cast<double>(cells));
      char bar[kBarWidth + 3];
      bar[0] = '[';
      for (std::size_t i = 0; i < cells; ++i) {
        bar[1 + i] = i < full ? '#' : '.';
      }
      bar[cells + 1] = ']';
      bar[cells + 2] = ' ';
      Append(bar, cells + 3, out, size, used);
    }
    Append(percentText.text, percentText.length, out, size, used);
    for (const Part* part : parts) {
      if (part != nullptr && part->length > 0) {
        Append("  ", 2, out, size, used);
        Append(part->text, part->length, out, size, used);
      }
    }
    return used;
  }
  return used;
}

std::size_t TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr) {
    std::size_t value = 0;
    const char* const end = columns + std::strlen(columns);
    const auto [last, error] = std::from_chars(columns, end, value);
    if (error == std::errc() && last == end && value > 0) {
      return value;
    }
  }
  return kDefaultColumns;
}

ProgressBar::ProgressBar(bool enabled, int fd, std::uint64_t total, Clock::duration delay)
    : enabled_(enabled), fd_(fd), total_(total), start_(Clock::now()) {
  // next_ starts at the end of the delay, so the one comparison in Update serves both the delay
  // and the interval.
  showFrom_ = start_ + delay;
  next_ = showFrom_;
}

void ProgressBar::Update(std::uint64_t done, std::uint64_t bytes) {
  if (!enabled_) {
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now < next_) {
    return;
  }
  next_ = now + std::chrono::milliseconds(100);
  Draw(done, bytes);
}

void ProgressBar::Draw(std::uint64_t done, std::uint64_t bytes) {
  char line[kLineCapacity + 1];
  line[0] = '\r';
  const Progress progress{done, total_,
                          std::chrono::duration<double>(Clock::now() - start_).count(), bytes};
  std::size_t n = FormatProgress(progress, TerminalColumns(fd_), line + 1, kLineCapacity);
  const std::size_t length = n;
  // A line shorter than the last (the terminal was narrowed, a part gave way) covers the rest
  // of that one.
  while (n < shownLength_) {
    line[1 + n++] = ' ';
  }
  WriteAll(fd_, line, n + 1);
  shownLength_ = length;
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
