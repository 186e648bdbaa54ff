// Glint clocks: the wall clock (for things measured in real time across runs, such as the lives
// that regenerate while the game is closed) and a monotonic clock (for durations in one run).
//
// The wall clock can be replaced, so headless runs and tests can set the date they need; the
// monotonic clock cannot, because the HTTP client's timeouts depend on it being real.
#pragma once

#include <cstdint>

namespace glint {

// Microseconds since 1970-01-01 00:00:00 UTC.
int64_t wallClockMicros();
// Seconds since the epoch, with the microseconds as fraction.
double wallClockSeconds();

// A replacement source of wall-clock microseconds; nullptr restores the system clock.
using WallClockSource = int64_t (*)();
void setWallClockSource(WallClockSource source);

// Microseconds of a clock that never goes backwards, from an arbitrary start.
int64_t monotonicMicros();
double monotonicSeconds();

}  // namespace glint
