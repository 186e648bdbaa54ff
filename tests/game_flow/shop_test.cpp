// The shop: what each purchase changes in the record (exactly the fields its price and content
// name, saved before anything closes), purchases refused for want of gold or jewels or because
// the stock is high, the page stack and leaving.
#include "game_fixture.h"

#include "KXLabelBMFont.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"
#include "screens/screen_launch.h"

#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace {

// The record's fields a purchase may touch, by their stored place; every other byte is "other".
struct Field {
    // Used as the label in a case's expected set, so its spelling has to match the sets below
    // exactly.
    const char* name;
    // A half-open byte range: a field at 812 of size 4 covers bytes 812 to 815. The numbers must
    // follow the record's stored layout, or a change is reported under the wrong name.
    size_t offset, size;
};
constexpr Field kFields[] = {
    {"gold", 812, 4},
    {"jewels", 816, 4},
    {"lives", 820, 4},
    {"maxLives", 824, 4},
    {"lifeTimer", 828, 4},
    {"boosters", 832, 24},
    {"boosterUnlocked", 2136, 6},
    {"tipsDue", 2144, 4},
};

// Compares the two records byte by byte and turns each differing byte into the name of the field
// it falls in. The set folds several bytes of one field into one name: a change to boosters[5],
// which starts at 832 + 5 * 4 = 852, comes out as a single "boosters".
std::set<std::string> changedFields(const PlayerRecord& a, const PlayerRecord& b) {
    std::set<std::string> changed;
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(PlayerRecord); ++i) {
        if (x[i] == y[i]) continue;
        // Stays "other" for a byte outside the table. No case expects that name, so a purchase
        // that touches anything else in the record fails its test.
        const char* name = "other";
        for (const Field& f : kFields)
            if (i >= f.offset && i < f.offset + f.size) name = f.name;
        changed.insert(name);
    }
    return changed;
}

// What the store holds now.
PlayerRecord stored() {
    // A short or failed load is reported here but does not stop the test; the record is returned
    // either way.
    PlayerRecord r;
    EXPECT_EQ(kx_data_load("data", &r, PlayerRecord::kSize), PlayerRecord::kSize);
    return r;
}

class ShopTest : public GameTest {
  protected:
    // The shop on a page, over the title page, coming back to the map.
    PageShop* openShop(PlayerRecord r, int page) {
        // The shop takes its first page and its way out from the record, so both are set before
        // the record is stored and the screen pushed.
        r.shopPage = page;
        r.shopReturn = 0;
        storeRecord(r);
        launch();
        frames(2);
        pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
        frames(30);  // the page has popped up
        // The parameter `page` hides the fixture's page<>() here, hence the `this->`.
        return this->page<PageShop>();
    }
    // Looks only in the page that is uppermost at the moment of the call, so the same tag can mean
    // another node after a press.
    glint::Node* onTop(PageShop* shop, int tag) { return shop->topPage()->childByTag(tag); }
    // A tap on the node, then time for the pages to move.
    void press(glint::Node* node) {
        tapNode(node);
        frames(30);
    }
};

}  // namespace

