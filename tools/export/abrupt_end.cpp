#include "tools/export/abrupt_end.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <iterator>

namespace feeder_export {
namespace {

// Temporary files of the four outputs, and the names their old files wait under.
constexpr int kSlots = 8;

struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
Slot slots[kSlots];
volatile std::sig_atomic_t outputsInPlace = 0;

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr const char* kFaultNames[] = {"SIGSEGV", "SIGBUS",  "SIGFPE", "SIGILL",
                                       "SIGABRT", "SIGTRAP", "SIGSYS"};

// Large enough for the handler, which calls no library function that needs much stack.
constexpr std::size_t kAlternateStack = 32 * 1024;
char* alternateStack = nullptr;  // made on installing, kept to the end of the process

void Say(const char* text) {
  const std::size_t size = std::strlen(text);
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text, size);
}

void RemoveRememberedFiles() {
  for (Slot& slot : slots) {
    if (slot.used != 0) {
      ::unlink(slot.path);
      slot.used = 0;
    }
  }
}

void SayWhatIsLeft() {
  Say(outputsInPlace != 0 ? "; the outputs had been written\n"
                          : "; no file was written or replaced\n");
}

extern "C" void OnFault(int signal) {
  RemoveRememberedFiles();
  Say("feeder-export: stopped by ");
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    if (kFaults[i] == signal) {
      Say(kFaultNames[i]);
    }
  }
  SayWhatIsLeft();
  // SA_RESETHAND has restored the default action; the signal is blocked while this handler
  // runs, so it is raised to be pending and then let through.
  ::raise(signal);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::_exit(128 + signal);
}

}  // namespace

int RememberToRemove(const std::string& path) {
  if (path.size() >= PATH_MAX) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used == 0) {
      std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
      std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before it counts
      slots[i].used = 1;
      return i;
    }
  }
  return -1;
}

void ForgetToRemove(int& slot) {
  if (slot >= 0 && slot < kSlots) {
    slots[slot].used = 0;
  }
  slot = -1;
}

void MarkOutputsInPlace() {
  outputsInPlace = 1;
}

sigset_t FaultSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kFaults) {
    sigaddset(&set, signal);
  }
  return set;
}

void InstallFaultCleanup() {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  stack_t stack{};
  if (alternateStack == nullptr) {
    alternateStack = new char[kAlternateStack];
  }
  stack.ss_sp = alternateStack;
  stack.ss_size = kAlternateStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFault;
  sigfillset(&action.sa_mask);  // nothing cuts the cleanup short
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_ONSTACK);
  for (const int signal : kFaults) {
    ::sigaction(signal, &action, nullptr);
  }
}

void EndForLackOfMemory() {
  RemoveRememberedFiles();
  Say("feeder-export: out of memory");
  SayWhatIsLeft();
  ::_exit(1);
}

}  // namespace feeder_export
