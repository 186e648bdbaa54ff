/*
 * Goes by touch from the title to the map and taps a node there, saving a picture at each stop.
 */
#include "screen_fixture.h"

#include "screens/PageFirst.h"
#include "screens/PageHelp.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"

#include "KXMenu.h"

TEST_F(ScreenTest, TitleAndMapDrawn) {
    launch(kTall, true);
    frames(200);
    savePicture("title-9x16.png");
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(120);
    // The page lookup below relies on the tap having led here.
    EXPECT_EQ(screenName(), "PageMain");
    savePicture("map-9x16.png");
    PageMain* map = page<PageMain>();
    tapNode(map->map()->childByTag(0));
    frames(80);
    savePicture("panel-9x16.png");
}
