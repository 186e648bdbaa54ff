// sim_report: what designers read from a difficulty run — per level and mode the win rate, the
// stars, the spread of score and used budget, reshuffles per attempt; per level over its modes
// the win rate and mean stars of the difficulty curve; the walls (win rate under 20%) and the
// free levels (over 95%).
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
#include <vector>

// A wall is won by fewer than 20% of attempts, a free level by more than 95%.
inline constexpr double kWallWinRate = 0.20;
inline constexpr double kFreeWinRate = 0.95;

// Mean and nearest-rank percentiles of whole numbers.
struct Spread {
    double mean = 0;
    int64_t p10 = 0, median = 0, p90 = 0;
};

struct LevelModeStats {
    int level = 1;
    int mode = 0;
    bool milestone = false;
    uint64_t attempts = 0;
    uint64_t wins = 0;
    double winRate = 0;
    double meanStars = 0;
    std::array<uint64_t, 4> stars{};  // attempts ending with 0, 1, 2, 3 stars
    Spread score;
    Spread used;
    double budgetMean = 0;
    double reshufflesPerAttempt = 0;
    double secondsMean = 0;   // level-clock seconds an attempt lasted (frames / 60)
    uint64_t unfinished = 0;  // attempts that ran out of frames before a won or lost panel
    uint64_t violations = 0;
};

// One level over all its modes: a point of the difficulty curve.
struct LevelCurve {
    int level = 1;
    bool milestone = false;
    uint64_t attempts = 0;  // 0: not in the run
    double winRate = 0;
    double meanStars = 0;
    std::array<double, 3> modeWinRate{-1, -1, -1};  // -1: mode not played
};

struct SimReport {
    SimDef def;
    uint64_t attempts = 0;
    uint64_t frames = 0;  // level-clock frames over all attempts
    uint64_t violations = 0;
    std::vector<LevelModeStats> rows;  // by level, then mode
    std::vector<LevelCurve> curve;     // levels 1-105, in order
    std::vector<int> walls;            // levels under kWallWinRate
    std::vector<int> free;             // levels over kFreeWinRate
};

// The report of the attempts (each planned attempt with its outcome, in the same order).
SimReport buildReport(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                      const std::vector<AttemptOutcome>& outcomes);
