// The replacement of the global operator new lives alone in this file, so that no caller is
// inlined against the malloc and free behind it.
#include "tests/window/live_heap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> live{0};
}  // namespace

std::size_t LiveHeapBytes() {
  return live.load();
}

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    live += malloc_usable_size(p);
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p != nullptr) {
    live -= malloc_usable_size(p);
    std::free(p);
  }
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
