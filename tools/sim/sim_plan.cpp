#include "sim_plan.h"

#include "level/game_rules.h"

namespace {

uint64_t splitmix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The shapes the level-start panel draws, each as often as it comes up.
constexpr int kTimedShapes[5] = {0, 1, 1, 3, 4};
constexpr int kMoveShapes[4] = {0, 1, 2, 3};

int planVariant(const SimDef& def, int level, int mode, int run) {
    // Turning with the level and the mode as well, one run per level already reaches them all.
    if (def.everyVariant) return (run + level + mode) % GameRules::kVariantCount;
    if (isMilestone(level)) return 0;
    return mode == 2 ? kMoveShapes[run % 4] : kTimedShapes[run % 5];
}

}  // namespace

bool SimDef::samePlan(const SimDef& other) const {
    SimDef a = *this, b = other;
    a.shard = b.shard = 1;
    a.shards = b.shards = 1;
    return a == b;
}

bool isMilestone(int level) { return level % 15 == 0; }

std::vector<int> planModes(const SimDef& def, int level) {
    if (isMilestone(level) && !def.everyVariant) return {0};
    return {0, 1, 2};
}

uint32_t attemptSeed(uint32_t seed, int level, int mode, int run) {
    uint64_t x = splitmix64(seed);
    x = splitmix64(x ^ static_cast<uint64_t>(level));
    x = splitmix64(x ^ static_cast<uint64_t>(mode));
    x = splitmix64(x ^ static_cast<uint64_t>(run));
    return static_cast<uint32_t>(x);
}

std::vector<PlannedAttempt> planAttempts(const SimDef& def) {
    std::vector<PlannedAttempt> out;
    for (int level = def.firstLevel; level <= def.lastLevel; ++level)
        for (int mode : planModes(def, level))
            for (int run = 0; run < def.runs; ++run) {
                PlannedAttempt a;
                a.index = static_cast<uint32_t>(out.size());
                a.level = level;
                a.mode = mode;
                a.variant = planVariant(def, level, mode, run);
                a.run = run;
                a.seed = attemptSeed(def.seed, level, mode, run);
                out.push_back(a);
            }
    return out;
}

std::vector<PlannedAttempt> shardAttempts(const SimDef& def) {
    std::vector<PlannedAttempt> out;
    for (const PlannedAttempt& a : planAttempts(def))
        if (static_cast<int>(a.index % static_cast<uint32_t>(def.shards)) == def.shard - 1)
            out.push_back(a);
    return out;
}

const char* botName(BoardBot::Style style) {
    return style == BoardBot::Style::Random ? "random" : "greedy";
}
