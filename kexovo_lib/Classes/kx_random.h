// kexovo random numbers and clock: the one process-wide generator, microsecond time, local date.
//
// The generator is the additive lagged-Fibonacci generator of BSD random(3) type 3 (31 words,
// separation 3) with a seeding rule of its own: ring[i] = ring[i-1] * 1103515145 + 12345 and no
// discarded outputs. Its sequence for a seed is part of what the game stores and replays (levels
// are generated from it), so the start-up table, the seeding rule and the reductions below are
// fixed: any change alters every generated level.
//
// Everything here runs on the engine's main thread; the generator state is an unguarded global.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------
// Clock

// Microseconds since the Unix epoch, from the engine's clock (virtual in headless runs).
int64_t kx_now();
// kx_now() in seconds.
double kx_now_sec();

// ---------------------------------------------------------------------------------------------
// Random numbers

// Reseeds the ring from seed; the next kx_rand() is (ring[3] + seed) >> 1.
void kx_srand(uint32_t seed);
// kx_srand with the low 31 bits of kx_now().
void kx_srand_now();
// Next value, 0 ... 2,147,483,647.
uint32_t kx_rand();
// A value from min(a, b) to max(a, b), both included; consumes exactly one kx_rand(). The
// modulo bias is kept: it is part of the sequences levels are built from.
int kx_rand_int(int a, int b);
// A multiple of 0.001 from min(a, b) to max(a, b); consumes exactly one kx_rand().
float kx_rand_float(float a, float b);
// Copies the whole generator state into the single save slot (a second save overwrites it).
void kx_save_rand_seed();
// Copies the save slot back; without an earlier save, back to the unseeded start-up state.
void kx_restore_rand_seed();

// ---------------------------------------------------------------------------------------------
// Local date and time

// The current local calendar time at construction.
struct KX_DATETIME {
    int32_t year = 0;    // four digits
    int32_t month = 0;   // 1-12
    int32_t day = 0;     // 1-31
    int32_t hour = 0;    // 0-23
    int32_t minute = 0;  // 0-59
    int32_t second = 0;  // 0-60

    KX_DATETIME();
    // Breaks seconds since the epoch down into local time (what the constructor does with now).
    explicit KX_DATETIME(int64_t epochSeconds);

    // "YYYY-MM-DD".
    std::string toDateString() const;
    // "YYYY-MM-DD hh:mm:ss".
    std::string toDateTimeString() const;
};
