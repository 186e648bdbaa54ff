// The booster bar of the in-level screen, pressed as a player presses it: a locked or empty
// booster leads to the shop's page for it, a used one takes one from the stock and says so, a
// refused one says "Use Failed" (and "Try Later!" at most every three seconds), and the
// introductions of the upgrade, double score and shuffle lead the player through the bar.
#include "screen_fixture.h"

namespace {

PlayerRecord withBoosters(std::initializer_list<int> unlocked) {
    PlayerRecord r;
    r.reset();
    for (int k : unlocked) r.boosterUnlocked[k] = 1;
    return r;
}

class BoosterBar : public ScreenTest {
  protected:
    void pressBooster(int k) {
        tap(hudButton(k));
        frames(1);
    }
    KXLabelBMFont* feedback(int tag) {
        return static_cast<KXLabelBMFont*>(page().hudTop()->childByTag(tag));
    }
    bool showing(int tag) {
        KXLabelBMFont* l = feedback(tag);
        return l && l->isVisible() && (l->runningActionCount() > 0 || l->opacity() > 0);
    }
};

TEST_F(BoosterBar, ALockedOrEmptyBoosterLeadsToItsShopPage) {
    struct Case {
        const char* what;
        bool unlocked;
        int stock;
        int shopPage;
    };
    const Case cases[] = {{"locked", false, 3, 20 + 4}, {"empty", true, 0, 4 + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord r = withBoosters({});
        r.boosterUnlocked[4] = c.unlocked;
        r.boosters[4] = c.stock;
        start({.level = 10, .mode = 0, .variant = 0, .seed = 3}, r);
        pressBooster(4);
        EXPECT_EQ(record().shopPage, c.shopPage);
        EXPECT_EQ(record().shopReturn, 1);
        EXPECT_EQ(record().boosters[4], c.stock);
        EXPECT_EQ(board().doubleScoreOf(), 0);
        EXPECT_EQ(page().boosterLock(4) != nullptr, !c.unlocked);
    }
}

TEST_F(BoosterBar, AUsedBoosterTakesOneFromTheStockAndSaysSo) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3}, withBoosters({0, 4}));
    EXPECT_EQ(text(page().boosterCount(4)), "3");
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 2);
    EXPECT_EQ(text(page().boosterCount(4)), "2");
    EXPECT_EQ(board().doubleScoreOf(), 15);
    EXPECT_NE(record().tipsDone & (1u << 5), 0u);
    EXPECT_TRUE(showing(PageGame::kUsedTag));
    EXPECT_EQ(text(feedback(PageGame::kUsedTag)), "successful use!");
    // The "x2" badge blinks while the double score runs.
    frames(60);
    ASSERT_TRUE(page().badge()->isVisible());
    const uint8_t before = page().badge()->opacity();
    frames(36);
    EXPECT_NE(page().badge()->opacity(), before);

    // A cross booster piece waits to drop in: the bar counts it until it has.
    frames(20);
    pressBooster(0);
    EXPECT_EQ(record().boosters[0], 3);
    EXPECT_EQ(text(page().queuedCount(0)), "1");
    ScreenPlayer player(AttemptDef{});
    for (int i = 0; i < 3000 && text(page().queuedCount(0)) == "1"; ++i) {
        player.step();
        frames(1);
    }
    EXPECT_EQ(text(page().queuedCount(0)), "");
}

