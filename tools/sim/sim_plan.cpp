/*
 * Turns a SimDef into its fixed list of attempts. planAttempts walks levels, modes and runs in
 * nested order, taking the modes from planModes, the shape from planVariant and the seed from
 * attemptSeed. shardAttempts filters that same list by index, so shards fit together only when
 * their defs agree in everything but the shard. Nothing is kept between calls. levelListText and
 * parseLevelList carry a list of levels to text and back.
 */
#include "sim_plan.h"

#include "level/game_rules.h"

#include <algorithm>
#include <charconv>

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

// The shape follows from the run number, not from a draw. With everyVariant and 5 shapes, level 7,
// mode 2, run 0 gives 9 % 5 = 4. Otherwise run 7 takes entry 7 % 5 = 2 of the timed table, shape
// 1, or entry 7 % 4 = 3 in mode 2, shape 3. The everyVariant test must stay ahead of the milestone
// test, or milestones would keep to shape 0.
int planVariant(const SimDef& def, int level, int mode, int run) {
    // Turning with the level and the mode as well, one run per level already reaches them all.
    if (def.everyVariant) return (run + level + mode) % GameRules::kVariantCount;
    if (isMilestone(level)) return 0;
    return mode == 2 ? kMoveShapes[run % 4] : kTimedShapes[run % 5];
}

}  // namespace

bool SimDef::samePlan(const SimDef& other) const {
    SimDef a = *this, b = other;
    // Levelling the shard fields on copies lets the defaulted == compare the rest, so a field
    // added to SimDef takes part without a change here.
    a.shard = b.shard = 1;
    a.shards = b.shards = 1;
    return a == b;
}

bool isMilestone(int level) { return level % 15 == 0; }

std::vector<int> planModes(const SimDef& def, int level) {
    if (isMilestone(level) && !def.everyVariant) return {0};
    return {0, 1, 2};
}

// Each value is mixed into the result of the step before, so level 1 run 2 and level 2 run 1 do
// not fall together as they would in a sum. The place in the plan is not used: adding levels or
// runs leaves the seeds of the others as they were.
uint32_t attemptSeed(uint32_t seed, int level, int mode, int run) {
    uint64_t x = splitmix64(seed);
    x = splitmix64(x ^ static_cast<uint64_t>(level));
    x = splitmix64(x ^ static_cast<uint64_t>(mode));
    x = splitmix64(x ^ static_cast<uint64_t>(run));
    return static_cast<uint32_t>(x);
}

std::vector<int> levelRange(int first, int last) {
    std::vector<int> out;
    for (int level = first; level <= last; ++level) out.push_back(level);
    return out;
}

std::string levelListText(const std::vector<int>& levels) {
    std::string out;
    // Each pass writes one stretch of consecutive levels, i to j: 1, 2, 3, 30 gives "1-3,30". The
    // input must ascend without repeats for the stretches to be found.
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!out.empty()) out += ',';
        out += std::to_string(levels[i]);
        if (j > i) out += '-' + std::to_string(levels[j]);
        i = j + 1;
    }
    return out;
}

// Levels are marked in a table and read out in order, so "4,3-5" gives 3, 4, 5. `levels` is
// written only after the whole text has passed; on failure it keeps its old content.
bool parseLevelList(std::string_view text, std::vector<int>& levels, std::string& error) {
    std::vector<bool> in(GameRules::kLevelCount + 1, false);
    auto number = [&](std::string_view word, int& value) {
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < 1 ||
            value > GameRules::kLevelCount) {
            error = "levels are numbers 1-" + std::to_string(GameRules::kLevelCount) +
                    " and ranges A-B separated by commas, not '" + std::string(text) + "'";
            return false;
        }
        return true;
    };
    size_t at = 0;
    while (true) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        int first = 0, last = 0;
        if (!number(item.substr(0, dash), first)) return false;
        last = first;
        if (dash != std::string_view::npos && !number(item.substr(dash + 1), last)) return false;
        if (first > last) {
            error = "a range of levels runs from the lower to the higher, not '" +
                    std::string(item) + "'";
            return false;
        }
        for (int level = first; level <= last; ++level) in[static_cast<size_t>(level)] = true;
        if (comma == text.size()) break;
        // After a trailing comma this leaves an empty item for the next pass, which number()
        // refuses, as it does an empty text.
        at = comma + 1;
    }
    levels.clear();
    for (int level = 1; level <= GameRules::kLevelCount; ++level)
        if (in[static_cast<size_t>(level)]) levels.push_back(level);
    return true;
}

std::vector<PlannedAttempt> planAttempts(const SimDef& def) {
    std::vector<PlannedAttempt> out;
    for (int level : def.levels)
        for (int mode : planModes(def, level))
            for (int run = 0; run < def.runs; ++run) {
                PlannedAttempt a;
                // The index is the count so far, so the order of the three loops decides it, and
                // with it which shard an attempt falls to.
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

// Shard 2/3 keeps indexes 1, 4, 7 and so on, numbered as in the whole plan. def.shards must be at
// least 1, since it divides.
std::vector<PlannedAttempt> shardAttempts(const SimDef& def) {
    std::vector<PlannedAttempt> out;
    for (const PlannedAttempt& a : planAttempts(def))
        if (static_cast<int>(a.index % static_cast<uint32_t>(def.shards)) == def.shard - 1)
            out.push_back(a);
    return out;
}