// Each case starts from the default record, adjusts it, presses one button and compares the whole
// record before and after. A refused purchase is a case whose set of changes is empty.
TEST_F(ShopTest, APurchaseChangesExactlyWhatItsPriceAndContentNameAndIsSavedAtOnce) {
    // The same second the cases write into lifeTimer, so no time has passed on that timer when the
    // shop opens.
    const int now = 1'800'000'000;
    struct Case {
        const char* what;
        void (*setUp)(PlayerRecord&);
        int page;
        // For the booster packs the tag is 256 + 16 * pack + page: 256 + 16 + 4 is the pack of 3
        // on page 4, 256 + 48 + 9 the pack of 14 on page 9.
        int tag;
        std::set<std::string> changes;
        // Null for a refusal, where the empty set of changes already says everything.
        void (*check)(const PlayerRecord&);
    };
    const Case cases[] = {
        {"booster 0, 3 for 100 gold",
         [](PlayerRecord& r) { r.gold = 100; },
         4,
         256 + 16 + 4,
         {"gold", "boosters"},
         [](const PlayerRecord& r) {
             // 100 - 100 gold; the default record holds 4 of booster 0.
             EXPECT_EQ(r.gold, 0);
             EXPECT_EQ(r.boosters[0], 4 + 3);
         }},
        {"booster 5, 14 for 470 gold",
         [](PlayerRecord& r) { r.gold = 500; },
         9,
         256 + 48 + 9,
         {"gold", "boosters"},
         [](const PlayerRecord& r) {
             EXPECT_EQ(r.gold, 30);
             EXPECT_EQ(r.boosters[5], 3 + 14);
         }},
        {"unlocking booster 1 early for 200 of 250 gold",
         [](PlayerRecord& r) { r.gold = 250; },
         21,
         256 + 5,
         {"gold", "boosters", "boosterUnlocked", "tipsDue"},
         [](const PlayerRecord& r) {
             EXPECT_EQ(r.gold, 50);
             EXPECT_EQ(r.boosters[1], 3 + 4);
             EXPECT_EQ(r.boosterUnlocked[1], 1);
             // Bit 2 and no other, so the value is 4.
             EXPECT_EQ(r.tipsDue, 1u << 2);
         }},
        {"the refill: 6 lives for 100 jewels",
         [](PlayerRecord& r) {
             r.jewels = 100;
             r.lives = 0;
             r.lifeTimer = 1'800'000'000;
         },
         3,
         PageShop::kRefillTag,
         {"jewels", "lives"},
         [](const PlayerRecord& r) {
             EXPECT_EQ(r.jewels, 0);
             EXPECT_EQ(r.lives, 6);
         }},
        {"the big pack at a ceiling of 6: 400 jewels",
         [](PlayerRecord& r) { r.jewels = 450; },
         3,
         PageShop::kBigPackTag,
         {"jewels", "lives", "maxLives"},
         [](const PlayerRecord& r) {
             EXPECT_EQ(r.jewels, 50);
             // The pack adds 9 to the default 6, so lives may stand above the new ceiling of 9.
             EXPECT_EQ(r.lives, 6 + 9);
             EXPECT_EQ(r.maxLives, 9);
         }},
        {"the big pack at a ceiling of 9: 150 jewels",
         [](PlayerRecord& r) {
             r.jewels = 150;
             r.maxLives = 9;
             r.lives = 8;
             r.lifeTimer = 1'800'000'000;
         },
         3,
         PageShop::kBigPackTag,
         {"jewels", "lives"},
         [](const PlayerRecord& r) {
             EXPECT_EQ(r.jewels, 0);
             // 8 + 9. The ceiling is 9 already, so maxLives is missing from the expected changes,
             // and the timer is left alone too.
             EXPECT_EQ(r.lives, 17);
         }},
        // A stock at the largest count the record holds stays there (it never wraps round).
        {"a pack of 3 onto the largest stock",
         [](PlayerRecord& r) { r.boosters[0] = INT32_MAX; },
         4,
         256 + 16 + 4,
         {"gold"},
         [](const PlayerRecord& r) {
             // The price is still taken, from the default 100 gold.
             EXPECT_EQ(r.gold, 0);
             EXPECT_EQ(r.boosters[0], INT32_MAX);
         }},
        // Refused: short of gold or jewels, or a stock too high for the offer.
        {"99 gold for a pack of 100",
         [](PlayerRecord& r) { r.gold = 99; },
         4,
         256 + 16 + 4,
         {},
         nullptr},
        {"199 gold for an early unlock",
         [](PlayerRecord& r) { r.gold = 199; },
         23,
         256 + 7,
         {},
         nullptr},
        {"99 jewels for the refill",
         [](PlayerRecord& r) {
             r.jewels = 99;
             r.lives = 0;
             r.lifeTimer = 1'800'000'000;
         },
         3,
         PageShop::kRefillTag,
         {},
         nullptr},
        {"the refill with 7 lives",
         [](PlayerRecord& r) {
             // Plenty of jewels, so that only the number of lives can cause the refusal.
             r.jewels = 1000;
             r.lives = 7;
         },
         3,
         PageShop::kRefillTag,
         {},
         nullptr},
        {"the big pack with 9 lives",
         [](PlayerRecord& r) {
             r.jewels = 1000;
             r.lives = 9;
         },
         3,
         PageShop::kBigPackTag,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock counts microseconds; the cast comes first because the product does not fit an
        // int.
        setWallClock(int64_t(now) * 1000000);
        PlayerRecord r = defaults();
        c.setUp(r);
        PageShop* shop = openShop(r, c.page);
        ASSERT_NE(shop, nullptr);
        // Taken once the shop is open, so whatever launching and opening changed does not count as
        // the purchase.
        const PlayerRecord before = record();
        press(onTop(shop, c.tag));
        EXPECT_EQ(changedFields(before, record()), c.changes);
        if (c.check) c.check(record());
        // Read back while the shop is still open, so a save made only on leaving would not pass.
        EXPECT_TRUE(changedFields(stored(), record()).empty()) << "saved at once";
        // Gives the next case a fresh game. The SetUp after the last case is matched by the
        // TearDown the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ShopTest, AnEarlyUnlockShowsTheNoticeOverTheBoostersPage) {
    PlayerRecord r = defaults();
    r.gold = 250;
    // From the overview: booster 1 is locked, so its tile opens the unlock offer.
    PageShop* shop = openShop(r, PageShop::kOverviewPage);
    // 261 is also 256 + 5, the tag of the offer's buy button below; the two differ only in the
    // page that is on top.
    press(onTop(shop, 261));
    ASSERT_NE(onTop(shop, 256 + 5), nullptr) << "the offer, priced 200";
    press(onTop(shop, 256 + 5));
    // The overview, booster 1's page and the notice: the booster's page now holds the place the
    // offer had.
    EXPECT_EQ(shop->pagesInUse(), 3);
    ASSERT_NE(onTop(shop, PageShop::kNoticeOkTag), nullptr) << "the notice is on top";
    glint::Layer* beneath = shop->pageAt(1);
    EXPECT_NE(beneath->childByTag(256 + 16 + 5), nullptr) << "booster 1's page beneath it";
    EXPECT_EQ(beneath->scale(), 0.f);

    press(onTop(shop, PageShop::kNoticeOkTag));
    EXPECT_EQ(shop->topPage(), beneath);
    EXPECT_EQ(beneath->scale(), 1.f) << "closing the notice reveals the booster's page";
    auto* gold = dynamic_cast<KXLabelBMFont*>(beneath->childByTag(PageShop::kGoldTag));
    ASSERT_NE(gold, nullptr);
    // 250 - 200, shown on the page that was covered during the purchase.
    EXPECT_STREQ(gold->getString(), "50");
}

TEST_F(ShopTest, ClosingTheFirstPageLeavesForTheScreenTheRecordNames) {
    PageShop* shop = openShop(defaults(), PageShop::kLivesPage);
    glint::Node* close = onTop(shop, PageShop::kLivesPage);
    ASSERT_NE(close, nullptr);
    // tapNode and not press, whose 30 frames would run past the moment the shop leaves.
    tapNode(close);
    // A second press while the page pops down is refused, and so is a third.
    frames(4);
    tapNode(close);
    tapNode(close);
    // The page is given up at the first tap, while it is still shrinking on the screen.
    EXPECT_EQ(shop->pagesInUse(), 0);
    frames(16);
    EXPECT_EQ(screenName(), "PageShop") << "half a second after the press";
    frames(8);
    // 4 + 16 + 8 = 28 frames after the first tap; at 20 the shop was still there.
    EXPECT_EQ(screenName(), "PageMain") << "shopReturn 0: the map, new since it was not below";
}

TEST_F(ShopTest, EveryPurchaseAndEveryRefusalForWantOfGoldOrJewelsIsAnswered) {
    struct Case {
        const char* what;
        int gold, jewels;
        int page, tag;
        const char* answer;
    };
    const Case cases[] = {
        {"a pack of 3 bought", 100, 30, 4, 256 + 16 + 4, "+3 LINE BLAST"},
        {"99 gold for a pack of 100", 99, 30, 4, 256 + 16 + 4, "Not enough gold"},
        {"199 gold for an early unlock", 199, 30, 23, 256 + 7, "Not enough gold"},
        {"the refill bought", 100, 100, 3, PageShop::kRefillTag, "+6 lives"},
        {"99 jewels for the refill", 100, 99, 3, PageShop::kRefillTag, "Not enough jewels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord r = defaults();
        r.gold = c.gold;
        r.jewels = c.jewels;
        // No lives, so the refill can be refused only for its price, and a timer started now gives
        // none back meanwhile.
        r.lives = 0;
        r.lifeTimer = static_cast<int32_t>(wallSeconds());
        PageShop* shop = openShop(r, c.page);
        ASSERT_NE(shop, nullptr);
        // Kept from before the tap, because the answer is looked up as a child of the page that
        // was pressed.
        glint::Node* page = shop->topPage();
        tapNode(onTop(shop, c.tag));
        frames(15);
        auto* said = dynamic_cast<KXLabelBMFont*>(page->childByTag(PageShop::kAnswerTag));
        ASSERT_NE(said, nullptr);
        EXPECT_STREQ(said->getString(), c.answer);
        EXPECT_TRUE(said->isVisible());
        // It goes by itself.
        frames(90);
        // Looked up again by its tag: `said` may no longer point to a living label.
        EXPECT_EQ(page->childByTag(PageShop::kAnswerTag), nullptr);
        TearDown();
        SetUp();
    }
}
