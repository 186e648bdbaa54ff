// What a finished level leaves in the player's record, and that it is there the moment the
// panel showing it is up: rewards, stars, best results, the next level and the boosters it
// unlocks; lives and jewels spent exactly as the panels say, and never more than the player has.
#include "screen_fixture.h"

#include "KXScene.h"
#include "child_process.h"
#include "kx_scene_stack.h"
#include "level/game_rules.h"
#include "record_store_fixture.h"
#include "screens/PageShop.h"

#include <sys/wait.h>

namespace {

class RecordSafety : public ScreenTest {
  protected:
    // A win through touches, its panel left open.
    std::string win() {
        AttemptDef def;
        def.stopAt = 1;
        return playAttempt(session, def).panel;
    }
};

TEST_F(RecordSafety, AWinPaysItsRewardsOnceAndKeepsTheBestResults) {
    PlayerRecord r;
    r.reset();
    const int entry = PlayerRecord::tableIndex(0, 1);
    r.bestResult[entry] = 1;       // a faster win before: it stays the best
    r.bestScore[entry] = 1000000;  // a higher score before: it stays too
    r.stars[entry] = 1;
    start({.level = 1, .mode = 0, .variant = 0, .seed = 3}, r);
    ASSERT_EQ(win(), "won");
    const int s = page().starsOf();
    EXPECT_EQ(record().gold, 100 + GameRules::goldReward(1, s));
    EXPECT_EQ(record().jewels, 30 + GameRules::jewelReward(1, s));
    EXPECT_EQ(record().stars[entry], std::max(1, s));
    EXPECT_EQ(record().bestResult[entry], 1);
    EXPECT_EQ(record().bestScore[entry], 1000000);
    frames(300);
    EXPECT_EQ(record().gold, 100 + GameRules::goldReward(1, s));
}

// The first win of a level opens the next; on the way it unlocks the next booster due (one at
// most) and shows the shop's notice of it, except at the end of a map region.
TEST_F(RecordSafety, AFirstWinOpensTheNextLevelAndTheBoosterDue) {
    struct Case {
        int level;
        int unlockedBefore;  // booster already unlocked, -1 none
        int unlocked;        // booster unlocked by the win, -1 none
        int mapFlags;
        bool regionSound;
    };
    const Case cases[] = {
        {1, -1, -1, 4, false}, {2, -1, 2, 4, false}, {7, 2, 0, 4, false}, {14, -1, -1, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerRecord r;
        r.reset();
        r.topLevel = c.level;
        if (c.unlockedBefore >= 0) r.boosterUnlocked[c.unlockedBefore] = 1;
        start({.level = c.level, .mode = 0, .variant = 0, .seed = 3}, r);
        sounds();
        ASSERT_EQ(win(), "won");
        EXPECT_EQ(record().topLevel, c.level + 1);
        EXPECT_EQ(record().mapFlags, c.mapFlags);
        EXPECT_EQ(count(sounds(), 19), c.regionSound ? 1 : 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(record().boosterUnlocked[k], k == c.unlocked || k == c.unlockedBefore)
                << "booster " << k;
        if (c.unlocked >= 0) {
            EXPECT_EQ(record().shopPage, 260 + c.unlocked);
            EXPECT_EQ(record().shopReturn, 1);
        }
        // The shop's notice of the unlocked booster opens over the won panel.
        frames(2);
        EXPECT_EQ(LevelSession::runningScreen(), c.unlocked >= 0 ? "PageShop" : "PageGame");
    }
}

// Passing the newest level while the booster it unlocks is still locked: the jewels are paid
// once, the unlock notice shows over the map, and closing it leaves the map with nothing of the
// level beneath it (no stale level screen to pop back to and pass, and pay, again).
TEST_F(RecordSafety, PassingALevelThatUnlocksABoosterPaysOnceAndShowsTheNoticeOverTheMap) {
    PlayerRecord r;
    r.reset();
    r.topLevel = 2;  // level 3 is the newest: completing it unlocks booster 2
    start({.level = 2, .mode = 0, .variant = 0, .seed = 2}, r);
    ASSERT_TRUE(idleUntilPanel(PanelKind::kOffer, 70 * 70));
    press(PageGame::kDeclineTag);
    ASSERT_TRUE(panelUp(PanelKind::kLost));
    const int price = static_cast<int>(page().getPassJewe());
    press(PageGame::kPassTag);
    ASSERT_TRUE(until([] { return LevelSession::runningScreen() == "PageShop"; }, 120));
    const std::vector<std::string> noticeOverMap{"PageMain", "PageShop"};
    EXPECT_EQ(kx_get_scene_stack_name_array(), noticeOverMap);
    EXPECT_EQ(LevelSession::runningScreen(), "PageShop");
    EXPECT_EQ(record().jewels, 30 - price);
    EXPECT_EQ(record().boosterUnlocked[2], 1);
    EXPECT_EQ(record().level, 3);

    auto* shop = dynamic_cast<PageShop*>(
        static_cast<KXScene*>(glint::Director::instance().runningScene())->getSceneLayer());
    ASSERT_NE(shop, nullptr);
    frames(30);
    tap(shop->topPage()->childByTag(PageShop::kNoticeOkTag));
    frames(60);
    EXPECT_EQ(LevelSession::runningScreen(), "PageMain");
    EXPECT_EQ(kx_get_scene_stack_name_array(), std::vector<std::string>{"PageMain"});
    EXPECT_EQ(record().jewels, 30 - price);
    EXPECT_EQ(record().lives, 5);
}

TEST_F(RecordSafety, TheLastLevelHasNoNextLevel) {
    start({.level = 104, .mode = 0, .variant = 0, .seed = 1});
    ASSERT_EQ(win(), "won");
    press(PageGame::kNextTag);
    EXPECT_EQ(record().level, 104);
    EXPECT_EQ(record().topLevel, 105);
}

TEST_F(RecordSafety, NothingIsBoughtWithTooFewJewels) {
    PlayerRecord r;
    r.reset();
    r.jewels = 3;  // the first play-on costs 4, passing level 1 costs 13
    start({.level = 0, .mode = 0, .variant = 0, .seed = 2}, r);
    ASSERT_TRUE(idleUntilPanel(2, 70 * 70));
    press(PageGame::kPlayOnTag);
    EXPECT_EQ(record().jewels, 3);
    EXPECT_EQ(page().panelKindOf(), 2);
    EXPECT_EQ(page().panel()->scale(), 1.f);
    // The board stays still behind the panel; the player may still refuse.
    const int used = board().usedOf();
    frames(120);
    EXPECT_EQ(board().usedOf(), used);
    press(PageGame::kDeclineTag);
    ASSERT_TRUE(panelUp(3));
    press(PageGame::kPassTag);
    EXPECT_EQ(record().jewels, 3);
    EXPECT_EQ(record().topLevel, 0);
    EXPECT_EQ(page().panelKindOf(), 3);
    EXPECT_EQ(record().lives, 5);
}

TEST_F(RecordSafety, PassingALevelCostsItsPriceAndOpensTheNext) {
    start({.level = 0, .mode = 0, .variant = 0, .seed = 2});
    ASSERT_TRUE(idleUntilPanel(2, 70 * 70));
    press(PageGame::kDeclineTag);
    ASSERT_TRUE(panelUp(3));
    press(PageGame::kPassTag);
    EXPECT_EQ(record().jewels, 30 - 13);
    EXPECT_EQ(record().topLevel, 1);
    EXPECT_EQ(record().level, 1);
    EXPECT_EQ(LevelSession::runningScreen(), "PageMain");
}

// A second process plays level 3 to its won panel and is killed the moment the panel is up:
// the stars, the gold and the unlocked level and booster the panel shows are in the store.
class KilledAfterThePanel : public RecordStoreTest {
  public:
    KilledAfterThePanel() : RecordStoreTest("screens-killed") {}

    // Runs the attempt tool on this test's store; true when it was killed at its panel.
    bool killedAt(const std::vector<std::string>& args) {
        std::filesystem::create_directories(dir_);
        std::vector<std::string> argv = {ORVANTA_ATTEMPT_TOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildRun run = runChild(argv, {"ORVANTA_WRITABLE_DIR=" + dir_.string(),
                                       "ORVANTA_ASSET_DIR=" + std::string(ORVANTA_ASSET_DIR)});
        return run.status == -1;
    }
};

TEST_F(KilledAfterThePanel, KeepsWhatTheWonPanelShowed) {
    ASSERT_TRUE(killedAt({"2", "0", "0", "5", "won"}));
    const PlayerRecord r = loadedElsewhere();
    const int entry = PlayerRecord::tableIndex(0, 2);
    EXPECT_GE(r.stars[entry], 1);
    EXPECT_EQ(r.gold, 100 + GameRules::goldReward(2, r.stars[entry]));
    EXPECT_EQ(r.topLevel, 3);
    EXPECT_EQ(r.boosterUnlocked[2], 1);
    EXPECT_GT(r.bestScore[entry], 0);
}

TEST_F(KilledAfterThePanel, AKilledLossHasTakenExactlyOneLife) {
    ASSERT_TRUE(killedAt({"0", "0", "0", "2", "lost"}));
    const PlayerRecord r = loadedElsewhere();
    EXPECT_EQ(r.lives, 5);
    EXPECT_EQ(r.jewels, 30);
}

}  // namespace
