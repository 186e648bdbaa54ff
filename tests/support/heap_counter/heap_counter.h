// Heap allocations counted for tests and benchmarks: heap_counter.cpp replaces the global
// operator new, so linking the support_heap_counter target into a binary is all it takes. A
// test shows that a steady frame allocates nothing; a benchmark reports allocations per frame.
//
// Test binaries that load the GL driver stay without it (the driver's allocator pairs differ),
// which is why the pixel tests are binaries of their own.
//
// To find where the allocations of a measured window come from, bracket the window with
// trace(true/false) and run with ORVANTA_ALLOC_TRACE=N: the first N allocations inside such
// windows print their call stack to stderr (resolve the addresses with
// `addr2line -f -C -e <binary>`, or read `heaptrack` for whole runs).
#pragma once

#include <cstddef>

namespace heap_counter {

// Allocations through operator new on every thread since the program started.
size_t allocations();

// Allocations through operator new on the calling thread since it started.
size_t threadAllocations();

// Turns stack tracing of this thread's allocations on or off (a no-op unless
// ORVANTA_ALLOC_TRACE is set).
void trace(bool on);

// Counts the allocations the calling thread makes while it lives; other threads (an HTTP
// worker, a mixer thread) do not count.
class CountAllocations {
  public:
    CountAllocations() : start_(threadAllocations()) {}
    size_t count() const { return threadAllocations() - start_; }

  private:
    size_t start_;
};

}  // namespace heap_counter
