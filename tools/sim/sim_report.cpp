#include "sim_report.h"

#include "level/game_rules.h"

#include <algorithm>
#include <map>

namespace {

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
    s.p10 = rank(10);
    s.median = rank(50);
    s.p90 = rank(90);
    return s;
}

double ratio(uint64_t part, uint64_t whole) {
    return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

SimReport buildReport(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                      const std::vector<AttemptOutcome>& outcomes) {
    SimReport report;
    report.def = def;
    std::map<std::pair<int, int>, std::vector<size_t>> byLevelMode;
    for (size_t i = 0; i < attempts.size() && i < outcomes.size(); ++i)
        byLevelMode[{attempts[i].level, attempts[i].mode}].push_back(i);

    report.curve.resize(GameRules::kLevelCount);
    for (int level = 1; level <= GameRules::kLevelCount; ++level) {
        report.curve[level - 1].level = level;
        report.curve[level - 1].milestone = isMilestone(level);
    }
    std::vector<uint64_t> levelStars(GameRules::kLevelCount, 0),
        levelWins(GameRules::kLevelCount, 0);

    for (const auto& [key, members] : byLevelMode) {
        LevelModeStats row;
        row.level = key.first;
        row.mode = key.second;
        row.milestone = isMilestone(row.level);
        std::vector<int64_t> scores, used;
        uint64_t stars = 0, budget = 0, reshuffles = 0, frames = 0;
        for (size_t i : members) {
            const AttemptOutcome& o = outcomes[i];
            ++row.attempts;
            row.wins += o.won ? 1 : 0;
            const int s = std::clamp(o.stars, 0, 3);
            ++row.stars[s];
            stars += static_cast<uint64_t>(s);
            scores.push_back(o.score);
            used.push_back(o.used);
            budget += static_cast<uint64_t>(std::max(0, o.budget));
            reshuffles += static_cast<uint64_t>(std::max(0, o.reshuffles));
            frames += o.frames;
            if (o.panel != "won" && o.panel != "lost") ++row.unfinished;
            row.violations += o.violationCount;
        }
        row.winRate = ratio(row.wins, row.attempts);
        row.meanStars = ratio(stars, row.attempts);
        row.score = spreadOf(std::move(scores));
        row.used = spreadOf(std::move(used));
        row.budgetMean = ratio(budget, row.attempts);
        row.reshufflesPerAttempt = ratio(reshuffles, row.attempts);
        row.secondsMean = ratio(frames, row.attempts * 60);
        report.attempts += row.attempts;
        report.frames += frames;
        report.violations += row.violations;

        LevelCurve& point = report.curve[row.level - 1];
        point.attempts += row.attempts;
        point.modeWinRate[row.mode] = row.winRate;
        levelWins[row.level - 1] += row.wins;
        levelStars[row.level - 1] += stars;
        report.rows.push_back(row);
    }
    for (LevelCurve& point : report.curve) {
        if (point.attempts == 0) continue;
        point.winRate = ratio(levelWins[point.level - 1], point.attempts);
        point.meanStars = ratio(levelStars[point.level - 1], point.attempts);
        if (point.winRate < kWallWinRate) report.walls.push_back(point.level);
        if (point.winRate > kFreeWinRate) report.free.push_back(point.level);
    }
    return report;
}
