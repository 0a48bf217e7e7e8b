// feeder-export: the animation without a window.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/standard_descriptors.h"
#include "tools/export/abrupt_end.h"
#include "tools/export/export.h"
#include "tools/export/options.h"
#include "tools/export/output_file.h"

namespace {

// The number of the signal that asked the export to stop, 0 while none has.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal) {
  interrupted = signal;
}

// Without SA_RESTART a blocked write or open (a stalled pipe, a named pipe without a reader)
// returns EINTR, and the export ends through its one cleanup path: the temporary files are
// removed by the code that made them, never by the handler, which could race with a rename.
// Further signals find the same handler, so the cleanup is never cut short.
void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_mask = feeder_export::EndingSignals();
  action.sa_flags = 0;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&action.sa_mask, signal) == 1) {
      sigaction(signal, &action, nullptr);
    }
  }
  // A closed pipe or a file-size limit must come back as a write error, so that the temporary
  // files are removed and the failure is reported, instead of ending the process on the spot.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  feeder_export::InstallFaultCleanup();
}

// Ends the process by `signal` with its default action, as the shell expects of a program that
// stopped because of it (status 128 + N). Without a core file, which SIGQUIT and SIGXCPU would
// write: the export has ended cleanly, and the core would only be one more file left behind.
[[noreturn]] void DieBy(int signal) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  std::_Exit(1);
}

void Report(const std::string& message) {
  std::fprintf(stderr, "feeder-export: %s\n", message.c_str());
}

// Writes the help or the version; false, with the reason reported, when it cannot.
bool PrintToStdout(std::string_view text) {
  std::string problem = feeder_export::DescriptorProblem(STDOUT_FILENO);
  if (problem.empty() && (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
                          std::fflush(stdout) != 0)) {
    problem = std::strerror(errno);
  }
  if (!problem.empty()) {
    Report("cannot write standard output: " + problem);
  }
  return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
  // A standard descriptor the shell left closed gets /dev/null, so that no file the export
  // opens takes its number, and with it the data meant for another output (--csv - into the
  // picture's temporary file); the outputs see by close-on-exec that the shell gave none.
  if (!OpenClosedStandardDescriptors()) {
    Report(std::string("cannot open /dev/null: ") + std::strerror(errno));
    return 1;
  }
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const feeder_export::ParseResult parsed = feeder_export::ParseCommandLine(args);
  switch (parsed.command) {
    case feeder_export::Command::Error:
      Report(parsed.error);
      return 2;
    case feeder_export::Command::Help:
      return PrintToStdout(feeder_export::HelpText()) ? 0 : 1;
    case feeder_export::Command::Version:
      return PrintToStdout(feeder_export::VersionText()) ? 0 : 1;
    case feeder_export::Command::Run:
      break;
  }

  InstallSignalHandlers();
  feeder_export::ExportEnvironment environment;
  environment.interrupted = &interrupted;
  environment.progressBar = !parsed.options.quiet && ::isatty(STDERR_FILENO) == 1;
  environment.progressFd = STDERR_FILENO;
  std::string message;
  switch (feeder_export::RunExport(parsed.options, environment, message)) {
    case feeder_export::ExportStatus::Written:
      if (interrupted != 0) {
        // Held while the outputs were put in place: they are complete, and the shell sees it.
        Report("interrupted after the outputs were written; they are complete");
        DieBy(static_cast<int>(interrupted));
      }
      return 0;
    case feeder_export::ExportStatus::Failed:
      Report(message);
      return 1;
    case feeder_export::ExportStatus::Interrupted:
      Report(message);
      DieBy(interrupted != 0 ? static_cast<int>(interrupted) : SIGTERM);
    case feeder_export::ExportStatus::ReaderGone:
      // As the standard tools do when the reader of their output has gone: no message.
      DieBy(SIGPIPE);
  }
  return 1;
}
