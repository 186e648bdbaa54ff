#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new pairs malloc with free; GCC cannot see that the replaced delete
// matches it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Relaxed: only the total matters, and benchmarks with worker threads must not race on it.
std::atomic<size_t> g_allocations{0};
}  // namespace

size_t orvanta_bench::heapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
