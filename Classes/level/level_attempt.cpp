// level_attempt: the level clock, the stars, the prices and what a level pays out.
//
// Index: the report · the end of play · stars · the record.
#include "level_attempt.h"

#include "game_rules.h"
#include "record/PlayerRecord.h"

#include <algorithm>

namespace {

// The budget's stages, in order: the stage that follows each, and the offer it prices (-1: no
// offer, the level is lost). Stage n is entered from stage n - 1's pending or shown value once
// the budget has run n extensions past its end.
struct BudgetStage {
    LevelAttempt::Stage from, shown, to;
    int offer;
};
constexpr BudgetStage kBudgetStages[5] = {
    {LevelAttempt::Stage::Playing, LevelAttempt::Stage::Playing, LevelAttempt::Stage::Offer1Pending,
     0},
    {LevelAttempt::Stage::Offer1Pending, LevelAttempt::Stage::Offer1Shown,
     LevelAttempt::Stage::Offer2Pending, 1},
    {LevelAttempt::Stage::Offer2Pending, LevelAttempt::Stage::Offer2Shown,
     LevelAttempt::Stage::Offer3Pending, 2},
    {LevelAttempt::Stage::Offer3Pending, LevelAttempt::Stage::Offer3Shown,
     LevelAttempt::Stage::Offer4Pending, 3},
    {LevelAttempt::Stage::Offer4Pending, LevelAttempt::Stage::Offer4Shown,
     LevelAttempt::Stage::LostPending, -1},
};

// Play is still on, or an offer is pending or shown: the counters still mean something.
constexpr bool beforeTheEnd(LevelAttempt::Stage s) {
    return static_cast<uint32_t>(s) <= static_cast<uint32_t>(LevelAttempt::Stage::Offer4Shown);
}

// The booster unlocked on the way to level a (1-based), in the order the levels bring them.
constexpr int kUnlockOrder[6] = {2, 0, 4, 1, 3, 5};
constexpr int kUnlockLevel[6] = {3, 8, 13, 19, 25, 31};
constexpr int kRegionLevels = 15;
constexpr int kLastRegionEnd = 99;  // the last region's end opens nothing beyond it

}  // namespace

LevelAttempt::LevelAttempt(const LevelSetup& setup) {
    const LevelSetup s = setup.inRange();
    level_ = s.level;
    mode_ = s.mode;
    target_ = static_cast<int>(GameRules::target(mode_, level_));
    budget_ = GameRules::budget(mode_, level_, s.variant);
    extension_ = GameRules::extension(mode_, level_, 0);
}

// ---------------------------------------------------------------------------------------------
// The report

