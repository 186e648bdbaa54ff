// The level formulas: each case is a value the game has always produced for a level.
#include "level/game_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(Rules, TargetPerModeAndLevel) {
    struct Case {
        int mode, level;
        uint32_t target;
    };
    const Case cases[] = {
        {0, 14, 1990},  // milestone: float((0.28 + 1) * 1600) * 1.2 * 0.81
        {2, 0, 2},      // 2 * 0.81 truncates to 1, raised to the minimum of 2
        {0, 0, 1296},  {1, 0, 12},
        {0, 29, 2514},  // milestone of the second region: * 1.2 * 0.9, one step of -200
        {0, 30, 2360},  // no multipliers from level 30 on
        {0, 42, 2744},  // 2744 exactly in double; the same sum in single precision gives 2743
        {0, 86, 3752},  // likewise (3751 in single precision)
        {1, 104, 40},   // 34 * 1.2
        {2, 104, 19},   // (104 / 7 + 2) * 1.2 = 19.2
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameRules::target(c.mode, c.level), c.target)
            << "mode " << c.mode << " level " << c.level;
}

TEST(Rules, BudgetPerModeLevelAndVariant) {
    struct Case {
        int mode, level, variant, budget;
    };
    const Case cases[] = {
        {0, 14, 0, 110},  // 116 * 0.95
        {2, 0, 0, 40},    {2, 0, 4, 30},    {1, 10, 0, 102},
        {1, 10, 4, 84},   {0, 44, 0, 224},  // 236 * 0.95
        {2, 100, 1, 210}, {2, 100, 4, 170},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameRules::budget(c.mode, c.level, c.variant), c.budget)
            << "mode " << c.mode << " level " << c.level << " variant " << c.variant;
}

TEST(Rules, ColoursAndStartValueFollowTheLevel) {
    const int colourLevels[][2] = {{0, 4},  {23, 4}, {24, 5}, {47, 5},
                                   {48, 6}, {71, 6}, {72, 7}, {104, 7}};
    for (const auto& c : colourLevels) EXPECT_EQ(GameRules::colourCount(c[0]), c[1]) << c[0];
    const int startLevels[][2] = {{0, 15}, {6, 14}, {91, 1}, {92, 0}, {97, 0}, {98, 0}, {104, 0}};
    for (const auto& c : startLevels) EXPECT_EQ(GameRules::startValue(c[0]), c[1]) << c[0];
}

TEST(Rules, ExtensionAndPrices) {
    EXPECT_EQ(GameRules::extension(0, 0, -1), 31);
    EXPECT_EQ(GameRules::extension(1, 14, -1), 64);
    EXPECT_EQ(GameRules::extension(2, 29, -1), 37);
    EXPECT_EQ(GameRules::extension(3, 29, 55), 55);  // no rule: the previous value stays

    EXPECT_EQ(GameRules::playOnPrice(0, 0), 4u);   // sqrt(16)
    EXPECT_EQ(GameRules::playOnPrice(0, 3), 10u);  // 2.5 * 4
    EXPECT_EQ(GameRules::playOnPrice(14, 0), 5u);  // milestone: sqrt(34)

    EXPECT_EQ(GameRules::passPrice(0), 13u);   // sqrt(180)
    EXPECT_EQ(GameRules::passPrice(14), 16u);  // milestone: sqrt(268)
}

TEST(Rules, RewardsGrowWithStarsAndLevel) {
    struct Case {
        int level, stars, gold, jewels;
    };
    const Case cases[] = {
        {0, 0, 4, 3},      // sqrt(16), sqrt(10)
        {0, 3, 8, 6},      // sqrt(64), sqrt(40)
        {104, 3, 81, 64},  // sqrt(6720), sqrt(4200)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameRules::goldReward(c.level, c.stars), c.gold) << c.level << "/" << c.stars;
        EXPECT_EQ(GameRules::jewelReward(c.level, c.stars), c.jewels) << c.level << "/" << c.stars;
    }
}

}  // namespace
