/*
 * Condenses attempts and their outcomes into a SimReport. buildReport groups the attempts by level
 * and mode, makes one row of each group, and adds each row's counts to the run's totals and to its
 * level's point on the curve. Rates, intervals and classes are then worked out from those counts,
 * for a row and again for a level, through ratio, wilsonInterval and classOf.
 */
#include "sim_report.h"

#include "level/game_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Takes its own copy because it sorts. Without values the spread stays all zero.
Spread spreadOf(std::vector<int64_t> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    int64_t sum = 0;
    for (int64_t v : values) sum += v;
    const size_t n = values.size();
    s.mean = static_cast<double>(sum) / static_cast<double>(n);
    // Nearest rank: the smallest value with at least q of the values at or below it.
    auto rank = [&](size_t percent) { return values[(percent * n + 99) / 100 - 1]; };
    // For 10 values the 10th percentile is rank (100 + 99) / 100 = 1, the smallest, the median is
    // rank 5 and the 90th percentile rank 9. With at least one value the rank is never below 1, so
    // the index stays in range.
    s.p10 = rank(10);
    s.median = rank(50);
    s.p90 = rank(90);
    return s;
}

// A share of nothing is 0, which spares the callers a test for groups without wins or attempts.
double ratio(uint64_t part, uint64_t whole) {
    return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

// The interval narrows as attempts grow, even at an unchanged win rate: 0 wins give an upper bound
// of about 0.28 after 10 attempts and 0.16 after 20. `wins` must not exceed `attempts`, or the
// square root may be taken of a negative number.
Interval wilsonInterval(uint64_t wins, uint64_t attempts) {
    if (attempts == 0) return {};
    constexpr double z = 1.959963984540054;  // the normal quantile of 97.5%
    const double n = static_cast<double>(attempts), p = static_cast<double>(wins) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // At 0 or all wins the bound is exactly 0 or 1, not a rounding away from it.
    return {wins == 0 ? 0.0 : std::max(0.0, centre - half),
            wins == attempts ? 1.0 : std::min(1.0, centre + half)};
}

// Both tests are strict, and an extreme win rate alone is not enough: without a win it takes 16
// attempts before the upper bound drops below 0.20, and with nothing but wins 73 before the lower
// bound passes 0.95.
LevelClass classOf(const Interval& interval) {
    if (interval.high < kWallWinRate) return LevelClass::Wall;
    if (interval.low > kFreeWinRate) return LevelClass::Free;
    return LevelClass::Between;
}

const char* className(LevelClass c) {
    return c == LevelClass::Wall ? "wall" : c == LevelClass::Free ? "free" : "";
}

void Losses::add(EndCause cause) {
    switch (cause) {
        case EndCause::Budget: ++budget; break;
        case EndCause::Wheel: ++wheel; break;
        case EndCause::Frames: ++frames; break;
        // A cause outside these three is counted nowhere, so total() equals attempts less wins
        // only when each loss ended in one of them.
        default: break;
    }
}

Losses& Losses::operator+=(const Losses& o) {
    budget += o.budget;
    wheel += o.wheel;
    frames += o.frames;
    return *this;
}

SimReport buildReport(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                      const std::vector<AttemptOutcome>& outcomes) {
    SimReport report;
    report.def = def;
    // The map's key order gives the rows their order, by level and then mode, and the lists of
    // walls and free levels follow it.
    std::map<std::pair<int, int>, std::vector<size_t>> byLevelMode;
    // Attempts and outcomes belong together by position alone. If one list is longer, its tail is
    // left out.
    for (size_t i = 0; i < attempts.size() && i < outcomes.size(); ++i)
        byLevelMode[{attempts[i].level, attempts[i].mode}].push_back(i);

    // The curve gets a point for each level of the game, played or not, so that level - 1 is its
    // index. A point with 0 attempts marks a level outside the run.
    report.curve.resize(GameRules::kLevelCount);
    for (int level = 1; level <= GameRules::kLevelCount; ++level) {
        report.curve[level - 1].level = level;
        report.curve[level - 1].milestone = isMilestone(level);
    }
    std::vector<uint64_t> levelStars(GameRules::kLevelCount, 0);

    for (const auto& [key, members] : byLevelMode) {
        LevelModeStats row;
        row.level = key.first;
        row.mode = key.second;
        row.milestone = isMilestone(row.level);
        std::vector<int64_t> scores, used;
        uint64_t stars = 0, budget = 0, budgetLeftWon = 0, reshuffles = 0, frames = 0;
        uint64_t made = 0, fired = 0, boosters = 0, playOns = 0;
        for (size_t i : members) {
            const AttemptOutcome& o = outcomes[i];
            ++row.attempts;
            row.wins += o.won ? 1 : 0;
            // Only wins add to the budget left, and budgetLeftAtWin is divided by the wins, not by
            // the attempts. Negative counts are taken as 0, because the cast to unsigned would
            // turn them into huge sums.
            if (o.won) budgetLeftWon += static_cast<uint64_t>(std::max(0, o.budgetLeft));
            else row.losses.add(o.endCause);
            row.goalReached += o.goalReached ? 1 : 0;
            const int s = std::clamp(o.stars, 0, 3);
            ++row.stars[s];
            stars += static_cast<uint64_t>(s);
            scores.push_back(o.score);
            used.push_back(o.used);
            budget += static_cast<uint64_t>(std::max(0, o.budget));
            reshuffles += static_cast<uint64_t>(std::max(0, o.reshuffles));
            made += static_cast<uint64_t>(std::max(0, o.specialsMade));
            fired += static_cast<uint64_t>(std::max(0, o.specialsFired));
            for (int n : o.boostersByKind) boosters += static_cast<uint64_t>(std::max(0, n));
            playOns += static_cast<uint64_t>(std::max(0, o.playOns));
            frames += o.frames;
            if (o.panel != "won" && o.panel != "lost") ++row.unfinished;
            row.violations += o.violationCount;
        }
        row.winRate = ratio(row.wins, row.attempts);
        row.interval = wilsonInterval(row.wins, row.attempts);
        row.cls = classOf(row.interval);
        row.meanStars = ratio(stars, row.attempts);
        row.score = spreadOf(std::move(scores));
        row.used = spreadOf(std::move(used));
        row.budgetMean = ratio(budget, row.attempts);
        row.budgetLeftAtWin = ratio(budgetLeftWon, row.wins);
        row.reshufflesPerAttempt = ratio(reshuffles, row.attempts);
        row.specialsMadePerAttempt = ratio(made, row.attempts);
        row.specialsFiredPerAttempt = ratio(fired, row.attempts);
        row.boostersPerAttempt = ratio(boosters, row.attempts);
        row.playOnsPerAttempt = ratio(playOns, row.attempts);
        // 5400 frames over 2 attempts give 5400 / 120 = 45 seconds each.
        row.secondsMean = ratio(frames, row.attempts * 60);
        report.attempts += row.attempts;
        report.wins += row.wins;
        report.frames += frames;
        report.violations += row.violations;
        report.losses += row.losses;
        if (row.cls == LevelClass::Wall) report.modeWalls.emplace_back(row.level, row.mode);
        if (row.cls == LevelClass::Free) report.modeFree.emplace_back(row.level, row.mode);

        LevelCurve& point = report.curve[row.level - 1];
        point.attempts += row.attempts;
        point.wins += row.wins;
        point.losses += row.losses;
        // The point has three slots for modes, so a mode must be 0, 1 or 2.
        point.modeWinRate[row.mode] = row.winRate;
        levelStars[row.level - 1] += stars;
        report.rows.push_back(row);
    }
    // A level is judged by its pooled attempts, not by the classes of its modes. With 0 wins of 10
    // in each of three modes no mode is a wall (upper bound 0.28), but the level with 0 of 30 is
    // (0.11).
    for (LevelCurve& point : report.curve) {
        if (point.attempts == 0) continue;
        point.winRate = ratio(point.wins, point.attempts);
        point.interval = wilsonInterval(point.wins, point.attempts);
        point.cls = classOf(point.interval);
        point.meanStars = ratio(levelStars[point.level - 1], point.attempts);
        if (point.cls == LevelClass::Wall) report.walls.push_back(point.level);
        if (point.cls == LevelClass::Free) report.free.push_back(point.level);
    }
    return report;
}
