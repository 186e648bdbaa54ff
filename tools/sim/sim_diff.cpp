/*
 * Compares two runs' win rates, by level from their curves and by level and mode from their rows,
 * and collects the pairs that movedBeyondBoth finds apart.
 */
#include "sim_diff.h"

#include <map>

bool movedBeyondBoth(double before, const Interval& b, double after, const Interval& a) {
    const auto outside = [](double rate, const Interval& i) {
        return rate < i.low || rate > i.high;
    };
    // Both must hold: 0.50 in 0.40 to 0.60 against 0.62 in 0.55 to 0.69 has moved, but with 0.48
    // as the second low it has not.
    return outside(after, b) && outside(before, a);
}

SimDiff diffRuns(const SimReport& before, const SimReport& after) {
    SimDiff d;
    for (const LevelCurve& b : before.curve) {
        const LevelCurve* a = after.point(b.level);
        if (b.attempts == 0 || !a) continue;
        ++d.compared;
        if (movedBeyondBoth(b.winRate, b.interval, a->winRate, a->interval))
            d.levels.push_back(RateMove{b.level, -1, b.attempts, a->attempts, b.winRate, a->winRate,
                                        b.interval, a->interval});
    }
    std::map<std::pair<int, int>, const LevelModeStats*> afterRows;
    // The map points into after.rows; of two rows with one level and mode the last stays.
    for (const LevelModeStats& r : after.rows) afterRows[{r.level, r.mode}] = &r;
    for (const LevelModeStats& b : before.rows) {
        const auto found = afterRows.find({b.level, b.mode});
        if (found == afterRows.end()) continue;
        const LevelModeStats& a = *found->second;
        if (movedBeyondBoth(b.winRate, b.interval, a.winRate, a.interval))
            d.modes.push_back(RateMove{b.level, b.mode, b.attempts, a.attempts, b.winRate,
                                       a.winRate, b.interval, a.interval});
    }
    return d;
}
