// What the title page tells the player about their saved progress: a record brought back from
// its last good copy is said once, over the page, in real pixels; nothing behind the notice
// answers while it is open; a tap takes it away.
#include "game_fixture.h"

#include "record/LastGoodRecord.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/title_notice.h"

#include "glint/user_default.h"
#include "kexovo.h"

#include <fstream>

namespace {

class TitleNoticeTest : public GameTest {
  protected:
    // A player on level 12 whose store was then damaged: what the game starts from.
    void damageTheStoreOfAPlayerOnLevel12() {
        PlayerRecord r = defaults();
        r.topLevel = 11;
        r.gold = 450;
        storeRecord(r);
        PageData::purgeInstance();
        glint::UserDefault::closeShared();
        std::ofstream(dir / glint::UserDefault::kFileName, std::ios::trunc) << "not a store";
    }
    TitleNotice* notice() {
        PageFirst* title = page<PageFirst>();
        return title ? dynamic_cast<TitleNotice*>(title->childByTag(PageFirst::kNoticeTag))
                     : nullptr;
    }
};

TEST_F(TitleNoticeTest, ARestoredRecordIsToldOnceOverTheTitlePageAndATapTakesItAway) {
    damageTheStoreOfAPlayerOnLevel12();
    launch();
    ASSERT_NE(notice(), nullptr);
    EXPECT_NE(notice()->text().find("brought back your last good save: level 12 reached"),
              std::string::npos)
        << notice()->text();
    EXPECT_EQ(record().topLevel, 11);
    frames(30);

    // Play is behind the notice: pressing it does nothing while the notice is open.
    tapNode(page<PageFirst>()->buttonAt(0));
    frames(60);
    EXPECT_EQ(screenName(), "PageFirst");
    EXPECT_EQ(notice(), nullptr) << "the tap took the notice away";
    // Now play answers, and the next title page says nothing more.
    ASSERT_NE(mapFromTitle(), nullptr);
    KXScene* again = PageFirst::kx_clone();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dynamic_cast<PageFirst*>(again->getSceneLayer())->childByTag(PageFirst::kNoticeTag),
              nullptr);
}

TEST_F(TitleNoticeTest, TheNoticeIsDrawnOverThePageInTheGamesPanelWithDarkInk) {
    damageTheStoreOfAPlayerOnLevel12();
    launch(kTall, true);
    frames(30);
    ASSERT_NE(notice(), nullptr);
    glint::Image shot = pixels();
    savePicture("title-notice-restored.png");
    // The panel's cream fills the middle of the window, the text's dark ink is on it, and the
    // page around the panel is dimmed.
    int cream = 0, ink = 0;
    for (int y = shot.height * 3 / 10; y < shot.height * 7 / 10; y += 2) {
        for (int x = shot.width / 5; x < shot.width * 4 / 5; x += 2) {
            const auto p = shot.pixel(x, y);
            cream += p.r > 220 && p.g > 200 && p.b > 180;
            ink += p.r < 110 && p.g < 110 && p.b < 130;
        }
    }
    const int samples = (shot.height * 2 / 10 / 2) * (shot.width * 3 / 5 / 2);
    EXPECT_GT(cream, samples / 2) << "the panel";
    EXPECT_GT(ink, samples / 100) << "the text";
    EXPECT_LT(ink, samples / 3);
}

}  // namespace
