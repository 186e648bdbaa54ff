// game_rules: the pure formulas of a level — goal, budget, colours, extension, prices, rewards.
//
// Every function takes the level index L (0-based, 0-104), the mode (0 score, 1 ice, 2 drop
// items) and what else it needs as plain numbers and reads no state, so the board, the in-level
// screen, the result panel and orvanta-cli all compute the same values. The single- and
// double-precision steps are part of the rules: they decide where a value truncates, so they are
// kept exactly as the game has always computed them.
//
// A milestone level is one with L mod 15 = 14 (always mode 0, variant 0; goals and prices
// adjusted).
#pragma once

#include <cstdint>

// The level modes (the record's mode).
struct LevelMode {
    static constexpr int kScore = 0;  // a score within seconds
    static constexpr int kIce = 1;    // ice to break within seconds
    static constexpr int kItems = 2;  // drop items to deliver within moves
};

struct GameRules {
    static constexpr int kLevelCount = 105;
    static constexpr int kModeCount = 3;
    static constexpr int kVariantCount = 5;

    static constexpr bool isMilestone(int level) { return level % 15 == 14; }

    // The goal: a score (mode 0), ice covers to break (1) or drop items to deliver (2).
    static uint32_t target(int mode, int level);
    // Seconds (modes 0, 1) or moves (mode 2) available; variant 4 has a smaller budget.
    static int budget(int mode, int level, int variant);
    // Number of colours a level uses: 4 up to level 23, then one more every 24 levels, at most 7.
    static int colourCount(int level);
    // max(0, trunc(15 - L / 6.5)).
    static int startValue(int level);
    // Units one paid play-on adds to the budget; `previous` for a mode without a rule.
    static int extension(int mode, int level, int previous);
    // Jewels asked for the n-th play-on offer (n = 0 for the first).
    static uint32_t playOnPrice(int level, int offer);
    // Jewels asked to pass a lost level.
    static uint32_t passPrice(int level);
    // Gold and jewels a win with `stars` stars (0-3) brings.
    static int goldReward(int level, int stars);
    static int jewelReward(int level, int stars);
};
