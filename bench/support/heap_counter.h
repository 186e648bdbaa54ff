// Heap allocations counted in every benchmark program: the global operator new is replaced
// (heap_counter.cpp, linked into each benchmark) so a benchmark can report allocations per
// frame and show that a steady frame makes none.
#pragma once

#include <cstddef>

namespace orvanta_bench {

// Allocations through operator new since the program started.
size_t heapAllocations();

}  // namespace orvanta_bench