TEST_F(BoosterBar, ARefusedBoosterSaysSoAndTryLaterAtMostEveryThreeSeconds) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3}, withBoosters({4}));
    pressBooster(4);
    ASSERT_EQ(record().boosters[4], 2);
    // While fifteen seconds of double score are left, the next press is refused.
    frames(20);
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 2);
    EXPECT_TRUE(showing(PageGame::kFailedTag));
    EXPECT_EQ(text(feedback(PageGame::kFailedTag)), "Use Failed");
    ASSERT_TRUE(showing(PageGame::kTryLaterTag));
    const float x = feedback(PageGame::kTryLaterTag)->position().x;
    frames(20);
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 2);
    // "Use Failed" again; the running text goes on where it was.
    EXPECT_TRUE(showing(PageGame::kFailedTag));
    EXPECT_LT(feedback(PageGame::kTryLaterTag)->position().x, x - 100);
    // Four seconds on, the double score has fallen below fifteen: it is topped up, and the
    // press after it is refused with "Try Later!" running again.
    frames(240);
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 1);
    frames(20);
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 1);
    EXPECT_GT(feedback(PageGame::kTryLaterTag)->position().x, 700.f);
}

TEST_F(BoosterBar, NoBoosterActsBeforePlayOrAfterTheLevel) {
    PlayerRecord r = withBoosters({4});
    open({.level = 10, .mode = 0, .variant = 0, .seed = 3}, r);
    frames(60);  // the start-up sequence is half way
    pressBooster(4);
    EXPECT_EQ(record().boosters[4], 3);
    EXPECT_TRUE(showing(PageGame::kFailedTag));

    ASSERT_TRUE(until([&] { return board().started(); }, 400));
    AttemptDef def;
    def.stopAt = 1;
    ASSERT_EQ(playAttempt(session, def).panel, "won");
    const int stock = record().boosters[4];
    pressBooster(4);  // under the won panel's guard
    EXPECT_EQ(record().boosters[4], stock);
}

// Introductions 4-6 teach a booster of the bar: the screen darkens, a hand points at the button
// and nothing else of the display answers until the player has pressed it and the booster has
// done its work; no stock is taken.
TEST_F(BoosterBar, TheIntroductionsOnTheBarLeadThePlayerThroughTheirBooster) {
    for (int j = 4; j <= 6; ++j) {
        SCOPED_TRACE(j);
        PlayerRecord r = withBoosters({j - 1});
        const int stock = r.boosters[j - 1];
        r.tipsDue = 1u << j;
        LevelSetup level{10, 0, 0, 3};
        start(level, r);
        ASSERT_EQ(page().tipStepOf(), static_cast<uint32_t>(j));
        EXPECT_TRUE(page().menuLocked());
        // The clock waits for the introduction.
        const int used = board().usedOf();
        tap(hudButton(PageGame::kPauseTag));
        frames(120);
        EXPECT_FALSE(page().isPanelOpen());
        EXPECT_EQ(board().usedOf(), used);

        pressBooster(j - 1);
        EXPECT_EQ(page().tipStepOf(), static_cast<uint32_t>(j | 16));
        if (j == 4) {
            // The lights run: the next piece touched is upgraded, and play starts.
            for (int y = 0; y < mGame::ghigh && page().tipStepOf() != 0; ++y)
                for (int x = 0; x < mGame::gwith && page().tipStepOf() != 0; ++x) {
                    _gData& c = board().cell(POS(x, y));
                    if (c.playable() && c.piece && c.piece->type <= 7 && c.piece->flag == 0) {
                        tapAt(board().convertToWorldSpace(mGame::ptp(POS(x, y))));
                        frames(1);
                        EXPECT_EQ(board().cell(POS(x, y)).piece->flag, 1);
                    }
                }
        } else {
            ASSERT_TRUE(until([&] { return page().tipStepOf() == 0; }, 400));
        }
        EXPECT_EQ(page().tipStepOf(), 0u);
        EXPECT_FALSE(page().menuLocked());
        EXPECT_NE(record().tipsDone & (1u << j), 0u);
        EXPECT_EQ(record().tipsDue & (1u << j), 0u);
        EXPECT_EQ(record().boosters[j - 1], stock);
        if (j == 5) {
            EXPECT_GT(board().doubleScoreOf(), 0);
        }
        frames(120);
        EXPECT_GT(board().usedOf(), used);
    }
}

}  // namespace
