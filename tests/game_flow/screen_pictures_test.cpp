/*
 * Walks from the title page to the map, the level panel, the shop and the lives page, and calls
 * savePicture under a 9x16 name at each stop. The frames() runs before a picture give page changes
 * time to finish. Beyond the pictures, a few expectations confirm that the intended screen was
 * reached.
 */
#include "game_fixture.h"

#include "screens/PageFirst.h"
#include "screens/PageHelp.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"

#include "KXMenu.h"

TEST_F(GameTest, TitleAndMapDrawn) {
    launch(kTall, true);
    frames(200);
    savePicture("title-9x16.png");
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(120);
    EXPECT_EQ(screenName(), "PageMain");
    savePicture("map-9x16.png");
    PageMain* map = page<PageMain>();
    tapNode(map->map()->childByTag(0));
    frames(80);
    savePicture("panel-9x16.png");
}

TEST_F(GameTest, ShopPagesDrawn) {
    launch(kTall, true);
    frames(30);
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(60);
    PageMain* map = page<PageMain>();
    // the shop button: p4-04
    map->CallShop(nullptr);
    frames(40);
    savePicture("shop-overview-9x16.png");
    PageShop* shop = page<PageShop>();
    ASSERT_NE(shop, nullptr);
    tapNode(shop->topPage()->childByTag(260 + 0));
    frames(40);
    savePicture("shop-booster-9x16.png");
    record().boosterUnlocked[0] = 0;
}

TEST_F(GameTest, LivesAndHelpDrawn) {
    PlayerRecord r = defaults();
    r.lives = 0;
    // The 300-second period began 100 seconds before 1'800'000'000, so at that second 200 remain.
    // With no lives left, the tap on level 0 ends at PageLives.
    r.lifeTimer = 1'800'000'000 - 100;
    storeRecord(r);
    launch(kTall, true);
    frames(30);
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(60);
    tapNode(page<PageMain>()->map()->childByTag(0));
    frames(90);
    EXPECT_EQ(screenName(), "PageLives");
    savePicture("lives-9x16.png");
}
