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

TEST(Lives, StayDefinedOnEveryStoredValueAtAnyClock) {
    // A damaged or edited record, or a clock at the ends of its range: the elapsed time and the
    // wait saturate instead of wrapping, so far past means "every life back" and far future
    // "nothing yet".
    struct Case {
        const char* what;
        int32_t lives, maxLives, lifeTimer;
        int64_t now;
        int32_t wantLives, wantTimer;
        int wantWait;
    };
    const Case cases[] = {
        {"timer at the start of time, clock at its end", 0, 6, INT32_MIN, INT64_MAX, 6, 0, 0},
        {"clock at the start of time", 0, 6, 1, INT64_MIN, 0, 1, INT32_MAX},
        {"largest timer, clock just above the start of time", 2, 9, INT32_MAX, INT64_MIN + 1, 2,
         INT32_MAX, INT32_MAX},
        {"stock and ceiling at the ends of their range", INT32_MIN, INT32_MAX, 1, INT64_MAX,
         INT32_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerRecord r = livesRecord(c.lives, c.maxLives, c.lifeTimer);
        EXPECT_EQ(PageShop::sGetLives(r, c.now), c.wantLives) << c.what;
        EXPECT_EQ(r.lifeTimer, c.wantTimer) << c.what;
        EXPECT_EQ(PageShop::sGetTime(r, c.now), c.wantWait) << c.what;
        PageShop::sSubLives(r, c.now);
        EXPECT_GE(r.lives, 0) << c.what;
    }
    // More periods gone by than an int counts, and still fewer than lives are missing.
    PlayerRecord r = livesRecord(INT32_MIN, INT32_MAX, 1);
    EXPECT_EQ(PageShop::sGetLives(r, 1 + int64_t{300} * 3'000'000'000), INT32_MIN + 3'000'000'000);
}

}  // namespace
