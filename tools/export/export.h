// One export run: the animation, frame by frame, into every output the options ask for.
#pragma once

#include <csignal>
#include <string>

#include "tools/export/options.h"

namespace feeder_export {

struct ExportEnvironment {
  // Set from a signal handler; the frame loop looks at it before every frame, and a blocked
  // open or write gives up once it is set.
  const volatile std::sig_atomic_t* interrupted = nullptr;
  bool progressBar = false;  // the standard error is a terminal and --quiet was not given
  int progressFd = 2;
};

// The signals that end an export as Ctrl+C does, with no temporary file left: every one whose
// default action ends the process and that can be caught (HUP, INT, QUIT, TERM, USR1, USR2,
// ALRM, VTALRM, PROF, XCPU, POLL, PWR, STKFLT and the real-time ones). Not SIGPIPE and SIGXFSZ,
// which the export ignores so that they come back as write errors, nor those a fault raises
// (SEGV, BUS, FPE, ILL, TRAP, SYS, ABRT), after which no code of the export may be trusted:
// their handler removes the files itself (abrupt_end.h).
sigset_t EndingSignals();

// ReaderGone: the standard output is a pipe whose reader has gone (EPIPE).
enum class ExportStatus { Written, Failed, Interrupted, ReaderGone };

// Runs the export. On anything but Written no output file was created or replaced (temporary
// files are removed, files already replaced are put back) and `message` says why in one line;
// only data already sent to the standard output, a pipe or a device cannot be taken back. An
// interrupting signal held while the outputs were put in place shows in `interrupted` after
// Written: the outputs are complete, and the caller ends by that signal.
ExportStatus RunExport(const Options& options, const ExportEnvironment& environment,
                       std::string& message);

}  // namespace feeder_export
