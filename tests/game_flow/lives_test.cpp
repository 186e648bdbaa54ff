// Lives on the screens: the lives page that a player without lives meets, its countdown, how it
// leaves by itself once a life is back, and lives that came back while the game was not running.
#include "game_fixture.h"

#include "KXLabelBMFont.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/screen_launch.h"

#include <string>

namespace {

constexpr int64_t kNow = 1'800'000'000;  // wall-clock seconds at the start of every case

class LivesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        setWallClock(kNow * 1000000);
    }
    // A player without lives whose last one went `ago` seconds before now.
    static PlayerRecord outOfLives(int ago) {
        PlayerRecord r = defaults();
        r.lives = 0;
        r.lifeTimer = static_cast<int32_t>(kNow - ago);
        return r;
    }
    // The record's level tapped on the map, and time for its panel to open.
    void tapCurrentLevel(PageMain* map) {
        frames(60);
        tapNode(map->map()->childByTag(record().level));
        frames(50);
    }
    static std::string text(KXLabelBMFont* l) { return l ? l->getString() : "(none)"; }
};

}  // namespace

TEST_F(LivesTest, WithoutALifeTheMapLeadsToTheLivesPageWhichLeavesByItselfWhenOneIsBack) {
    storeRecord(outOfLives(100));
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    tapCurrentLevel(map);
    ASSERT_EQ(screenName(), "PageLives");
    EXPECT_EQ(record().outOfLives, 0);
    PageLives* lives = page<PageLives>();
    EXPECT_EQ(text(lives->countdown()).substr(0, 4), "03:1") << text(lives->countdown());

    // The clock passes the end of the period: within one half-second tick the page goes.
    setWallClock((kNow + 200) * 1000000);
    frames(31);
    EXPECT_EQ(screenName(), "PageMain");
    EXPECT_EQ(page<PageMain>(), map) << "back to the same map";
    EXPECT_NE(map->levelPanel(), nullptr) << "with the level's panel still open";
    EXPECT_EQ(record().lives, 1);
}

TEST_F(LivesTest, OpenedWithALifeInStockThePageLeavesAfterItsFirstTick) {
    struct Case {
        int outOfLives;
        const char* after;
    };
    for (const Case c : {Case{0, "PageMain"}, Case{5, "PageLives"}}) {
        SCOPED_TRACE(c.outOfLives);
        PlayerRecord r = defaults();
        r.outOfLives = c.outOfLives;
        storeRecord(r);
        launch();
        mapFromTitle();
        pushScreen(__FILE__, __LINE__, &PageLives::kx_clone);
        frames(29);
        EXPECT_EQ(screenName(), "PageLives");
        frames(3);
        EXPECT_EQ(screenName(), c.after);
        TearDown();
        SetUp();
    }
}

TEST_F(LivesTest, ClosingThePageWithoutALifeGoesToTheTitle) {
    storeRecord(outOfLives(10));
    launch();
    tapCurrentLevel(mapFromTitle());
    ASSERT_EQ(screenName(), "PageLives");
    frames(10);
    PageLives* lives = page<PageLives>();
    tapNode(lives->closeButton());
    frames(2);
    EXPECT_EQ(screenName(), "PageFirst");
}

TEST_F(LivesTest, PlayWithoutALifeLeadsToTheLivesPageAgainAfterTheBackKey) {
    // The lives page opens over the panel; the back key takes the player back to the panel,
    // whose play button must not start the level without a life.
    storeRecord(outOfLives(10));
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    tapCurrentLevel(map);
    ASSERT_EQ(screenName(), "PageLives");
    frames(10);
    runner.pressBack();
    frames(3);
    ASSERT_EQ(screenName(), "PageMain");
    ASSERT_NE(map->levelPanel(), nullptr);
    frames(20);
    tapNode(map->panelPlayButton());
    frames(3);
    EXPECT_EQ(screenName(), "PageLives");
    EXPECT_EQ(record().lives, 0);

    // Once a life is back the page leaves for the panel, and play starts the level.
    setWallClock((kNow + 300) * 1000000);
    frames(31);
    ASSERT_EQ(screenName(), "PageMain");
    frames(20);
    tapNode(map->panelPlayButton());
    frames(3);
    EXPECT_EQ(screenName(), "PageGame");
}

TEST_F(LivesTest, LivesComeBackOnTheWallClockWhileTheGameIsNotRunning) {
    // A first run without lives: the lives page, then the game ends.
    storeRecord(outOfLives(0));
    EXPECT_EQ(runProcess([&] {
                  launch();
                  tapCurrentLevel(mapFromTitle());
                  return screenName() == "PageLives" ? 0 : 1;
              }),
              0);

    // 1,000 s later on the same data folder: three lives are back, the next one 200 s away.
    setWallClock((kNow + 1000) * 1000000);
    EXPECT_EQ(runProcess([&] {
                  launch();
                  PageMain* map = mapFromTitle();
                  if (!map) return 100;
                  if (text(map->livesText()) != "3") return 101;
                  tapCurrentLevel(map);
                  return screenName() == "PageMain" && map->levelPanel() ? 0 : 102;
              }),
              0);
    PageData::purgeInstance();
    const PlayerRecord& after = record();
    EXPECT_EQ(after.lives, 3);
    EXPECT_EQ(after.lifeTimer, kNow + 900);
}
