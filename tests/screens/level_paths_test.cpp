// Every way a level ends, reached as a player reaches it: touches on the pieces, the bars and the
// panels, and frames of play — won with one, two and three stars; the budget used up with each
// offer to play on taken or refused; lost; lost on the reshuffle wheel; restarted from the
// pause panel; left through the map button and the back key.
#include "kexovo.h"
#include "screen_fixture.h"
#include "screens/PageFush.h"

#include "screens/PageFush.h"
#include "screens/screen_launch.h"

namespace {

class LevelPaths : public ScreenTest {
  protected:
    // The screen bot makes moves while `more` holds, finishing the move under way.
    template <class F>
    void playWhile(ScreenPlayer& player, F more, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && (more() || player.busy()); ++i) {
            if (!player.step()) return;
            frames(1);
        }
    }
    void idleUntilUsed(int used) {
        ASSERT_TRUE(until([&] { return board().usedOf() >= used; }, used * 70 + 600));
    }
    int lives() { return record().lives; }
};

// Level 21 (index 20): 140 s for 2016 points. The stars of a win come from the time it took
// (71% and 81% of the budget are the bounds) and, late in the level, from the stars earned
// while playing; the bot plays in stretches kept short of those, waiting in between.
TEST_F(LevelPaths, AWinEarnsTheStarsItsTimeAndPlayDeserve) {
    struct Stretch {
        int untilPercentOfGoal;  // plays until the score reaches this (0: to the win)
        int thenWaitUntilSecond;
    };
    struct Case {
        const char* what;
        std::vector<Stretch> stretches;
        int stars;
    };
    const Case cases[] = {
        {"at once", {{0, 0}}, 3},
        {"after 71% of the time", {{60, 100}, {0, 0}}, 2},
        // No star earned while playing: short of 35% before 30% of the time, of 68% before 60%
        // and of 85% before 80%.
        {"after 81% of the time", {{20, 43}, {50, 85}, {70, 114}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({.level = 20, .mode = 0, .variant = 0, .seed = 4});
        ASSERT_EQ(board().budgetOf(), 140);
        ScreenPlayer player(AttemptDef{});
        for (const Stretch& s : c.stretches) {
            const int goal = s.untilPercentOfGoal * board().targetOf() / 100;
            if (goal == 0) break;
            playWhile(player, [&] { return board().scoreOf() < goal; });
            idleUntilUsed(s.thenWaitUntilSecond);
        }
        const int livesBefore = lives();
        AttemptDef def;
        def.stopAt = 1;
        EXPECT_EQ(playAttempt(session, def).panel, "won");
        EXPECT_EQ(page().levelClock(), 17u);
        EXPECT_EQ(page().starsOf(), c.stars);
        const int entry = PlayerRecord::tableIndex(0, 20);
        EXPECT_EQ(record().stars[entry], c.stars);
        EXPECT_EQ(record().bestResult[entry], static_cast<int>(page().usedShown()));
        EXPECT_EQ(lives(), livesBefore);
    }
}

// Level 1 in mode 0: 60 s, 31 s more for each play-on at 4, 6, 8 and 10 jewels. Nobody plays,
// so the clock runs out again and again; the n-th offer is refused.
TEST_F(LevelPaths, EveryOfferCanBeTakenOrRefused) {
    const int prices[4] = {4, 6, 8, 10};
    for (int refused = 0; refused <= 4; ++refused) {
        SCOPED_TRACE(refused < 4 ? "offer " + std::to_string(refused + 1) + " refused"
                                 : "every offer taken");
        start({.level = 0, .mode = 0, .variant = 0, .seed = 2});
        int spent = 0;
        for (int n = 0; n < refused; ++n) {
            ASSERT_TRUE(idleUntilPanel(2, 60 * 70));
            EXPECT_EQ(page().levelClock(), 2u * n + 2);
            EXPECT_EQ(page().getPlayJewe(), static_cast<uint32_t>(prices[n]));
            press(PageGame::kPlayOnTag);
            spent += prices[n];
            EXPECT_EQ(record().jewels, 30 - spent);
            EXPECT_EQ(text(page().walletLabel(2)), std::to_string(30 - spent));
            // The board goes on half a second after the choice.
            EXPECT_FALSE(page().isPanelOpen());
            const int used = board().usedOf();
            frames(120);
            EXPECT_GT(board().usedOf(), used);
        }
        if (refused < 4) {
            ASSERT_TRUE(idleUntilPanel(2, 70 * 70));
            press(PageGame::kDeclineTag);
        }
        ASSERT_TRUE(idleUntilPanel(3, 40 * 70));
        EXPECT_EQ(page().levelClock(), refused < 4 ? 2u * refused + 2 : 10u);
        EXPECT_EQ(lives(), 5);
        EXPECT_EQ(record().jewels, 30 - spent);
    }
}

// Level 105 (index 104) has seven colours and its boards often run out of moves; the wheel stops
// on a digit drawn before sooner or later, and the lost panel opens over the level.
TEST_F(LevelPaths, AWheelThatStopsOnAUsedDigitLosesTheLevel) {
    bool lostOnWheel = false;
    for (uint32_t seed = 1; seed <= 12 && !lostOnWheel; ++seed) {
        start({.level = 104, .mode = 0, .variant = 0, .seed = seed});
        AttemptDef def;
        def.seed = seed;
        def.maxFrames = 40000;
        const AttemptResult r = playAttempt(session, def);
        if (page().levelClock() != 32) continue;
        lostOnWheel = true;
        EXPECT_EQ(r.panel, "lost");
        EXPECT_GE(r.reshuffles, 2);
        EXPECT_EQ(lives(), 5);
        // The board behind the panel holds still: no second spin, no second life.
        frames(1200);
        EXPECT_EQ(board().reshuffleCount(), r.reshuffles);
        EXPECT_EQ(LevelSession::runningScreen(), "PageGame");
        EXPECT_EQ(lives(), 5);
    }
    EXPECT_TRUE(lostOnWheel);
}

// Once the goal is reached the level is won: a board that runs out of moves in the bonus run is
// reshuffled, and a wheel that stops on a digit drawn before takes neither the win nor a life.
TEST_F(LevelPaths, AWheelInTheBonusRunCannotLoseAWonLevel) {
    start({.level = 0, .mode = 0, .variant = 0, .seed = 5});
    ScreenPlayer player(AttemptDef{});
    playWhile(player, [&] { return !page().attempt().goalReached(); });
    ASSERT_EQ(page().levelClock(), 16u);
    // Every digit already drawn: wherever the wheel stops, the digit was used before.
    for (uint8_t& digit : PageFush::m_fushNum) digit = 0;
    kx_push_scene_from_normal(PageFush::__scene1());
    ASSERT_TRUE(until([] { return LevelSession::runningScreen() == "PageFush"; }, 5));
    ASSERT_TRUE(until([] { return LevelSession::runningScreen() == "PageGame"; }, 600));
    ASSERT_TRUE(idleUntilPanel(PanelKind::kWon, 60 * 60));
    EXPECT_EQ(page().levelClock(), 17u);
    EXPECT_EQ(lives(), 6);
}

TEST_F(LevelPaths, RestartFromThePausePanelPlaysTheLevelAgainWithoutALoss) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    ScreenPlayer player(AttemptDef{});
    playWhile(player, [&] { return board().scoreOf() < board().targetOf() / 2; });
    idleUntilUsed(35);
    ASSERT_GE(page().starsOf(), 1);
    tap(hudButton(PageGame::kPauseTag));
    frames(2);
    ASSERT_TRUE(panelUp(0));
    EXPECT_EQ(count(sounds(), 11), 1);
    // The board holds still under the panel.
    const int used = board().usedOf();
    frames(300);
    EXPECT_EQ(board().usedOf(), used);
    // Pausing records the best score so far.
    EXPECT_EQ(record().bestScore[PlayerRecord::tableIndex(0, 10)], board().scoreOf());

    press(PageGame::kRestartTag);
    EXPECT_EQ(page().levelClock(), 0u);
    ASSERT_TRUE(until([&] { return board().started() && board().usedOf() == 0; }, 400));
    frames(200);
    EXPECT_EQ(board().scoreOf(), 0);
    EXPECT_EQ(page().starsOf(), 0);
    EXPECT_GE(board().usedOf(), 1);
    EXPECT_EQ(lives(), 6);
}

TEST_F(LevelPaths, ResumeLetsTheBoardGoOnHalfASecondLater) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    tap(hudButton(PageGame::kPauseTag));
    frames(2);
    ASSERT_TRUE(panelUp(0));
    press(PageGame::kResumeTag);
    EXPECT_FALSE(page().isPanelOpen());
    const int used = board().usedOf();
    frames(90);
    EXPECT_GT(board().usedOf(), used);
    // The closed panel no longer stands between the player and the board.
    ScreenPlayer player(AttemptDef{});
    const int score = board().scoreOf();
    playWhile(
        player, [&] { return board().scoreOf() == score; }, 900);
    EXPECT_GT(board().scoreOf(), score);
}

