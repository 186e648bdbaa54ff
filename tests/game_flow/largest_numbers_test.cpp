// The largest numbers the game can show, on every screen around the level: a wallet of
// 2,147,483,647 gold and jewels, as many of each booster, 99 lives, level 105. Each stays inside
// the field its plate leaves for it (number_fields.h has the fields, as the art draws them).
#include "game_fixture.h"
#include "number_fields.h"

#include "screens/PageMain.h"
#include "screens/PageShop.h"
#include "screens/screen_launch.h"

namespace {

PlayerRecord largest() {
    PlayerRecord r = largestNumbersRecord();
    r.level = r.topLevel;
    for (int32_t& seen : r.regionSeen) seen = 1;
    for (int32_t& best : r.bestResult) best = 632;  // the longest budget with four extensions
    return r;
}

// The wallet's plates on the map and in the shop, the level-start panel's rows and badges,
// the shop's price cushions and badges.
constexpr NumberField kFields[] = {
    {"p4-01.png1", -23, 83},
    {"p4-02.png1", -23, 83},
    {"p4-03.png1", -23, 83},
    {"p18-01.png1", -42, 98},
    {"p18-02.png1", -42, 98},
    {"p11-16.png", -22, 22},
    {"p19-08.png", -20, 20},
    // The level-start panel's level number, goal and best result (the overlay of each mode).
    {"p11-01.png1", 80, 310, 230, 320},
    {"p11-01.png1", 49, 256, 70, 118},
    {"p11-01.png1", 49, 256, -1, 47},
    {"p11-02.png1", 80, 310, 230, 320},
    {"p11-02.png1", 49, 256, 70, 118},
    {"p11-02.png1", 49, 256, -1, 47},
    {"p11-03.png1", 80, 310, 230, 320},
    {"p11-03.png1", 49, 256, -1, 47},
    // Buy bars: the amount's cushion, then the price's.
    {"p20-02.png1", -224, -132},
    {"p20-02.png1", -24, 68},
    {"p20-03.png1", -224, -132},
    {"p20-03.png1", -24, 68},
    {"p21-02.png1", -231, -139},
    {"p21-02.png1", -21, 71},
    {"p21-03.png1", -231, -139},
    {"p21-03.png1", -21, 71},
    {"p21-04.png1", -231, -139},
    {"p21-04.png1", -21, 71},
    {"p28-04.png1", 6, 94},
};

class LargestNumbers : public GameTest {};

}  // namespace

TEST_F(LargestNumbers, StayInTheirFieldsOnTheMapThePanelAndTheShop) {
    storeRecord(largest());
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    // The level's button pops in last of all (a twentieth of a second per level), long after
    // the wallet.
    glint::Node* level = map->map()->childByTag(record().level);
    ASSERT_TRUE(until([&] { return level->runningActionCount() == 0; }, 600));
    EXPECT_EQ(checkNumberFields(map, kFields), 3) << "the map's wallet";
    tapNode(level);
    ASSERT_TRUE(until([&] { return map->levelPanel() != nullptr; }, 200));
    frames(40);
    EXPECT_EQ(checkNumberFields(map->levelPanel(), kFields), 6)
        << "the level, goal, best and the three boosters' stock";

    const struct {
        int page;
        int numbers;
    } pages[] = {
        {PageShop::kOverviewPage, 8}, {PageShop::kLivesPage, 6}, {PageShop::kBoosterPage + 1, 8}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        record().shopPage = p.page;
        record().shopReturn = 0;
        pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
        frames(40);
        PageShop* shop = page<PageShop>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(checkNumberFields(shop->topPage(), kFields), p.numbers);
        kx_try_pop_scene(shop);
        frames(2);
    }
}
