// The level attempt without a screen: the level clock's stages from sequences of the board's
// reports (and the ends the board takes once settled), and what a win, a pass and a level's
// first completion write into a record.
#include "level/level_attempt.h"
#include "level/game_rules.h"
#include "record/PlayerRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Stage = LevelAttempt::Stage;

// One step of an attempt: a report (score, used, counters), or the board settling ("rest").
struct Step {
    // For a report these four go to LevelAttempt::report() in this order. For a rest they are
    // zeros that the test loop doesn't read.
    int score, used, c1, c2;
    bool rest;
    Stage after;
};
// The counters come last and default to 0, so the mode 0 stories can leave them out; only the
// items story passes them.
Step report(int score, int used, Stage after, int c1 = 0, int c2 = 0) {
    return {score, used, c1, c2, false, after};
}
Step rest(Stage after) { return {0, 0, 0, 0, true, after}; }

struct Story {
    const char* name;
    LevelSetup setup;
    std::vector<Step> steps;
    int panel;  // pendingPanel() at the end
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Story.
// Failures then show the story's name instead of a dump of its bytes.
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class AttemptStory : public ::testing::TestWithParam<Story> {};

// One LevelAttempt lives through the whole story, so a step's expected stage depends on the steps
// before it. Inserting or reordering a step changes what the later ones mean.
TEST_P(AttemptStory, ReportsAndRestsMoveTheClockStageByStage) {
    const Story& story = GetParam();
    LevelAttempt a(story.setup);
    for (size_t i = 0; i < story.steps.size(); ++i) {
        const Step& s = story.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        // The result of either call is dropped here; the stage afterwards is what the story
        // checks. Return values have their own tests below.
        if (s.rest) a.takePendingEnd();
        else a.report(s.score, s.used, s.c1, s.c2);
        // Stage is a scoped enum, so the casts let a mismatch print as two plain numbers.
        EXPECT_EQ(static_cast<int>(a.stage()), static_cast<int>(s.after));
    }
    // The panel is read only once, after the last step, and can differ from what the stage
    // suggests: in the fresh-start story the stage is Playing again while the panel is still
    // kOffer.
    EXPECT_EQ(a.pendingPanel(), story.panel);
}

// Level 1 in mode 0: 60 s of budget, a target of 1632, 31 s a play-on; in mode 2 40 moves and
// 2 items (one of each kind).
const int B = GameRules::budget(0, 0, 0), A = GameRules::extension(0, 0, 0);
// Cast to int because it is used as Step::score and passed to report().
const int T = static_cast<int>(GameRules::target(0, 0));

// With a budget of 60 and 31 a play-on, the offers fall due at 60, 91, 122 and 153 used, and the
// loss at 184; 90 is still inside the first offer. A report only makes an end pending and a rest
// shows it. When goal and budget are reached in one report, the offer comes first and the win
// follows on the next report, even an identical one. The names become part of the test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stories, AttemptStory,
    ::testing::Values(Story{"four_offers_then_lost",
                            {.level = 0, .mode = 0},
                            {report(0, 1, Stage::Playing), report(0, B, Stage::Offer1Pending),
                             rest(Stage::Offer1Shown), report(0, B + A - 1, Stage::Offer1Shown),
                             report(0, B + A, Stage::Offer2Pending), rest(Stage::Offer2Shown),
                             report(0, B + 2 * A, Stage::Offer3Pending), rest(Stage::Offer3Shown),
                             report(0, B + 3 * A, Stage::Offer4Pending), rest(Stage::Offer4Shown),
                             report(0, B + 4 * A, Stage::LostPending), rest(Stage::LostShown),
                             rest(Stage::LostShown)},
                            PanelKind::kLost},
                      Story{"a_rest_before_any_end_changes_nothing",
                            {.level = 0, .mode = 0},
                            {report(10, 5, Stage::Playing), rest(Stage::Playing)},
                            PanelKind::kPause},
                      Story{"the_goal_wins_over_a_pending_offer",
                            {.level = 0, .mode = 0},
                            {report(0, B, Stage::Offer1Pending),
                             report(T, B + 1, Stage::WonPending), rest(Stage::WonShown)},
                            PanelKind::kWon},
                      Story{"the_goal_with_the_last_second_wins_on_the_next_report",
                            {.level = 0, .mode = 0},
                            {report(T, B, Stage::Offer1Pending), report(T, B, Stage::WonPending)},
                            PanelKind::kWon},
                      Story{"a_won_level_stays_won_when_the_budget_runs_out",
                            {.level = 0, .mode = 0},
                            {report(T, 10, Stage::WonPending), report(T + 50, B, Stage::WonPending),
                             rest(Stage::WonShown), report(T + 90, B + A, Stage::WonShown)},
                            PanelKind::kWon},
                      Story{"items_need_both_kinds",
                            {.level = 0, .mode = 2},
                            {report(0, 3, Stage::Playing, 1, 0),
                             report(0, 4, Stage::WonPending, 1, 1)},
                            PanelKind::kWon},
                      Story{"a_fresh_start_clears_the_clock",
                            {.level = 0, .mode = 0},
                            {report(0, B, Stage::Offer1Pending), rest(Stage::Offer1Shown),
                             report(0, 0, Stage::Playing)},
                            PanelKind::kOffer}),
    [](const ::testing::TestParamInfo<Story>& info) { return info.param.name; });

