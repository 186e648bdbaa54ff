// Counts heap allocations made by the calling thread while a CountAllocations object lives, so
// a test can show that a steady frame of some engine object allocates nothing. Link
// allocation_counter.cpp into the test binary (it replaces the global operator new).
#pragma once

#include <cstddef>

namespace glint_test {

// Allocations made on this thread since the process started counting (engine-internal).
size_t allocationsCounted();
void setAllocationCounting(bool on);

class CountAllocations {
  public:
    CountAllocations() : start_(allocationsCounted()) { setAllocationCounting(true); }
    ~CountAllocations() { setAllocationCounting(false); }
    // Allocations since construction.
    size_t count() const { return allocationsCounted() - start_; }

  private:
    size_t start_;
};

}  // namespace glint_test
