// level_attempt: one attempt at a level as its rules see it — the level clock with its stages,
// the stars, the prices of playing on and passing, and what a win pays out. A plain class with
// no engine node in it: the in-level screen owns one, hands it the board's counters every
// frame and draws what it decides, so the rules can be played through without a screen.
//
//   LevelAttempt attempt(setup);
//   if (auto seen = attempt.report(score, used, ice, items)) { ... draw what *seen says ... }
//   if (board settled && attempt.takePendingEnd()) { ... open attempt.pendingPanel() ... }
//   LevelAttempt::Award paid = attempt.award(record);   // the won panel, once
//
// Depends on: game_rules (the level's formulas), the player's record (PlayerRecord).
//
// Design decisions:
// - The board counts (score, used budget, ice broken, items delivered) as it plays; the attempt
//   decides what the counts mean when they are reported, once a frame, so the stages move at
//   the same moment of a frame in every run.
// - The stages keep the level clock's numbers (Stage's values): the screen's endState and the
//   state hashes of replays read them.
// - Once the goal is reached the level is won: nothing that happens after (the budget's end,
//   a reshuffle wheel that stops on a digit drawn before) takes the win away.
// - Every write to the record a level makes at its end goes through award(), pass() and
//   recordProgress(); the caller saves.
#pragma once

#include "level_setup.h"

#include <cstdint>
#include <optional>

struct PlayerRecord;

// Which result panel the in-level screen opens (PageGame's panelKind, the close button's tag).
struct PanelKind {
    static constexpr int kPause = 0;
    static constexpr int kWon = 1;
    static constexpr int kOffer = 2;  // the budget used up: play on for jewels?
    static constexpr int kLost = 3;
};

class LevelAttempt {
  public:
    // The level clock. Every time the budget runs out an offer to play on is pending until the
    // board settles and shows it; the fifth time the level is lost.
    enum class Stage : uint32_t {
        Playing = 0,
        Offer1Pending = 1,
        Offer1Shown = 2,
        Offer2Pending = 3,
        Offer2Shown = 4,
        Offer3Pending = 5,
        Offer3Shown = 6,
        Offer4Pending = 7,
        Offer4Shown = 8,
        LostPending = 9,
        LostShown = 10,
        WonPending = 16,  // the goal reached: the bonus run plays until the board settles
        WonShown = 17,
        LostOnWheel = 32,  // the reshuffle wheel stopped on a digit drawn before
    };

    // What one report changed, for the screen to show.
    struct Review {
        bool fresh = false;         // used 0: a new start (no stars, no bonus run)
        bool force = false;         // an identical all-zero report: every text is written again
        bool scoreChanged = false;  // the score label's text
        bool budgetShown = false;   // the budget counter is to be written (budgetLeft())
        bool staged = false;        // the budget ran out once more: pendingPanel() waits
        bool goalReached = false;   // the bonus run starts
        int starsBefore = 0;        // stars starsBefore + 1 ... starsAfter were earned now
        int starsAfter = 0;
    };

    // What a level's first completion brought (recordProgress).
    struct Progress {
        bool newLevel = false;   // the next level opened now
        bool newRegion = false;  // and it begins a map region (the map's firework)
        int unlocked = -1;       // booster unlocked now, -1 for none
    };

    // What a win paid (award).
    struct Award {
        int stars = 0;
        int gold = 0;
        int jewels = 0;
        uint32_t bestScore =
            0;  // the record's best score of the level and mode, this win's included
        Progress progress;
    };

    LevelAttempt() = default;
    // The attempt at the set-up's level (brought into range): its target and budget.
    explicit LevelAttempt(const LevelSetup& setup);

    // ------------------------------------------------------------------ the level

    int level() const { return level_; }
    int mode() const { return mode_; }
    int target() const { return target_; }
    int budget() const { return budget_; }

    // ------------------------------------------------------------------ what happens

    // The board's counters (every frame, and all zero at a start). Nothing when they equal the
    // last report and one is not zero: nothing changed.
    std::optional<Review> report(int score, int used, int counter1, int counter2);
    // The board has settled with nothing left to clear: a pending stage (an offer, lost, won)
    // moves on to shown. True when it did; the screen opens pendingPanel().
    bool takePendingEnd();
    // The reshuffle wheel stopped on a digit drawn before. True when that ends the attempt
    // (lost, its panel at once); false once the goal was reached.
    bool loseOnWheel();
    // The pause panel's restart: the clock starts again.
    void restart();

    // ------------------------------------------------------------------ reading it

    Stage stage() const { return stage_; }
    // The stage in the level clock's numbers.
    uint32_t clock() const { return static_cast<uint32_t>(stage_); }
    // The panel the pending (or last) stage asks for.
    int pendingPanel() const { return pendingPanel_; }
    bool goalReached() const { return stage_ == Stage::WonPending || stage_ == Stage::WonShown; }
    // Play has stopped for good: lost, or won (boosters do nothing any more).
    bool over() const { return clock() > static_cast<uint32_t>(Stage::Offer4Shown); }
    int stars() const { return stars_; }
    // The last score reported.
    uint32_t score() const { return score_; }
    // The used budget, frozen once play stopped for good (a fifth end, a win).
    uint32_t usedShown() const { return used_; }
    // The goal counters as the display shows them: never past their targets.
    int shownCounter(int i, int counter) const;
    // Budget left as the counter shows it (r', counting into the paid extensions) and whether
    // it is the second extension (drawn red).
    struct BudgetLeft {
        int shown;
        bool red;
    };
    BudgetLeft budgetLeft(int used) const;
    // Units one paid play-on adds (seconds or moves).
    int extension() const { return extension_; }
    // Jewels the pending (or last) offer to play on asks.
    uint32_t playOnPrice() const { return playPrice_; }
    // Sets the price of the n-th offer (0 for the first).
    void priceOffer(int n);
    // Jewels passing the level costs.
    uint32_t passPrice() const;

    // ------------------------------------------------------------------ the record

    // Every panel keeps the attempt's best score.
    void keepBestScore(PlayerRecord& record) const;
    // The won panel: stars, best score and best result, the progress, gold and jewels.
    Award award(PlayerRecord& record);
    // Pays for playing on; false (nothing spent) when the jewels do not reach the price.
    bool payPlayOn(PlayerRecord& record) const;
    // The lost panel's pass: pays its price and records the progress of a completed level;
    // nothing (nothing spent) when the jewels do not reach it.
    std::optional<Progress> pass(PlayerRecord& record) const;
    // The progress rule: the next level opens, and on the way a booster (at most one a call),
    // or a new map region's firework instead.
    Progress recordProgress(PlayerRecord& record) const;

  private:
    void reviewStars(int score, int used, int c1, int c2);
    bool offerPending() const;

    int level_ = 0, mode_ = 0, target_ = 0, budget_ = 0, extension_ = 0;
    Stage stage_ = Stage::Playing;
    int pendingPanel_ = PanelKind::kPause;
    int stars_ = 0;
    uint32_t score_ = 0, used_ = 0;
    uint32_t playPrice_ = 0;
    bool budgetOnce_ = false;  // the counter was written for the pending stage
    // The last report kept, so that an unchanged frame changes nothing.
    struct Last {
        int score = 0, used = 0, c1 = 0, c2 = 0;
    } last_;
};
