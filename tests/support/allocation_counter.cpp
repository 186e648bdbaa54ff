/*
 * Replaces the global operator new and delete with malloc and free, adding one to a per-thread
 * counter for each allocation made while that thread has counting on.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local size_t counted = 0;

void* allocate(std::size_t size) {
    if (counting) ++counted;
    // malloc(0) may return null, which would be thrown as bad_alloc, so an empty request takes one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace glint_test {
size_t allocationsCounted() { return counted; }
void setAllocationCounting(bool on) { counting = on; }
}  // namespace glint_test

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
