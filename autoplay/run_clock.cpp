/*
 * Derives the wall time from a start second and a frame count, so it stands still between calls to
 * advance().
 */
#include "run_clock.h"

#include "glint/clock.h"

namespace run_clock {

namespace {

int64_t g_startMicros = 0;
uint64_t g_frames = 0;
bool g_running = false;

}  // namespace

void start(int64_t startSecond) {
    g_startMicros = startSecond * 1000000;
    g_frames = 0;
    g_running = true;
    glint::setWallClockSource(&nowMicros);
}

void advance() { ++g_frames; }

void stop() {
    if (!g_running) return;
    g_running = false;
    glint::setWallClockSource(nullptr);
}

bool running() { return g_running; }

// Dividing the total keeps rounding from adding up: frame 1 gives 16666, frame 60 exactly 1000000.
int64_t nowMicros() { return g_startMicros + static_cast<int64_t>(g_frames * 1000000 / 60); }

}  // namespace run_clock
