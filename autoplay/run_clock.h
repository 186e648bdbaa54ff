// run_clock: the run's own clock for headless runs and replays. While it runs it is the
// engine's wall clock (everything the game reads the time for: lives, the reshuffle wheel's
// reseeding, "Try Later!"), starting at a chosen second and moving on by exactly 1/60 s per
// frame, so one seed and one touch log give one attempt. The window's own play keeps the
// system clock; a replay shown in the window runs on this one.
//
// Process-wide, like the wall-clock source it replaces. Depends on: glint/clock.h.
#pragma once

#include <cstdint>

namespace run_clock {

// Installs the clock at `startSecond` (seconds since the epoch) with no frame run yet.
void start(int64_t startSecond);
// One frame has run.
void advance();
// Gives the engine the system clock back (does nothing when the clock is not running).
void stop();
bool running();
// Microseconds since the epoch on the clock.
int64_t nowMicros();

}  // namespace run_clock
