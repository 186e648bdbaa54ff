// sim_report: what designers read from a difficulty run — per level and mode the win rate with
// its 95% Wilson interval, the stars, the spread of score and used budget, why the attempts that
// were lost ended (budget used up, the reshuffle wheel, the frame limit), the budget left at the
// wins, specials, boosters and play-ons per attempt; per level over its modes the same win rate
// and interval on the difficulty curve; and the walls and free levels the attempts prove.
//
// A level (or a mode of it) is named a wall only when its whole interval lies under 20%, and
// free only when its whole interval lies over 95%: ten attempts at 0 wins (interval 0-28%)
// name nothing, so a wall on the list is one a designer can act on.
//
// Everything is computed from the attempts in index order with whole-number sums, so the same
// attempts give the same report to the last digit, however they were spread over workers,
// shards and machines.
//
// Depends on: sim_plan, sim_workers (the outcomes).
#pragma once

#include "sim_plan.h"
#include "sim_workers.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// A wall is won by fewer than 20% of attempts, a free level by more than 95%.
inline constexpr double kWallWinRate = 0.20;
inline constexpr double kFreeWinRate = 0.95;

// The 95% Wilson score interval of `wins` out of `attempts` ([0, 1] without attempts).
struct Interval {
    double low = 0, high = 1;
    bool operator==(const Interval&) const = default;
};
Interval wilsonInterval(uint64_t wins, uint64_t attempts);

// What the attempts prove of a win rate: a wall, free, or neither.
enum class LevelClass { Between, Wall, Free };
LevelClass classOf(const Interval& interval);
// "wall", "free" or "".
const char* className(LevelClass c);

// Mean and nearest-rank percentiles of whole numbers.
struct Spread {
    double mean = 0;
    int64_t p10 = 0, median = 0, p90 = 0;
};

// The losses of some attempts by how they ended (won is not one).
struct Losses {
    uint64_t budget = 0, wheel = 0, frames = 0;
    uint64_t total() const { return budget + wheel + frames; }
    void add(EndCause cause);
    Losses& operator+=(const Losses& o);
};

struct LevelModeStats {
    int level = 1;
    int mode = 0;
    bool milestone = false;
    uint64_t attempts = 0;
    uint64_t wins = 0;
    double winRate = 0;
    Interval interval;
    LevelClass cls = LevelClass::Between;
    double meanStars = 0;
    std::array<uint64_t, 4> stars{};  // attempts ending with 0, 1, 2, 3 stars
    Spread score;
    Spread used;
    double budgetMean = 0;
    double budgetLeftAtWin = 0;  // mean over the wins
    Losses losses;
    uint64_t goalReached = 0;
    double reshufflesPerAttempt = 0;
    double specialsMadePerAttempt = 0;
    double specialsFiredPerAttempt = 0;
    double boostersPerAttempt = 0;
    double playOnsPerAttempt = 0;
    double secondsMean = 0;   // level-clock seconds an attempt lasted (frames / 60)
    uint64_t unfinished = 0;  // attempts that ran out of frames before a won or lost panel
    uint64_t violations = 0;
};

// One level over all its modes: a point of the difficulty curve.
struct LevelCurve {
    int level = 1;
    bool milestone = false;
    uint64_t attempts = 0;  // 0: not in the run
    uint64_t wins = 0;
    double winRate = 0;
    Interval interval;
    LevelClass cls = LevelClass::Between;
    double meanStars = 0;
    Losses losses;
    std::array<double, 3> modeWinRate{-1, -1, -1};  // -1: mode not played
};

struct SimReport {
    SimDef def;
    uint64_t attempts = 0;
    uint64_t wins = 0;
    uint64_t frames = 0;  // level-clock frames over all attempts
    uint64_t violations = 0;
    Losses losses;
    std::vector<LevelModeStats> rows;  // by level, then mode
    std::vector<LevelCurve> curve;     // levels 1-105, in order
    std::vector<int> walls;            // levels whose interval lies under kWallWinRate
    std::vector<int> free;             // levels whose interval lies over kFreeWinRate
    // (level, mode) of the modes that are walls or free by their own interval.
    std::vector<std::pair<int, int>> modeWalls, modeFree;

    // The rows of a level, null when it was not run.
    const LevelCurve* point(int level) const {
        return level >= 1 && level <= static_cast<int>(curve.size()) && curve[level - 1].attempts
                   ? &curve[level - 1]
                   : nullptr;
    }
};

// The report of the attempts (each planned attempt with its outcome, in the same order).
SimReport buildReport(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                      const std::vector<AttemptOutcome>& outcomes);
