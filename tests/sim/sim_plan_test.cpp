// The plan of a difficulty run: which attempts, in which modes and shapes, with which seeds, and
// how shards share them out.
#include "sim_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Checks which attempts a difficulty run plans, purely as data with nothing played. The planning
// tests fill a SimDef, expand it with planAttempts or shardAttempts, and gather level, mode,
// shape, seed and index in maps and sets to compare counts and uniqueness. The last test covers
// level lists as text in both directions, and parseLevels wraps that parser so a test can use a
// list as an expression.
std::vector<int> parseLevels(const std::string& text) {
    std::vector<int> levels;
    std::string error;
    // A fatal ASSERT needs a function returning void, so a refused list is only recorded here and
    // the caller goes on with whatever levels holds.
    EXPECT_TRUE(parseLevelList(text, levels, error)) << error;
    return levels;
}

TEST(SimPlan, MilestonesArePlayedAsTheMapOpensThemAndOtherLevelsInEveryMode) {
    SimDef def;
    def.levels = levelRange(14, 16);
    def.runs = 10;
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    ASSERT_EQ(plan.size(), 3u * 10 + 1 * 10 + 3 * 10);
    std::map<std::pair<int, int>, std::multiset<int>> shapes;  // by level and mode
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].index, i);
        shapes[{plan[i].level, plan[i].mode}].insert(plan[i].variant);
    }
    // Level 15 is a milestone: mode 0, shape 0 only.
    EXPECT_EQ((shapes.count({15, 1}) + shapes.count({15, 2})), 0u);
    EXPECT_EQ((shapes[{15, 0}].count(0)), 10u);
    // Timed modes get the panel's shapes with 2 made 1; the move mode gets 0-3, in proportion.
    for (int level : {14, 16})
        for (int mode : {0, 1}) {
            const std::multiset<int>& s = shapes[{level, mode}];
            // Ten runs over five equal shares are two each; shape 2's share goes to shape 1,
            // giving 2, 4, 0, 2 and 2.
            EXPECT_EQ(s.count(0), 2u);
            EXPECT_EQ(s.count(1), 4u);
            EXPECT_EQ(s.count(2), 0u);
            EXPECT_EQ(s.count(3), 2u);
            EXPECT_EQ(s.count(4), 2u);
        }
    const std::multiset<int>& moves = shapes[{16, 2}];
    EXPECT_EQ(moves.count(4), 0u);
    // Ten runs do not divide evenly by four shapes, so only the floor of two each is checked, not
    // where the remaining two go.
    for (int v = 0; v < 4; ++v) EXPECT_GE(moves.count(v), 2u);
}

TEST(SimPlan, EveryVariantReachesEveryModeAndShapeOfEveryLevelInOneRun) {
    SimDef def;
    def.everyVariant = true;
    def.runs = 1;
    std::set<std::pair<int, int>> modeShape;
    std::map<int, std::set<int>> shapesOfLevel;
    for (const PlannedAttempt& a : planAttempts(def)) {
        modeShape.insert({a.mode, a.variant});
        shapesOfLevel[a.level].insert(a.variant);
    }
    // No levels are set, so this rests on the default list: 105 levels, three modes, one run, 315
    // attempts.
    EXPECT_EQ(planAttempts(def).size(), 105u * 3);
    EXPECT_EQ(modeShape.size(), 15u);
    EXPECT_EQ(shapesOfLevel[15].size(), 3u);  // a milestone in all three modes, shapes turning
}

TEST(SimPlan, EachAttemptsSeedComesFromTheRunsSeedTheLevelTheModeAndTheRun) {
    const uint32_t base = attemptSeed(7, 20, 1, 3);
    EXPECT_EQ(attemptSeed(7, 20, 1, 3), base);
    for (uint32_t other : {attemptSeed(8, 20, 1, 3), attemptSeed(7, 21, 1, 3),
                           attemptSeed(7, 20, 2, 3), attemptSeed(7, 20, 1, 4)})
        EXPECT_NE(other, base);
    // A plan's seeds do not depend on the range it was cut from.
    SimDef wide, narrow;
    wide.levels = levelRange(1, 105);
    narrow.levels = parseLevels("50,3-4");
    wide.runs = narrow.runs = 2;
    std::map<std::tuple<int, int, int>, uint32_t> seeds;
    // The run belongs in the key, since the two runs of one level and mode have different seeds.
    for (const PlannedAttempt& a : planAttempts(wide)) seeds[{a.level, a.mode, a.run}] = a.seed;
    for (const PlannedAttempt& a : planAttempts(narrow))
        EXPECT_EQ(a.seed, (seeds[{a.level, a.mode, a.run}]));
}

TEST(SimPlan, ShardsShareThePlanOutInEqualPartsThatEachSpanTheLevels) {
    SimDef def;
    def.levels = levelRange(1, 30);
    def.runs = 3;
    const size_t total = planAttempts(def).size();
    // With three more shards than attempts some shards are empty, so the sizes are 0 and 1 and
    // still differ by at most one.
    for (int shards : {1, 4, 7, static_cast<int>(total), static_cast<int>(total) + 3}) {
        SCOPED_TRACE(shards);
        std::set<uint32_t> seen;
        size_t smallest = total, largest = 0;
        for (int k = 1; k <= shards; ++k) {
            SimDef part = def;
            part.shard = k;
            part.shards = shards;
            EXPECT_TRUE(part.samePlan(def));
            const std::vector<PlannedAttempt> mine = shardAttempts(part);
            smallest = std::min(smallest, mine.size());
            largest = std::max(largest, mine.size());
            // insert reports false for an index another shard already holds. Together with the
            // count of seen below, this proves that the shards overlap nowhere and leave nothing
            // out.
            for (const PlannedAttempt& a : mine) EXPECT_TRUE(seen.insert(a.index).second);
            if (shards == 4) {
                EXPECT_EQ(mine.front().level, 1);
                EXPECT_GE(mine.back().level, 29);
            }
        }
        EXPECT_EQ(seen.size(), total);
        EXPECT_LE(largest - smallest, 1u);
    }
}

TEST(SimPlan, LevelListsTakeRangesAndSingleLevelsAndWriteThemShortest) {
    struct Case {
        const char* text;
        std::vector<int> levels;
        const char* written;
    };
    const Case cases[] = {
        {"1-105", levelRange(1, 105), "1-105"},
        {"7", {7}, "7"},
        {"1-3,30,45-47", {1, 2, 3, 30, 45, 46, 47}, "1-3,30,45-47"},
        {"30,1-3,2", {1, 2, 3, 30}, "1-3,30"},  // any order, overlaps joined
        {"5-6,7,8-9", {5, 6, 7, 8, 9}, "5-9"},  // neighbours become one range
        {"105,104", {104, 105}, "104-105"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLevels(c.text), c.levels);
        EXPECT_EQ(levelListText(c.levels), c.written);
    }
    for (const char* bad :
         {"", ",", "1,", "0-3", "1-106", "9-3", "a", "1--3", "1-3-5", "1 2", "-3", "3-"}) {
        // The 99 is a marker: a refused list must leave the caller's levels as they were, not half
        // filled.
        std::vector<int> levels{99};
        std::string error;
        EXPECT_FALSE(parseLevelList(bad, levels, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(levels, std::vector<int>{99}) << bad;
    }
}

}  // namespace