// Losing on the wheel skips the pending step: the stage is LostOnWheel and the panel kLost at
// once, with no takePendingEnd(). After the goal is reached the call returns false and leaves the
// pending win alone, so it can still be shown.
TEST(LevelAttempt, TheWheelLosesALevelOnlyWhileItsGoalIsNotReached) {
    LevelAttempt playing({.level = 0, .mode = 0});
    playing.report(10, 5, 0, 0);
    EXPECT_TRUE(playing.loseOnWheel());
    EXPECT_EQ(playing.stage(), Stage::LostOnWheel);
    EXPECT_EQ(playing.pendingPanel(), PanelKind::kLost);

    LevelAttempt won({.level = 0, .mode = 0});
    won.report(T, 5, 0, 0);
    EXPECT_FALSE(won.loseOnWheel());
    EXPECT_EQ(won.stage(), Stage::WonPending);
    EXPECT_TRUE(won.takePendingEnd());
    EXPECT_EQ(won.pendingPanel(), PanelKind::kWon);
}

// Level 14 is the fifteenth, as levels count from 0. Its prices start at 5 and rise by 3 an offer,
// where level 0 starts at 4 and rises by 2.
TEST(LevelAttempt, EachOfferIsPricedByItsNumberAndAMilestonesPricesAreHigher) {
    struct Case {
        int level;
        uint32_t prices[4];
    };
    for (const Case& c : {Case{0, {4, 6, 8, 10}}, Case{14, {5, 8, 11, 14}}}) {
        LevelAttempt a({.level = c.level, .mode = 0});
        const int budget = a.budget(), extension = a.extension();
        for (int n = 0; n < 4; ++n) {
            // Uses up the budget plus n play-ons, which makes offer n + 1 pending; on level 0 that
            // is 60, 91, 122 and 153.
            a.report(0, budget + n * extension, 0, 0);
            EXPECT_EQ(a.playOnPrice(), c.prices[n]) << c.level << " offer " << n;
            // The price is read while the offer is pending. Showing it then lets the next report
            // move on to the following offer, as in the stories above.
            a.takePendingEnd();
        }
    }
}

// report() gives back something only when there is a change to show. All zeros is the exception:
// repeating it still returns an update, with force, fresh and budgetShown set, while repeating
// (40, 2) returns nothing.
TEST(LevelAttempt, AnUnchangedReportIsNothingButTheSecondAllZeroOneRewritesEverything) {
    LevelAttempt a({.level = 3, .mode = 0});
    ASSERT_TRUE(a.report(0, 0, 0, 0));
    const auto again = a.report(0, 0, 0, 0);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->force && again->fresh && again->budgetShown);
    ASSERT_TRUE(a.report(40, 2, 0, 0));
    EXPECT_FALSE(a.report(40, 2, 0, 0));
}

// The first report wins the level at 20 used. The later one still raises the score to T + 100, but
// the used budget stays at 20.
TEST(LevelAttempt, TheUsedBudgetFreezesOncePlayHasStopped) {
    LevelAttempt a({.level = 0, .mode = 0});
    a.report(T, 20, 0, 0);
    a.report(T + 100, 25, 0, 0);
    EXPECT_EQ(a.usedShown(), 20u);
    EXPECT_EQ(a.score(), static_cast<uint32_t>(T + 100));
}

// ---------------------------------------------------------------------------------------------
// The record

PlayerRecord newPlayer() {
    // The braces zero the record before reset() fills in a new player's values, among them the 100
    // gold and 30 jewels that the sums below start from.
    PlayerRecord r{};
    r.reset();
    return r;
}

