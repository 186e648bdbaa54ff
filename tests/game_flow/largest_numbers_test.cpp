// The largest numbers the game can show, on every screen around the level: a wallet of
// 2,147,483,647 gold and jewels, as many of each booster, 99 lives, level 105. Each stays inside
// the field its plate leaves for it (number_fields.h has the fields, as the art draws them).
#include "game_fixture.h"
#include "number_fields.h"

#include "kexovo.h"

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

// A level of drop items says how many of each kind to bring down on the kind's picture: the
// count stays inside the picture and inside the goal's field on every level of that mode.
TEST_F(LargestNumbers, TheItemCountsStayOnTheirPicturesInTheGoalsField) {
    storeRecord(largest());
    launch();
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    const NumberField goalField[] = {{"p11-03.png1", 49, 256, 70, 118}};
    uint32_t seed = 1;
    for (int level : {0, 40, 103}) {
        SCOPED_TRACE(level);
        // A seed that draws a level of drop items.
        for (;; ++seed) {
            kx_srand(seed);
            if (kx_rand() % 3 == 2) break;
        }
        kx_srand(seed++);
        glint::Layer* panel = map->GameLayer(level);
        map->addChild(panel, 100);
        frames(60);  // the pictures pop in
        ASSERT_EQ(record().mode, 2);
        int counts = 0;
        for (glint::Node* n : panel->children()) {
            auto* label = dynamic_cast<KXLabelBMFont*>(n);
            if (!label || label->getString()[0] != 'x') continue;
            SCOPED_TRACE(label->getString());
            ++counts;
            // The picture it counts is the one its middle lies on.
            const glint::Rect box = number_fields::worldBoxOf(label);
            const glint::Node* picture = nullptr;
            for (glint::Node* p : panel->children())
                if (p != n && !dynamic_cast<KXLabelBMFont*>(p) && p->contentSize().width <= 64.f &&
                    number_fields::worldBoxOf(p).contains(glint::Point(box.midX(), box.midY())))
                    picture = p;
            ASSERT_NE(picture, nullptr) << "not on a picture";
            const glint::Rect art = number_fields::worldBoxOf(picture);
            EXPECT_GE(box.minX(), art.minX() - 1.f);
            EXPECT_LE(box.maxX(), art.maxX() + 1.f);
            EXPECT_GE(box.minY(), art.minY() - 1.f);
            EXPECT_LE(box.maxY(), art.maxY() + 1.f);
        }
        EXPECT_EQ(counts, 2);
        EXPECT_EQ(checkNumberFields(panel, goalField), 2) << "the counts in the goal's field";
        map->removeChild(panel);
    }
}
