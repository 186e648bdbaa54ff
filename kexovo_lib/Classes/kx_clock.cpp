/*
 * Reads the wall clock in microseconds and derives seconds, a random seed and local calendar
 * fields from it.
 */
#include <cstdio>
#include <ctime>

#include "glint/clock.h"
#include "kx_random.h"

int64_t kx_now() { return glint::wallClockMicros(); }

double kx_now_sec() { return static_cast<double>(kx_now()) / 1000000.0; }

// Keeps the low 31 bits of the microsecond count, so seeds differ between calls close together in
// time.
void kx_srand_now() { kx_srand(static_cast<uint32_t>(kx_now()) & 0x7FFFFFFFu); }

KX_DATETIME::KX_DATETIME() : KX_DATETIME(kx_now() / 1000000) {}

KX_DATETIME::KX_DATETIME(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    // A failed conversion skips the assignments below.
    if (!localtime_r(&t, &local)) return;
    year = local.tm_year + 1900;
    // std::tm counts months from 0 and years from 1900.
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

std::string KX_DATETIME::toDateString() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string KX_DATETIME::toDateTimeString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}
