#include "heap_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The counting operator new pairs malloc with free; GCC cannot see that the replaced delete
// matches it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Relaxed: only the total matters, and benchmarks with worker threads must not race on it.
std::atomic<size_t> g_allocations{0};
thread_local size_t t_allocations = 0;

// How many more stacks to print; read once from the environment.
long traceBudget() {
    static long budget = [] {
        const char* n = std::getenv("ORVANTA_ALLOC_TRACE");
        return n ? std::atol(n) : 0L;
    }();
    return budget;
}
std::atomic<long> g_traced{0};
thread_local bool t_tracing = false;
thread_local bool t_inTrace = false;  // backtrace() may allocate the first time it runs

void traceOne(std::size_t size) {
    if (!t_tracing || t_inTrace || g_traced.load(std::memory_order_relaxed) >= traceBudget())
        return;
    t_inTrace = true;
    const long n = g_traced.fetch_add(1, std::memory_order_relaxed) + 1;
    char line[64];
    const int len = std::snprintf(line, sizeof line, "--- allocation %ld (%zu bytes)\n", n, size);
    if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(len));
    void* frames[24];
    const int depth = backtrace(frames, 24);
    backtrace_symbols_fd(frames + 2, depth > 2 ? depth - 2 : 0, STDERR_FILENO);
    t_inTrace = false;
}

void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (t_tracing) traceOne(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

size_t heap_counter::allocations() { return g_allocations.load(std::memory_order_relaxed); }
size_t heap_counter::threadAllocations() { return t_allocations; }
void heap_counter::trace(bool on) { t_tracing = on && traceBudget() > 0; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