std::optional<LevelAttempt::Review> LevelAttempt::report(int score, int used, int c1, int c2) {
    const bool same =
        score == last_.score && used == last_.used && c1 == last_.c1 && c2 == last_.c2;
    if (same && (score != 0 || used != 0 || c1 != 0 || c2 != 0)) return std::nullopt;
    Review seen;
    seen.force = same;
    seen.scoreChanged = score != last_.score;

    score_ = static_cast<uint32_t>(score);
    if (beforeTheEnd(stage_)) used_ = static_cast<uint32_t>(used);
    if (used == 0) {
        seen.fresh = true;
        stars_ = 0;
        stage_ = Stage::Playing;
    }

    // The budget's next stage, once it has run out the stage's number of extensions past its
    // end. A report that moves it on is not kept: the next one, even an identical one, still
    // checks the goal, so a goal reached in the same report as the budget's end wins the level
    // before the board has settled and asked for the offer.
    const int r = budget_ - used;
    if (r <= 0) {
        for (int n = 0; n < 5; ++n) {
            const BudgetStage& b = kBudgetStages[n];
            if ((stage_ != b.from && stage_ != b.shown) || r > -n * extension_) continue;
            stage_ = b.to;
            if (b.offer >= 0) {
                priceOffer(b.offer);
                pendingPanel_ = PanelKind::kOffer;
            } else {
                pendingPanel_ = PanelKind::kLost;
            }
            seen.staged = true;
            seen.starsBefore = seen.starsAfter = stars_;
            return seen;
        }
    }

    // The counter is written when the used budget changed, once for a pending stage, and no
    // more once play has stopped.
    const bool pending = offerPending() || stage_ == Stage::LostPending;
    if (!pending) budgetOnce_ = false;
    if ((used != last_.used || seen.force) && beforeTheEnd(stage_) && !(pending && budgetOnce_)) {
        if (pending) budgetOnce_ = true;
        seen.budgetShown = true;
    }

    seen.starsBefore = stars_;
    if (used != 0) {
        const bool stillPlaying = beforeTheEnd(stage_);
        const uint32_t t = static_cast<uint32_t>(target_);
        const bool reached =
            mode_ == LevelMode::kScore ? static_cast<uint32_t>(score) >= t
            : mode_ == LevelMode::kIce
                ? static_cast<uint32_t>(c1) >= t
                : static_cast<uint32_t>(c1) >= t / 2 && static_cast<uint32_t>(c2) >= t - t / 2;
        if (static_cast<uint32_t>(stage_) < static_cast<uint32_t>(Stage::WonPending) && reached) {
            stage_ = Stage::WonPending;
            pendingPanel_ = PanelKind::kWon;
            seen.goalReached = true;
        }
        if (stillPlaying) reviewStars(score, used, c1, c2);
    }
    seen.starsAfter = stars_;
    last_ = Last{score, used, c1, c2};
    return seen;
}

bool LevelAttempt::offerPending() const {
    return stage_ == Stage::Offer1Pending || stage_ == Stage::Offer2Pending ||
           stage_ == Stage::Offer3Pending || stage_ == Stage::Offer4Pending;
}

LevelAttempt::BudgetLeft LevelAttempt::budgetLeft(int used) const {
    const int r = budget_ - used, A = extension_;
    if (r > 0) return {r, false};
    if (r > -A) return {r + A, false};
    if (r > -2 * A) return {r + 2 * A, true};
    if (r > -3 * A) return {r + 3 * A, false};
    return {r + 4 * A, false};
}

int LevelAttempt::shownCounter(int i, int counter) const {
    // Mode 2 splits its target between the two kinds of items; counting goes on past a goal
    // (a cascade, the bonus run), the display stops at it.
    const int goal =
        mode_ == LevelMode::kItems ? (i == 0 ? target_ / 2 : target_ - target_ / 2) : target_;
    return std::min(counter, goal);
}

void LevelAttempt::priceOffer(int n) { playPrice_ = GameRules::playOnPrice(level_, n); }

uint32_t LevelAttempt::passPrice() const { return GameRules::passPrice(level_); }

// ---------------------------------------------------------------------------------------------
// The end of play

bool LevelAttempt::takePendingEnd() {
    switch (stage_) {
        case Stage::Offer1Pending:
        case Stage::Offer2Pending:
        case Stage::Offer3Pending:
        case Stage::Offer4Pending:
        case Stage::LostPending:
        case Stage::WonPending:
            stage_ = static_cast<Stage>(static_cast<uint32_t>(stage_) + 1);
            return true;
        default: return false;
    }
}

bool LevelAttempt::loseOnWheel() {
    if (goalReached()) return false;
    stage_ = Stage::LostOnWheel;
    pendingPanel_ = PanelKind::kLost;
    return true;
}

void LevelAttempt::restart() { stage_ = Stage::Playing; }

// ---------------------------------------------------------------------------------------------
// Stars

