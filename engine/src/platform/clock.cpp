/*
 * Reads wall time and monotonic time in whole microseconds and derives seconds from them. A source
 * kept in one atomic, shared by all threads, can replace the system clock for wall time only.
 */
#include "glint/clock.h"

#include <atomic>
#include <chrono>

namespace glint {
namespace {

// Null means the system clock is read.
std::atomic<WallClockSource> g_wallSource{nullptr};

}  // namespace

int64_t wallClockMicros() {
    if (WallClockSource source = g_wallSource.load(std::memory_order_acquire)) return source();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double wallClockSeconds() { return static_cast<double>(wallClockMicros()) / 1e6; }

void setWallClockSource(WallClockSource source) {
    g_wallSource.store(source, std::memory_order_release);
}

int64_t monotonicMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double monotonicSeconds() { return static_cast<double>(monotonicMicros()) / 1e6; }

}  // namespace glint
