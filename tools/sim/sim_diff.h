// sim_diff: what changed between two difficulty runs — for a designer who changed a rule or a
// bot and wants to see what it did. A level (over its modes) or a mode of a level has moved
// when each run's win rate lies outside the other run's 95% interval: a change that noise of
// that many attempts would rarely make. Levels and modes that only one run played are left
// out.
//
// Depends on: sim_report.
#pragma once

#include "sim_report.h"

#include <vector>

struct RateMove {
    int level = 1;
    int mode = -1;  // -1: the level over its modes
    uint64_t attemptsBefore = 0, attemptsAfter = 0;
    double before = 0, after = 0;
    Interval intervalBefore, intervalAfter;
};

struct SimDiff {
    int compared = 0;              // levels both runs played
    std::vector<RateMove> levels;  // levels that moved, in level order
    std::vector<RateMove> modes;   // modes of levels that moved, by level and mode
};

// Whether two win rates are apart beyond both intervals.
bool movedBeyondBoth(double before, const Interval& b, double after, const Interval& a);

SimDiff diffRuns(const SimReport& before, const SimReport& after);
