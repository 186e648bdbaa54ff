// The heads-up display and the level clock, fed through the board's report entry
// (PageGame::setGameData) on a real in-level screen whose board has not started yet, so the
// reports are the test's own: counters, colours, blinks and beeps, the budget's stages with
// their extensions and prices, the goal and the stars.
#include "screen_fixture.h"

#include "level/game_rules.h"
#include "screens/PageFush.h"

#include "glint/actions.h"

namespace {

constexpr glint::Color3B kHud{0, 255, 234};
constexpr glint::Color3B kRed{255, 0, 0};

class LevelClock : public ScreenTest {
  protected:
    void report(int score, int used, int c1 = 0, int c2 = 0) {
        PageGame::setGameData(score, used, c1, c2);
    }
    KXLabelBMFont* twin(int tag) {
        return static_cast<KXLabelBMFont*>(page().hudTop()->childByTag(tag));
    }
    int target() { return board().targetOf(); }
    int budget() { return board().budgetOf(); }
};

bool sameColour(glint::Color3B a, glint::Color3B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(LevelClock, AnIdenticalAllZeroReportRefreshesWhileAnIdenticalOtherReportDoesNot) {
    open({.level = 0, .mode = 0, .variant = 0, .seed = 1});
    page().scoreCounter()->setString("x");
    report(0, 0);
    EXPECT_EQ(text(page().scoreCounter()), "0");

    report(7, 1);
    EXPECT_EQ(text(page().scoreCounter()), "7");
    page().scoreCounter()->setString("x");
    report(7, 1);
    EXPECT_EQ(text(page().scoreCounter()), "x");
}

// Level 1 in mode 2 has 40 moves: the counter blinks against its red twin for the last five,
// beeping four times in three quarters of a second for the last four.
TEST_F(LevelClock, TheMoveCounterBlinksAndBeepsForTheLastMoves) {
    struct Case {
        int used;
        const char* shown;
        bool blinks;
        int beeps;
        float twinDy;  // where a twin made now sits below the counter
    };
    const Case cases[] = {
        {36, "36/40", true, 4, -5}, {35, "35/40", true, 0, 0}, {34, "34/40", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        open({.level = 0, .mode = 2, .variant = 0, .seed = 1});
        report(0, c.used);
        KXLabelBMFont* counter = page().budgetCounter();
        EXPECT_EQ(text(counter), c.shown);
        frames(50);
        EXPECT_EQ(count(sounds(), 40), c.beeps);
        EXPECT_EQ(counter->runningActionCount() > 0, c.blinks);
        KXLabelBMFont* t = twin(PageGame::kMovesTwinTag);
        if (!c.blinks) {
            EXPECT_EQ(counter->opacity(), 255);
            EXPECT_TRUE(!t || t->opacity() == 0);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(text(t), c.shown);
        EXPECT_TRUE(sameColour(t->color(), kRed));
        EXPECT_EQ(t->position().y - counter->position().y, c.twinDy);
        // The two alternate: when one is faded out the other shows.
        EXPECT_GE(counter->opacity() + t->opacity(), 200);
    }
}

TEST_F(LevelClock, TheClockReadsMinutesAndBeepsOnceASecondInItsLastTenSeconds) {
    open({.level = 10, .mode = 0, .variant = 0, .seed = 1});  // 100 s
    ASSERT_EQ(budget(), 100);
    report(0, 35);
    EXPECT_EQ(text(page().budgetCounter()), "01:05");
    EXPECT_EQ(count(sounds(), 40), 0);
    for (int used : {91, 92}) {
        report(0, used);
        EXPECT_EQ(count(sounds(), 40), 1);
    }
    EXPECT_EQ(text(page().budgetCounter()), "00:08");
    KXLabelBMFont* t = twin(PageGame::kClockTwinTag);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(text(t), "00:08");
    EXPECT_GT(page().budgetCounter()->runningActionCount(), 0u);
    report(0, 80);
    EXPECT_EQ(t->opacity(), 0);
    EXPECT_EQ(text(page().budgetCounter()), "00:20");
}

// Each time the budget runs out the clock asks for the next offer at its price; the board
// takes the request once it has settled (takeEndOfLevel), and a paid extension then shows on
// the counter, the second one in red. The fifth time the level is lost. (Index 14 and 29 are
// milestone levels, priced higher.)
TEST_F(LevelClock, EveryEndOfTheBudgetAsksForTheNextOfferAndShowsItsExtension) {
    struct Case {
        int level, mode, extension;
        uint32_t prices[4];
    };
    const Case cases[] = {{0, 0, 31, {4, 6, 8, 10}},
                          {14, 0, 33, {5, 8, 11, 14}},
                          {29, 2, 37, {7, 10, 14, 17}},
                          {50, 1, 69, {8, 12, 16, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        open({.level = c.level, .mode = c.mode, .variant = 0, .seed = 1});
        const int B = budget(), A = c.extension;
        for (int n = 0; n < 4; ++n) {
            report(0, B + n * A);
            EXPECT_EQ(page().levelClock(), 2u * n + 1);
            EXPECT_EQ(page().panelKindOf(), 2);
            EXPECT_EQ(page().getPlayJewe(), c.prices[n]);
            EXPECT_EQ(page().getAddTs(false), A);
            ASSERT_TRUE(PageGame::takeEndOfLevel());
            EXPECT_EQ(page().levelClock(), 2u * n + 2);
            report(0, B + n * A + 1);
            const int left = A - 1;
            char shown[16];
            if (c.mode == 2)
                std::snprintf(shown, sizeof shown, "%d/%d", B + n * A + 1, B + n * A + 1 + left);
            else std::snprintf(shown, sizeof shown, "%02d:%02d", left / 60, left % 60);
            EXPECT_EQ(text(page().budgetCounter()), shown);
            EXPECT_TRUE(sameColour(page().budgetCounter()->color(), n == 1 ? kRed : kHud));
        }
        report(0, B + 4 * A);
        EXPECT_EQ(page().levelClock(), 9u);
        EXPECT_EQ(page().panelKindOf(), 3);
    }
}

// Level 11 (index 10) in mode 0 has 100 s: the goal reached early gives three stars, later two,
// later at least one; at the very end only the stars earned while playing count.
TEST_F(LevelClock, TheStarsOfAWinFollowTheTimeItTook) {
    struct Case {
        int used;
        bool earnedOneBefore;
        int stars;
    };
    const Case cases[] = {{2, false, 3},  {70, false, 3}, {71, false, 2}, {80, true, 2},
                          {85, false, 1}, {95, false, 0}, {95, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << (c.earnedOneBefore ? " after a star" : ""));
        open({.level = 10, .mode = 0, .variant = 0, .seed = 1});
        ASSERT_EQ(budget(), 100);
        if (c.earnedOneBefore) {
            // Past 35% of the goal within the first 30 s earns the first star.
            report(target() * 36 / 100, 20);
            ASSERT_EQ(page().starsOf(), 1);
        }
        report(target(), c.used);
        EXPECT_EQ(page().levelClock(), 16u);
        EXPECT_EQ(page().panelKindOf(), 1);
        EXPECT_EQ(board().bonusModeOf(), 1);
        EXPECT_EQ(page().starsOf(), c.stars);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(page().starSprite(i)->isVisible(), i < c.stars);
    }
}

TEST_F(LevelClock, StarsAreEarnedWhilePlayingFromTheProgressAgainstTheTime) {
    struct Case {
        int level, mode;
        int percent, used;  // progress in percent of the goal, units used
        int stars;
    };
    // Level 11 (index 10) has 100 s in modes 0 and 1; level 51 in mode 2 asks for 9 items of
    // two kinds, counted together (whole items only).
    const Case cases[] = {{10, 0, 36, 29, 1}, {10, 0, 35, 29, 0}, {10, 0, 69, 59, 1},
                          {10, 0, 86, 79, 1}, {10, 0, 86, 80, 0}, {10, 1, 40, 29, 1},
                          {50, 2, 90, 90, 1}, {50, 2, 86, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode << " "
                                        << c.percent << "% at " << c.used);
        open({.level = c.level, .mode = c.mode, .variant = 0, .seed = 1});
        const int progress = target() * c.percent / 100;
        if (c.mode == 0) {
            report(progress, c.used);
        } else if (c.mode == 1) {
            report(0, c.used, progress);
        } else {
            const int first = std::min(progress, target() / 2);
            report(0, c.used, first, progress - first);
        }
        EXPECT_EQ(page().starsOf(), c.stars);
    }
}

TEST_F(LevelClock, AGoalReachedWithTheLastUnitIsWonOnTheNextReport) {
    open({.level = 0, .mode = 0, .variant = 0, .seed = 1});
    report(target(), budget());
    EXPECT_EQ(page().levelClock(), 1u);
    EXPECT_EQ(page().panelKindOf(), 2);
    report(target(), budget());
    EXPECT_EQ(page().levelClock(), 16u);
    EXPECT_EQ(page().panelKindOf(), 1);
}

TEST_F(LevelClock, AReportOfAFreshStartClearsTheStarsTheClockAndTheWheel) {
    open({.level = 10, .mode = 0, .variant = 0, .seed = 1});
    report(target() * 36 / 100, 20);
    report(target() * 36 / 100, 100);
    ASSERT_EQ(page().starsOf(), 1);
    ASSERT_EQ(page().levelClock(), 1u);
    PageFush::m_fushNum[3] = 0;
    report(0, 0);
    EXPECT_EQ(page().starsOf(), 0);
    EXPECT_EQ(page().levelClock(), 0u);
    EXPECT_FALSE(page().starSprite(0)->isVisible());
    EXPECT_EQ(PageFush::m_fushNum[3], 1);
}

// Counting goes on past a goal (a cascade, the bonus run, a play-on after it), but the display
// stops at the target: never "34/12" ice or "3/1" items.
TEST_F(LevelClock, TheGoalCountersStopAtTheirTargets) {
    struct Case {
        int level, mode, c1, c2;
        const char *first, *second;
    };
    // Level 1 asks for 12 ice in mode 1 and one item of each kind in mode 2.
    const Case cases[] = {{0, 1, 34, 0, "12/12", nullptr},
                          {0, 1, 11, 0, "11/12", nullptr},
                          {0, 2, 3, 0, "1/1", "0/1"},
                          {0, 2, 2, 5, "1/1", "1/1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.c1 << ", " << c.c2);
        open({.level = c.level, .mode = c.mode, .variant = 0, .seed = 1});
        report(0, 3, c.c1, c.c2);
        EXPECT_EQ(text(page().goalCounter(0)), c.first);
        if (c.second) {
            EXPECT_EQ(text(page().goalCounter(1)), c.second);
        }
    }
}

}  // namespace
