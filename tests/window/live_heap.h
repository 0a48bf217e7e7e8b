// The bytes that operator new has handed out and operator delete not yet taken back, in this
// whole test program (Qt's libraries included).
#pragma once

#include <cstddef>

std::size_t LiveHeapBytes();
