// feeder-export: the animation without a window.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/export/export.h"
#include "tools/export/options.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A second signal ends the process at once, should a write be stuck on a pipe nobody reads.
  action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
  // A closed pipe or a file-size limit must come back as a write error, so that the temporary
  // files are removed and the failure is reported, instead of ending the process on the spot.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void Report(const std::string& message) {
  std::fprintf(stderr, "feeder-export: %s\n", message.c_str());
}

bool PrintToStdout(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (feeder_export::RunExport(parsed.options, environment, message) !=
      feeder_export::ExportStatus::Written) {
    Report(message);
    return 1;
  }
  return 0;
}
