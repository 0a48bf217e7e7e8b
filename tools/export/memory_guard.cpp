// Memory that runs out ends feeder-export with a message and status 1, and no file left. The
// handler is set before every other static object is made: the command-line library allocates
// while the program loads, and when even the exception for a failed allocation cannot be made
// the runtime can only abort.
#include <new>

#include "tools/export/abrupt_end.h"

namespace {

void OnOutOfMemory() {
  feeder_export::EndForLackOfMemory();
}

struct MemoryGuard {
  MemoryGuard() { std::set_new_handler(OnOutOfMemory); }
};

[[gnu::init_priority(101)]] const MemoryGuard guard;

}  // namespace