TEST(LevelAttempt, AWinPaysStarsBestResultsAndRewardsOnceIntoTheRecord) {
    PlayerRecord r = newPlayer();
    LevelAttempt a({.level = 0, .mode = 0});
    // The budget is 60, so 20 used is exactly a third: the limit itself still earns three stars.
    a.report(T + 5, 20, 0, 0);  // won within a third of the budget: three stars
    const LevelAttempt::Award paid = a.award(r);
    EXPECT_EQ(paid.stars, 3);
    EXPECT_EQ(paid.gold, 8);  // floor(sqrt(4 * 16 * 1))
    EXPECT_EQ(paid.jewels, 6);
    EXPECT_EQ(r.gold, 108);
    EXPECT_EQ(r.jewels, 36);
    EXPECT_EQ(r.stars[0], 3);
    EXPECT_EQ(r.bestScore[0], T + 5);
    // bestResult holds the budget used, so lower is better, unlike bestScore.
    EXPECT_EQ(r.bestResult[0], 20);
    EXPECT_EQ(r.topLevel, 1);
    EXPECT_TRUE(paid.progress.newLevel);

    // A slower, lower win of the same level keeps the better results and opens nothing new.
    LevelAttempt slower({.level = 0, .mode = 0});
    // 50 of 60 used earns one star, and T is 5 below the stored score. The award reports this
    // run's own stars but the record's best score.
    slower.report(T, 50, 0, 0);
    const LevelAttempt::Award second = slower.award(r);
    EXPECT_EQ(second.stars, 1);
    EXPECT_EQ(second.bestScore, static_cast<uint32_t>(T + 5));
    EXPECT_EQ(r.stars[0], 3);
    EXPECT_EQ(r.bestResult[0], 20);
    EXPECT_FALSE(second.progress.newLevel);
}

// A player who completes levels 1 to 105 in order: the boosters open at levels 3, 8, 13, 19,
// 25 and 31 (one at a time, in their order), a region's end (15, 30, ... 90) opens a region and
// no booster, and completing a level again opens nothing.
TEST(LevelAttempt, EachFirstCompletionOpensTheNextLevelAndOnTheWayABoosterOrARegion) {
    // The defaults describe an ordinary level: -1 stands for no booster opened.
    struct Expected {
        int unlocked = -1;
        bool newRegion = false;
    };
    // Indexed by the level's number counted from 1, so slot 0 goes unused and 105 still fits.
    Expected expected[106];
    // Pairs of level number and booster index. Only the first names its type; the others are
    // converted to it.
    for (auto [number, booster] : {std::pair{3, 2}, {8, 0}, {13, 4}, {19, 1}, {25, 3}, {31, 5}})
        expected[number].unlocked = booster;
    // Stops at 90 on purpose: 105 is a multiple of 15 too, but completing it opens no region.
    for (int number = 15; number <= 90; number += 15) expected[number].newRegion = true;

    PlayerRecord r = newPlayer();
    for (int number = 1; number <= 105; ++number) {
        SCOPED_TRACE(number);
        // Cleared in each round so that the check below sees only the flags this completion set: 4
        // for a new level, 6 (4 + 2) when a region opens as well.
        r.mapFlags = 0;
        // No report is made, so recordProgress() writes the completion without asking whether the
        // level was won. The attempt can be const because the changes go into the record.
        const LevelAttempt completed({.level = number - 1});
        const LevelAttempt::Progress made = completed.recordProgress(r);
        EXPECT_TRUE(made.newLevel);
        EXPECT_EQ(made.unlocked, expected[number].unlocked);
        EXPECT_EQ(made.newRegion, expected[number].newRegion);
        EXPECT_EQ(r.topLevel, number);
        EXPECT_EQ(r.mapFlags, expected[number].newRegion ? 6 : 4);
        // topLevel has already moved past this level, so completing it a second time is not new.
        EXPECT_FALSE(completed.recordProgress(r).newLevel);
    }
    for (uint8_t unlocked : r.boosterUnlocked) EXPECT_EQ(unlocked, 1);

    // A booster due at a region's end waits for the next new level.
    PlayerRecord late = newPlayer();
    // Jumping to 14 completed levels leaves boosters 2, 0 and 4 overdue. Number 15 ends a region
    // and opens none of them; number 16 then opens booster 2, the first in order, though 16 is not
    // a booster level itself.
    late.topLevel = 14;
    EXPECT_EQ(LevelAttempt({.level = 14}).recordProgress(late).unlocked, -1);
    EXPECT_EQ(LevelAttempt({.level = 15}).recordProgress(late).unlocked, 2);
}

TEST(LevelAttempt, APassIsPaidOnlyWithEnoughJewelsAndThenCountsAsCompleted) {
    PlayerRecord r = newPlayer();
    r.topLevel = 2;
    const LevelAttempt a({.level = 2, .mode = 1});
    // One jewel short of the price: the pass must be refused with both jewels and topLevel
    // unchanged.
    r.jewels = static_cast<int32_t>(a.passPrice()) - 1;
    EXPECT_FALSE(a.pass(r));
    EXPECT_EQ(r.jewels, static_cast<int32_t>(a.passPrice()) - 1);
    EXPECT_EQ(r.topLevel, 2);
    // Four more than the price, so the 4 left over show that exactly the price was taken. The
    // level is number 3, so passing it also opens booster 2, just as completing it does.
    r.jewels = static_cast<int32_t>(a.passPrice()) + 4;
    const auto made = a.pass(r);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->unlocked, 2);
    EXPECT_EQ(r.jewels, 4);
    EXPECT_EQ(r.topLevel, 3);
}

}  // namespace
