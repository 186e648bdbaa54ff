#include "search_bot.h"

#include "board_bot.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Moves a road goes on after the one tried, and what each later move counts for.
constexpr int kDepth = 2;
constexpr double kDiscount = 0.8;
// The moves the simulations are shared among: the best by what they surely do now.
constexpr size_t kCandidates = 12;
// A board left without a move: a reshuffle at once, and the wheel that may end the attempt.
constexpr double kDeadBoard = 4000;
// A board with few moves left is close to one with none.
constexpr double kPerMoveLeft = 40;
constexpr size_t kMovesCounted = 6;

}  // namespace

int goalValue(int mode, const ModelOutcome& o) {
    constexpr int kSpecial = 40;
    switch (mode) {
        case LevelMode::kIce:
            return o.points + 600 * o.iceBroken + 150 * o.iceThinned + kSpecial * o.specialsMade;
        case LevelMode::kItems:
            return o.points / 4 + 3000 * o.itemsDelivered + 200 * o.itemRowsDown +
                   kSpecial * o.specialsMade;
        default: return o.points + kSpecial * o.specialsMade;
    }
}

SearchBot::SearchBot(uint32_t seed, int effort)
    : rng_(seed ^ 0x5eedb07u), effort_(std::max(1, effort)) {
    moves_.reserve(4 * BoardLimits::kMaxPositions);
    rollout_.reserve(4 * BoardLimits::kMaxPositions);
}

BotMove SearchBot::choose(mGame& board, std::mt19937& tieBreak) {
    return choose(BoardModel::of(board), tieBreak);
}

double SearchBot::simulate(const BoardModel& now, const BotMove& first) {
    ++simulations_;
    BoardModel copy = now;
    const Refill refill{&rng_, copy.colours()};
    double value = goalValue(copy.mode(), copy.play(first, refill));
    double weight = 1;
    for (int depth = 0;; ++depth) {
        copy.listMoves(rollout_);
        if (rollout_.empty()) return value - weight * kDeadBoard;
        if (depth == kDepth)
            return value + weight * kPerMoveLeft *
                               static_cast<double>(std::min(rollout_.size(), kMovesCounted));
        // The road goes on with what a quick look likes best, ties at random.
        int best = 0;
        for (const BotMove& m : rollout_) best = std::max(best, m.value);
        size_t pick = 0, ties = 0;
        for (size_t i = 0; i < rollout_.size(); ++i)
            if (rollout_[i].value == best &&
                std::uniform_int_distribution<size_t>(0, ties++)(rng_) == 0)
                pick = i;
        weight *= kDiscount;
        value += weight * goalValue(copy.mode(), copy.play(rollout_[pick], refill));
    }
}

BotMove SearchBot::choose(const BoardModel& now, std::mt19937& tieBreak) {
    now.listMoves(moves_);
    if (moves_.empty()) return BotMove{};
    // What each move surely does (no refill guessed): the simulations go to the best of them.
    for (BotMove& m : moves_) {
        BoardModel copy = now;
        m.value = goalValue(now.mode(), copy.play(m, Refill{}));
    }
    std::stable_sort(moves_.begin(), moves_.end(),
                     [](const BotMove& a, const BotMove& b) { return a.value > b.value; });
    if (moves_.size() > kCandidates) moves_.resize(kCandidates);
    const size_t n = moves_.size();
    if (n == 1) return moves_[0];

    sum_.assign(n, 0);
    visits_.assign(n, 0);
    int spent = 0;
    for (size_t i = 0; i < n && spent < effort_; ++i, ++spent) {
        sum_[i] += simulate(now, moves_[i]);
        ++visits_[i];
    }
    // UCB1, its exploration scaled to how far apart the first looks lie.
    const auto [lo, hi] = std::minmax_element(sum_.begin(), sum_.end());
    const double scale = std::max(1.0, *hi - *lo);
    for (; spent < effort_; ++spent) {
        size_t pick = 0;
        double bestBound = -1e300;
        for (size_t i = 0; i < n; ++i) {
            const double mean = visits_[i] ? sum_[i] / visits_[i] : 1e300;
            const double bound =
                mean + scale * std::sqrt(2.0 * std::log(static_cast<double>(spent)) /
                                         std::max(1, visits_[i]));
            if (bound > bestBound) {
                bestBound = bound;
                pick = i;
            }
        }
        sum_[pick] += simulate(now, moves_[pick]);
        ++visits_[pick];
    }
    double bestMean = -1e300;
    for (size_t i = 0; i < n; ++i)
        if (visits_[i]) bestMean = std::max(bestMean, sum_[i] / visits_[i]);
    size_t choice = 0, ties = 0;
    for (size_t i = 0; i < n; ++i)
        if (visits_[i] && sum_[i] / visits_[i] == bestMean &&
            std::uniform_int_distribution<size_t>(0, ties++)(tieBreak) == 0)
            choice = i;
    return moves_[choice];
}