void LevelAttempt::reviewStars(int score, int used, int c1, int c2) {
    const float u = static_cast<float>(used), B = static_cast<float>(budget_);
    // The progress towards the goal, against `factor` of the target.
    auto beyond = [&](float factor) {
        if (mode_ == LevelMode::kScore)
            return static_cast<float>(score) > static_cast<float>(target_) * factor;
        if (mode_ == LevelMode::kIce)
            return static_cast<float>(c1) > static_cast<float>(target_) * factor;
        const uint32_t t = static_cast<uint32_t>(target_);
        const uint32_t progress = std::min<uint32_t>(static_cast<uint32_t>(c1), t / 2) +
                                  std::min<uint32_t>(static_cast<uint32_t>(c2), t - t / 2);
        return progress > static_cast<uint32_t>(static_cast<float>(target_) * factor);
    };
    const bool wonNow = stage_ == Stage::WonPending;
    int stars = stars_;
    if (used <= 2 && wonNow) {
        stars = 3;
    } else if (wonNow) {
        if (u < 0.71f * B) stars = 3;
        else if (u < 0.81f * B) stars = 2;
        else if (u < 0.91f * B) stars = std::max(stars, 1);
    } else if (stars == 0) {
        if ((u < 0.3f * B && beyond(0.35f)) || (u < 0.6f * B && beyond(0.68f)) ||
            (u < 0.8f * B && beyond(0.85f)))
            stars = 1;
    } else if (stars == 1) {
        if ((u < 0.4f * B && beyond(0.55f)) || (u < 0.7f * B && beyond(0.85f))) stars = 2;
    }
    stars_ = std::max(stars_, stars);
}

// ---------------------------------------------------------------------------------------------
// The record

void LevelAttempt::keepBestScore(PlayerRecord& r) const {
    const int entry = PlayerRecord::tableIndex(mode_, level_);
    r.bestScore[entry] =
        static_cast<int32_t>(std::max(static_cast<uint32_t>(r.bestScore[entry]), score_));
}

LevelAttempt::Award LevelAttempt::award(PlayerRecord& r) {
    stars_ = std::clamp(stars_, 0, 3);
    Award paid;
    paid.stars = stars_;
    const int entry = PlayerRecord::tableIndex(mode_, level_);
    r.stars[entry] = static_cast<uint8_t>(std::max<int>(r.stars[entry], stars_));
    keepBestScore(r);
    // The least time or moves a win ever needed; 0 means none yet.
    if (r.bestResult[entry] == 0 || static_cast<uint32_t>(r.bestResult[entry]) > used_)
        r.bestResult[entry] = static_cast<int32_t>(used_);
    paid.bestScore = static_cast<uint32_t>(r.bestScore[entry]);
    paid.progress = recordProgress(r);
    paid.gold = GameRules::goldReward(level_, stars_);
    paid.jewels = GameRules::jewelReward(level_, stars_);
    // A wallet at the record's largest count stays there instead of wrapping round.
    PlayerRecord::credit(r.gold, paid.gold);
    PlayerRecord::credit(r.jewels, paid.jewels);
    return paid;
}

bool LevelAttempt::payPlayOn(PlayerRecord& r) const {
    if (r.jewels < 0 || static_cast<uint32_t>(r.jewels) < playPrice_) return false;
    r.jewels -= static_cast<int32_t>(playPrice_);
    return true;
}

std::optional<LevelAttempt::Progress> LevelAttempt::pass(PlayerRecord& r) const {
    const uint32_t price = passPrice();
    if (r.jewels < 0 || static_cast<uint32_t>(r.jewels) < price) return std::nullopt;
    r.jewels -= static_cast<int32_t>(price);
    return recordProgress(r);
}

LevelAttempt::Progress LevelAttempt::recordProgress(PlayerRecord& r) const {
    Progress made;
    const int a = level_ + 1;  // the number of the level completed
    if (r.topLevel >= a) return made;
    made.newLevel = true;
    r.topLevel = a;
    r.mapFlags |= 4;
    if (a <= kLastRegionEnd && a % kRegionLevels == 0) {
        r.mapFlags |= 6;
        made.newRegion = true;
        return made;
    }
    if (a <= 2) return made;
    for (int i = 0; i < 6; ++i) {
        if (kUnlockLevel[i] > a) break;
        const int k = kUnlockOrder[i];
        if (r.boosterUnlocked[k]) continue;
        r.boosterUnlocked[k] = 1;
        made.unlocked = k;
        break;
    }
    return made;
}
