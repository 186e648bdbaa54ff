// The buttons of the in-level screen's bars: the sound switch, the guard every press passes,
// the wallet's way to the shop, and the panel that makes the bars' buttons inert.
#include "screen_fixture.h"

#include "KXMenu.h"
#include "board/hNode.h"

namespace {

class HudButtons : public ScreenTest {};

TEST_F(HudButtons, TheSoundSwitchSilencesTheEffectsAndKeepsTheSetting) {
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    glint::Node* on = hudButton(PageGame::kSoundOnTag);
    glint::Node* off = hudButton(PageGame::kSoundOffTag);
    ASSERT_TRUE(on->isVisible());
    ASSERT_FALSE(off->isVisible());
    tap(on);
    EXPECT_EQ(record().sound, 0);
    EXPECT_FALSE(hNode::s_soundOn);
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    sounds();
    hNode::s_fsPM(12);
    EXPECT_TRUE(sounds().empty());
    frames(20);
    tap(off);
    EXPECT_EQ(record().sound, 1);
    EXPECT_TRUE(hNode::s_soundOn);
    EXPECT_TRUE(on->isVisible());
}

// A press within a quarter of a second of an accepted one is refused, though it still clicks.
TEST_F(HudButtons, APressRightAfterAnotherIsRefusedButClicks) {
    PlayerRecord r;
    r.reset();
    r.sound = 0;
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3}, r);
    sounds();
    tap(hudButton(PageGame::kSoundOffTag));  // sound on (its click was still silent)
    frames(2);
    tap(hudButton(PageGame::kSoundOnTag));  // too soon: refused, but heard
    EXPECT_EQ(record().sound, 1);
    EXPECT_EQ(count(sounds(), 0), 1);
    frames(14);
    tap(hudButton(PageGame::kSoundOnTag));
    EXPECT_EQ(record().sound, 0);
}

TEST_F(HudButtons, TheWalletLeadsToTheShopUnlessAPanelIsUp) {
    struct Case {
        int tag;
        int shopPage;
    };
    for (const Case& c : {Case{PageGame::kLivesTag, 3}, Case{PageGame::kGoldTag, 0},
                          Case{PageGame::kJewelTag, 3}}) {
        SCOPED_TRACE(c.tag);
        start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
        tap(hudButton(c.tag));
        frames(2);
        EXPECT_EQ(record().shopPage, c.shopPage);
        EXPECT_EQ(record().shopReturn, 1);
        EXPECT_EQ(LevelSession::runningScreen(), "PageShop");
    }
    start({.level = 10, .mode = 0, .variant = 0, .seed = 3});
    tap(hudButton(PageGame::kPauseTag));
    frames(30);
    ASSERT_TRUE(panelUp(0));
    // The panel's guard takes the touch; pressed anyway, the button does nothing.
    tap(hudButton(PageGame::kLivesTag));
    page().MenuCall(dynamic_cast<KXMenu*>(hudButton(PageGame::kLivesTag)));
    frames(2);
    EXPECT_EQ(LevelSession::runningScreen(), "PageGame");
}

}  // namespace
