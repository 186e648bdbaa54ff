// The microsecond clock, the clock-seeded generator and the local date-time texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "glint/clock.h"
#include "kexovo.h"

namespace {

// Replaces the engine's wall clock with g_now, so that times, seeds and texts can be compared
// exactly. Tests set g_now in microseconds before calling the code. SetUp also puts the time zone
// back to UTC, which undoes a change made by an earlier test.
int64_t g_now = 0;
int64_t fixedClock() { return g_now; }

class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glint::setWallClockSource(fixedClock);
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override { glint::setWallClockSource(nullptr); }
};

}  // namespace

TEST_F(ClockTest, MicrosecondsAndSecondsOfTheEngineClock) {
    g_now = 1700000000123456LL;
    EXPECT_EQ(kx_now(), 1700000000123456LL);
    EXPECT_DOUBLE_EQ(kx_now_sec(), 1700000000.123456);
}

TEST_F(ClockTest, SeedFromTheClockUsesItsLow31Bits) {
    g_now = (int64_t(0x1234) << 32) | 0x80000005u;
    // The low word 0x80000005 loses its top bit and leaves 5, so seeding with 5 must repeat both
    // numbers.
    kx_srand_now();
    uint32_t a = kx_rand(), b = kx_rand();
    kx_srand(5);
    EXPECT_EQ(kx_rand(), a);
    EXPECT_EQ(kx_rand(), b);
}

TEST_F(ClockTest, DateTimeTextsOfTheLocalTime) {
    g_now = 1700000000LL * 1000000 + 999999;  // whole seconds only
    KX_DATETIME now;
    EXPECT_EQ(now.toDateString(), "2023-11-14");
    EXPECT_EQ(now.toDateTimeString(), "2023-11-14 22:13:20");
    EXPECT_EQ(KX_DATETIME(0).toDateTimeString(), "1970-01-01 00:00:00");
    // POSIX zone offsets count westwards, so minus 8 lies east: 22:13:20 becomes 06:13:20 the next
    // day.
    setenv("TZ", "UTC-8", 1);  // eight hours east
    tzset();
    KX_DATETIME east(1700000000LL);
    EXPECT_EQ(east.day, 15);
    EXPECT_EQ(east.hour, 6);
    EXPECT_EQ(east.toDateTimeString(), "2023-11-15 06:13:20");
}
