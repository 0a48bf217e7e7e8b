// Watches the feeder program on an X display from outside, for live_cost.sh.
//
//   live_frame_probe start FEEDER
//     Starts FEEDER and reports, in milliseconds from just before it was started, when its
//     window first became viewable and when the drawing area of that window first showed the
//     three wave colours (red, green and blue phasors): the first frame a person sees. Polls
//     the server about every millisecond. Prints "pid=... window=... map_ms=... frame_ms=...".
//
//   live_frame_probe frames WINDOW SECONDS
//     Counts how often the drawing area of WINDOW changes over SECONDS: the frames per second
//     that reach the screen.
//
// Nothing here touches the program: it reads the X server's copy of the window, as a
// screenshot would, only faster than starting a screenshot tool for each look.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kCaption = "Модель процесса в фидере.";
constexpr int kAreaWidth = 600;
constexpr int kAreaHeight = 400;
constexpr int kColourPixelsNeeded = 20;  // as many pixels of each colour as the end-to-end test
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr auto kPollPeriod = std::chrono::milliseconds(1);

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool HasCaption(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool match = false;
  if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    match = type == utf8 && std::string(reinterpret_cast<const char*>(data), count) == kCaption;
  }
  if (data != nullptr) {
    XFree(data);
  }
  return match;
}

// The viewable top-level window with the program's caption, or None.
Window FindWindow(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found == None; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && HasCaption(display, children[i])) {
        found = children[i];
      }
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

// The drawing area's pixels as 0xRRGGBB, or empty when the window cannot be read.
std::vector<std::uint32_t> ReadArea(Display* display, Window window) {
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(display, window, 0, 0, kAreaWidth, kAreaHeight, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return pixels;
  }
  pixels.resize(static_cast<std::size_t>(kAreaWidth) * kAreaHeight);
  std::size_t i = 0;
  for (int y = 0; y < kAreaHeight; ++y) {
    for (int x = 0; x < kAreaWidth; ++x) {
      pixels[i++] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return pixels;
}

bool ShowsWaveColours(const std::vector<std::uint32_t>& pixels) {
  int red = 0;
  int green = 0;
  int blue = 0;
  for (const std::uint32_t p : pixels) {
    red += p == 0xFF0000u ? 1 : 0;
    green += p == 0x00FF00u ? 1 : 0;
    blue += p == 0x0000FFu ? 1 : 0;
  }
  return red >= kColourPixelsNeeded && green >= kColourPixelsNeeded && blue >= kColourPixelsNeeded;
}

// An X error (the window going away while it is read) is not fatal: the read just fails.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*event*/) {
  return 0;
}

int Start(Display* display, const char* feeder) {
  char* const argv[] = {const_cast<char*>(feeder), nullptr};
  pid_t pid = 0;
  // The program's output goes nowhere: whoever reads ours must not wait for it to end.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawn(&pid, feeder, &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s\n", feeder);
    return 1;
  }
  Window window = None;
  double mapMs = -1;
  while (Clock::now() - start < kGiveUp) {
    if (window == None) {
      window = FindWindow(display);
      if (window != None) {
        mapMs = MillisecondsSince(start);
      }
    }
    if (window != None && ShowsWaveColours(ReadArea(display, window))) {
      const double frameMs = MillisecondsSince(start);
      std::printf("pid=%d window=%lu map_ms=%.1f frame_ms=%.1f\n", static_cast<int>(pid),
                  static_cast<unsigned long>(window), mapMs, frameMs);
      return 0;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  std::printf("pid=%d window=%lu map_ms=%.1f frame_ms=-1\n", static_cast<int>(pid),
              static_cast<unsigned long>(window), mapMs);
  std::fprintf(stderr, "no frame with the wave colours within %lld s\n",
               static_cast<long long>(kGiveUp.count()));
  return 1;
}

int CountFrames(Display* display, Window window, double seconds) {
  std::vector<std::uint32_t> last = ReadArea(display, window);
  long changes = 0;
  long reads = 0;
  const Clock::time_point start = Clock::now();
  while (MillisecondsSince(start) < seconds * 1000.0) {
    std::vector<std::uint32_t> now = ReadArea(display, window);
    if (now.empty()) {
      std::fprintf(stderr, "the window cannot be read\n");
      return 1;
    }
    ++reads;
    if (now != last) {
      ++changes;
      last = std::move(now);
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  const double elapsed = MillisecondsSince(start) / 1000.0;
  std::printf("frames_per_s=%.1f reads_per_s=%.1f\n", static_cast<double>(changes) / elapsed,
              static_cast<double>(reads) / elapsed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreErrors);
  int status = 2;
  if (argc == 3 && std::strcmp(argv[1], "start") == 0) {
    status = Start(display, argv[2]);
  } else if (argc == 4 && std::strcmp(argv[1], "frames") == 0) {
    status = CountFrames(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 10)),
                         std::strtod(argv[3], nullptr));
  } else {
    std::fprintf(stderr, "usage: %s start FEEDER | frames WINDOW SECONDS\n", argv[0]);
  }
  XCloseDisplay(display);
  return status;
}