// Leaving a level for the map takes no life: the map button of the bottom row, the map button of
// the pause panel, the back key (with or without the panel).
TEST_F(LevelPaths, LeavingALevelTakesNoLife) {
    struct Case {
        const char* what;
        bool pauseFirst;
        int tag;  // 0: the back key
    };
    const Case cases[] = {{"the map button", false, PageGame::kMapTag},
                          {"the back key", false, 0},
                          {"the back key over the pause panel", true, 0},
                          {"the pause panel's map button", true, PageGame::kPauseMapTag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
        frames(600);
        PageGame* before = &page();
        if (c.pauseFirst) {
            tap(hudButton(PageGame::kPauseTag));
            frames(30);
            ASSERT_TRUE(panelUp(0));
        }
        if (c.tag == 0) back();
        else if (c.pauseFirst) tap(panelButton(c.tag));
        else tap(hudButton(c.tag));
        frames(2);
        EXPECT_EQ(LevelSession::runningScreen(), "PageMain");
        EXPECT_NE(session.page(), before);
        EXPECT_EQ(lives(), 6);
    }
}

// The back key leaves the level for the map over the result panels too: the offer to play on
// is left without a life taken (the lost panel, which takes it, never opened), the lost panel
// after its life was taken. On the reshuffle wheel it does nothing.
TEST_F(LevelPaths, TheBackKeyOverAResultPanelLeavesForTheMapAndTheWheelIgnoresIt) {
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        start({.level = 0, .mode = 0, .variant = 0, .seed = 2});
        ASSERT_TRUE(idleUntilPanel(2, 60 * 70));
        if (kind == 3) {
            press(PageGame::kDeclineTag);
            ASSERT_TRUE(panelUp(3));
        }
        frames(30);
        back();
        frames(2);
        EXPECT_EQ(LevelSession::runningScreen(), "PageMain");
        EXPECT_EQ(lives(), kind == 3 ? 5 : 6);
    }

    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    pushScreen(__FILE__, __LINE__, &PageFush::kx_clone);
    frames(2);
    ASSERT_EQ(LevelSession::runningScreen(), "PageFush");
    back();
    frames(2);
    EXPECT_EQ(LevelSession::runningScreen(), "PageFush");
}

