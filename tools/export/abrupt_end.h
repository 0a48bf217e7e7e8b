// An export that ends abruptly leaves no file behind: the hidden files it is writing are
// remembered here, where a signal handler can remove them with async-signal-safe calls only,
// whether the signal comes from outside or from a fault of the process, or memory runs out.
#pragma once

#include <csignal>
#include <string>

namespace feeder_export {

// Remembers `path` to be removed if the process ends abruptly; the slot to forget it by, or -1
// when every slot is taken (the export never has more than a few such files at once).
int RememberToRemove(const std::string& path);
// Forgets the file of `slot` (-1: none) and sets it to -1.
void ForgetToRemove(int& slot);
// Set once the outputs are in place, so that an abrupt end after it does not say otherwise.
void MarkOutputsInPlace();

// The signals a fault raises, also when they are sent from outside: SEGV, BUS, FPE, ILL, ABRT,
// TRAP, SYS. Their handler removes the remembered files, says so, and ends the process by the
// same signal with its default action, so that the shell sees it (status 128 + N).
sigset_t FaultSignals();
// Installs that handler (on a stack of its own, so that an overflowing stack is handled too)
// and turns off core files, which would be one more file left behind.
void InstallFaultCleanup();

// Removes the remembered files, says that memory ran out and ends the process with status 1.
// For the new-handler of the executable: it needs no memory itself.
[[noreturn]] void EndForLackOfMemory();

}  // namespace feeder_export
