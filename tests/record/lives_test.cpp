// Lives: regeneration on the wall clock and spending a life.
#include "record/PlayerRecord.h"
#include "screens/PageShop.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

PlayerRecord livesRecord(int lives, int maxLives, int lifeTimer) {
    PlayerRecord r;
    r.reset();
    r.lives = lives;
    r.maxLives = maxLives;
    r.lifeTimer = lifeTimer;
    return r;
}

constexpr int64_t T0 = 1'700'000'000;

TEST(Lives, ALostLevelComesBackAfterOnePeriod) {
    PlayerRecord r = livesRecord(6, 6, 0);
    PageShop::sSubLives(r, T0);
    EXPECT_EQ(r.lives, 5);
    EXPECT_EQ(r.lifeTimer, T0);
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 299), 5);
    EXPECT_EQ(PageShop::sGetTime(r, T0 + 299), 1);
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 300), 6);
    EXPECT_EQ(r.lifeTimer, 0);
    EXPECT_EQ(PageShop::sGetTime(r, T0 + 300), 0);
}

TEST(Lives, ALongAbsenceBringsSeveralLivesAndKeepsTheGrid) {
    PlayerRecord r = livesRecord(0, 6, static_cast<int32_t>(T0));
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 1000), 3);
    EXPECT_EQ(r.lifeTimer, T0 + 900);
    EXPECT_EQ(PageShop::sGetTime(r, T0 + 1000), 200);
    // Years away refill to the ceiling, in one step.
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 100'000'000), 6);
    EXPECT_EQ(r.lifeTimer, 0);
}

TEST(Lives, BoughtLivesAboveTheCeilingDoNotRegenerate) {
    PlayerRecord r = livesRecord(15, 9, 0);
    for (int lost = 1; lost <= 6; ++lost) {
        PageShop::sSubLives(r, T0 + lost);
        EXPECT_EQ(PageShop::sGetLives(r, T0 + lost), 15 - lost);
        EXPECT_EQ(r.lifeTimer, 0) << "at " << r.lives << " lives";
    }
    PageShop::sSubLives(r, T0 + 7);  // 9 -> 8: below the ceiling, the period starts
    EXPECT_EQ(r.lives, 8);
    EXPECT_EQ(r.lifeTimer, T0 + 7);
}

TEST(Lives, EdgesOfTheClockAndTheStock) {
    // Below the ceiling without a running period (a damaged record): refilled at once.
    PlayerRecord r = livesRecord(2, 6, 0);
    EXPECT_EQ(PageShop::sGetLives(r, T0), 6);

    // Spending with none left keeps 0 and leaves the running period alone.
    r = livesRecord(0, 6, static_cast<int32_t>(T0));
    PageShop::sSubLives(r, T0 + 10);
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(r.lifeTimer, T0);

    // A clock set back behind the period's start: nothing comes back, the wait exceeds 300 s.
    r = livesRecord(3, 6, static_cast<int32_t>(T0));
    EXPECT_EQ(PageShop::sGetLives(r, T0 - 500), 3);
    EXPECT_EQ(PageShop::sGetTime(r, T0 - 500), 800);
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 299), 3);
    EXPECT_EQ(PageShop::sGetLives(r, T0 + 300), 4);

    // A clock set back by decades: the wait is the largest there is, not a negative one.
    r = livesRecord(0, 6, INT32_MAX);
    EXPECT_EQ(PageShop::sGetTime(r, 0), INT32_MAX);
    EXPECT_EQ(r.lives, 0);
}

TEST(Lives, KeepTheirPeriodAcrossTheWrapOfTheStoredSecondIn2038) {
    // The record keeps the clock's low 32 bits; a period reads the same before, across and after
    // the wrap, and a clock set back across it brings nothing back.
    constexpr int64_t kWrap = int64_t{INT32_MAX} + 1;  // 2038-01-19 03:14:08
    struct Case {
        const char* what;
        int64_t lost;  // the second the life was lost
    };
    const Case cases[] = {
        {"lost and back before the wrap", kWrap - 400},
        {"lost before the wrap, back after it", kWrap - 100},
        {"lost on the wrap", kWrap},
        {"lost after the wrap", kWrap + 5'000'000},
        {"lost just before the stored bits turn 0 again (2106)", 2 * kWrap - 100},
        {"lost on the second whose stored bits are 0", 2 * kWrap},
    };
    for (const Case& c : cases) {
        PlayerRecord r = livesRecord(6, 6, 0);
        PageShop::sSubLives(r, c.lost);
        EXPECT_EQ(r.lives, 5) << c.what;
        EXPECT_NE(r.lifeTimer, 0) << c.what << ": a running period is never stored as 0";
        // The second that stands for 0 counts from one second later.
        const int64_t start = static_cast<uint32_t>(c.lost) == 0 ? c.lost + 1 : c.lost;
        EXPECT_EQ(PageShop::sGetLives(r, start + 299), 5) << c.what;
        EXPECT_EQ(PageShop::sGetTime(r, start + 299), 1) << c.what;
        EXPECT_EQ(PageShop::sGetLives(r, start + 300), 6) << c.what;
        EXPECT_EQ(r.lifeTimer, 0) << c.what;

        // Three lives lost: one back per period, the grid kept across the wrap.
        r = livesRecord(6, 6, 0);
        for (int i = 0; i < 3; ++i) PageShop::sSubLives(r, c.lost);
        EXPECT_EQ(PageShop::sGetLives(r, start + 650), 5) << c.what;
        EXPECT_EQ(PageShop::sGetTime(r, start + 650), 250) << c.what;
        // The clock set back by a day: nothing more comes back, the wait is longer than a period.
        EXPECT_EQ(PageShop::sGetLives(r, start - 86'400), 5) << c.what;
        EXPECT_EQ(PageShop::sGetTime(r, start - 86'400), 86'400 + 900) << c.what;
    }
}

TEST(Lives, StayDefinedOnEveryStoredValueAtAnyClock) {
    // A damaged or edited record, or a clock at the ends of its range: the elapsed time is the
    // signed 32-bit difference of the low bits, so nothing overflows and a stock never drops.
    struct Case {
        const char* what;
        int32_t lives, maxLives, lifeTimer;
        int64_t now;
        int32_t wantLives, wantTimer;
        int wantWait;
    };
    const Case cases[] = {
        {"timer at the start of its range, clock at its end", 0, 6, INT32_MIN, INT64_MAX, 6, 0, 0},
        {"clock at the start of its range", 0, 6, 1, INT64_MIN, 0, 1, 301},
        {"largest timer, clock just above the start of its range", 2, 9, INT32_MAX, INT64_MIN + 1,
         2, INT32_MAX, INT32_MAX},
        {"stock and ceiling at the ends of their range", INT32_MIN, INT32_MAX, 1, INT64_MAX,
         INT32_MIN, 1, 302},
        {"68 years away with billions of lives missing", INT32_MIN, INT32_MAX, 1,
         int64_t{INT32_MAX} + 1, INT32_MIN + INT32_MAX / 300, 1 + INT32_MAX / 300 * 300, 53},
    };
    for (const Case& c : cases) {
        PlayerRecord r = livesRecord(c.lives, c.maxLives, c.lifeTimer);
        EXPECT_EQ(PageShop::sGetLives(r, c.now), c.wantLives) << c.what;
        EXPECT_EQ(r.lifeTimer, c.wantTimer) << c.what;
        EXPECT_EQ(PageShop::sGetTime(r, c.now), c.wantWait) << c.what;
        PageShop::sSubLives(r, c.now);
        EXPECT_GE(r.lives, 0) << c.what;
    }
}

}  // namespace