TEST_F(LevelPaths, TheWonPanelLeadsToTheNextLevelOrTheSameAgain) {
    struct Road {
        int tag;
        int level;           // the record's level afterwards
        const char* screen;  // where the button leads
    };
    for (const Road& c :
         {Road{PageGame::kNextTag, 3, "PageMain"}, Road{PageGame::kWonAgainTag, 2, "PageGame"}}) {
        SCOPED_TRACE(c.tag);
        PlayerRecord r;
        r.reset();
        r.topLevel = 3;  // no booster to unlock: the panel stays in front
        start({.level = 2, .mode = 0, .variant = 0, .seed = 5}, r);
        AttemptDef def;
        def.stopAt = 1;
        ASSERT_EQ(playAttempt(session, def).panel, "won");
        PageGame* before = &page();
        press(c.tag);
        frames(2);
        EXPECT_EQ(LevelSession::runningScreen(), c.screen);
        EXPECT_NE(session.page(), before);
        EXPECT_EQ(record().level, c.level);
    }
}

TEST_F(LevelPaths, PlayingAgainWithoutALifeAsksForLives) {
    PlayerRecord r;
    r.reset();
    r.lives = 1;
    r.lifeTimer = kClockStart;  // the next life comes in 300 s
    start({.level = 0, .mode = 0, .variant = 0, .seed = 2}, r);
    ASSERT_TRUE(idleUntilPanel(2, 60 * 70));
    press(PageGame::kDeclineTag);
    ASSERT_TRUE(panelUp(3));
    ASSERT_EQ(record().lives, 0);
    press(PageGame::kLostAgainTag);
    EXPECT_EQ(record().outOfLives, 1);
    EXPECT_EQ(LevelSession::runningScreen(), "PageLives");
}

}  // namespace
