// Heap allocations counted in every benchmark program: the global operator new is replaced
// (heap_counter.cpp, linked into each benchmark) so a benchmark can report allocations per
// frame and show that a steady frame makes none.
//
// To find where the allocations of a measured window come from, a benchmark brackets the
// window with traceAllocations(true/false) and is run with ORVANTA_ALLOC_TRACE=N: the first N
// allocations inside such windows print their call stack to stderr (resolve the addresses with
// `addr2line -f -C -e <binary>`, or read `heaptrack` for whole runs).
#pragma once

#include <cstddef>

namespace orvanta_bench {

// Allocations through operator new since the program started.
size_t heapAllocations();

// Turns stack tracing of allocations on or off for this thread (a no-op unless
// ORVANTA_ALLOC_TRACE is set).
void traceAllocations(bool on);

}  // namespace orvanta_bench
