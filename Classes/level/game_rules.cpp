/*
 * Goals and budgets start from a base per mode, are adjusted for milestone and early levels, and
 * lose their fraction at the end. Prices and rewards follow a square root, so they rise ever more
 * slowly with the level. LevelAttempt takes goal, budget and extension once at construction and
 * asks for the rest when an offer, a pass or a win needs it.
 */
#include "game_rules.h"

#include <algorithm>
#include <cmath>

uint32_t GameRules::target(int mode, int level) {
    const int L = level;
    float t = 0.f;
    if (mode == LevelMode::kScore)
        t = static_cast<float>((static_cast<double>(L) * 0.02 + 1.0) * 1600.0 -
                               static_cast<double>((L / 25) * 200));
    else if (mode == LevelMode::kIce) t = static_cast<float>(L / 3 + 16 - 4 * (L / 25));
    else if (mode == LevelMode::kItems) t = static_cast<float>(L / 7 + 2);
    // Level 14 gets both adjustments: in mode 0 its base 2048 becomes 2457.6, then about 1990.7,
    // and ends as 1990.
    if (isMilestone(L)) t = t * 1.2f;
    if (L <= 14) t = t * 0.9f * 0.9f;
    else if (L <= 29) t = t * 0.9f;
    uint32_t out = t > 0.f ? static_cast<uint32_t>(t) : 0u;
    // Level 0 gives 2 * 0.81 = 1.62, cut to 1; LevelAttempt splits the goal between two item
    // kinds, so 1 would leave the first kind a share of 0.
    if (mode == LevelMode::kItems && out < 2) out = 2;
    return out;
}

int GameRules::budget(int mode, int level, int variant) {
    const int L = level;
    int b = 0;
    if (mode == LevelMode::kScore) b = (L + 15) * 4;
    else if (mode == LevelMode::kIce)
        b = variant == 4 ? static_cast<int>(L * 2.4 + 60) : static_cast<int>(L * 3.2 + 70);
    else if (mode == LevelMode::kItems)
        b = variant == 4 ? static_cast<int>(L * 1.4 + 30) : static_cast<int>(L * 1.7 + 40);
    if (isMilestone(L)) b = static_cast<int>(b * 0.95);
    return b;
}

int GameRules::colourCount(int level) { return 4 + std::min(3, level / 24); }

int GameRules::startValue(int level) {
    // The floor matters at the top of the range: level 104 gives 15 - 16 = -1.
    return std::max(0, static_cast<int>(15 - static_cast<float>(level) / 6.5));
}

int GameRules::extension(int mode, int level, int previous) {
    switch (mode) {
        case 0: return 31 + level / 7;
        case 1: return 62 + level / 7;
        case 2: return 36 + level / 15;
        default: return previous;
    }
}

uint32_t GameRules::playOnPrice(int level, int offer) {
    float factor = offer * 0.5f + 1.0f;
    float base = static_cast<float>(level + (isMilestone(level) ? 20 : 16));
    // Second offer at level 14: 1.5 * sqrt(34) is about 8.7, so the price is 8.
    double price =
        static_cast<double>(factor) * std::sqrt(std::max(0.0, static_cast<double>(base)));
    return price > 0.0 ? static_cast<uint32_t>(price) : 0u;
}

uint32_t GameRules::passPrice(int level) {
    float v = 2.0f * static_cast<float>(level) + (isMilestone(level) ? 240.0f : 180.0f);
    // The clamp keeps a negative value from becoming NaN, whose conversion to an integer is
    // undefined.
    return static_cast<uint32_t>(std::sqrt(std::max(0.f, v)));
}

int GameRules::goldReward(int level, int stars) {
    // Adding 1 lets a win without stars still pay: level 0 gives sqrt(16) = 4.
    float perStar = (stars + 1) * 16.0f;
    double v = static_cast<double>(perStar) * static_cast<double>(level + 1);
    return std::max(1, static_cast<int>(std::sqrt(std::max(0.0, v))));
}

int GameRules::jewelReward(int level, int stars) {
    float v = (stars + 1) * 10.0f * static_cast<float>(level + 1);
    return std::max(0, static_cast<int>(std::sqrt(std::max(0.f, v))));
}
