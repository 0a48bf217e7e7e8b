// Loaded into feeder-export by LD_PRELOAD: the first rename that puts an output in place first
// sends the process the signal named by FEEDER_SIGNAL_ON_RENAME, so that a test can see what a
// signal that comes in the middle of the renames does.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) {
  static bool sent = false;
  if (!sent) {
    sent = true;
    if (const char* signal = std::getenv("FEEDER_SIGNAL_ON_RENAME")) {
      ::kill(::getpid(), std::atoi(signal));
    }
  }
  using Rename = int (*)(int, const char*, int, const char*, unsigned);
  static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat2"));
  return next(fromFolder, from, toFolder, to, flags);
}
