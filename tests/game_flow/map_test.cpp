// The map: which levels it shows open, choosing a level (the walk and its panel), the panel's
// draw of the mode, dragging and the fling, and the arrival after a won level.
#include "game_fixture.h"

#include "KXLabelBMFont.h"
#include "KXMenu.h"
#include "KXSprite.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageMain.h"
#include "screens/h_call.h"

#include "board/hNode.h"

#include "glint/sprite.h"
#include "glint/sprite_frame_cache.h"
#include "glint/view.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class MapTest : public GameTest {
  protected:
    // The map of a player with this record, reached from the title page.
    PageMain* openMap(PlayerRecord r) {
        storeRecord(r);
        launch();
        return mapFromTitle();
    }
    PlayerRecord reached(int topLevel, int level = 0) {
        PlayerRecord r = defaults();
        r.topLevel = topLevel;
        r.level = level;
        for (int i = 0; i <= topLevel / 15; ++i) r.regionSeen[i] = 1;
        return r;
    }
    glint::Node* levelNode(PageMain* map, int i) { return map->map()->childByTag(i); }
    // The label showing "i + 1" on the map layer, or null.
    KXLabelBMFont* levelNumber(PageMain* map, int i) {
        const std::string text = std::to_string(i + 1);
        for (glint::Node* n : map->map()->children())
            if (auto* l = dynamic_cast<KXLabelBMFont*>(n); l && text == l->getString()) return l;
        return nullptr;
    }
    // The map's own button or plate (not one of the scrolling map's) that shows the frame.
    static glint::Node* furniture(PageMain* map, const char* frameName) {
        glint::SpriteFrame* frame = glint::SpriteFrameCache::shared().spriteFrameByName(frameName);
        for (glint::Node* n : map->children()) {
            const auto* b = dynamic_cast<KXMenu*>(n);
            const auto* s = dynamic_cast<glint::Sprite*>(n);
            if ((b && b->getNormalSprite() && b->getNormalSprite()->frame() == frame) ||
                (s && s->frame() == frame))
                return n;
        }
        return nullptr;
    }
    // A point of the screen no button covers: the left edge of the visible area, mid-height.
    static glint::Point freeSpot() {
        const glint::Point o = glint::Director::instance().visibleOrigin();
        return glint::Point(o.x + 8.f, o.y + glint::Director::instance().visibleSize().height / 2);
    }
};

}  // namespace

TEST_F(MapTest, OnlyReachedLevelsAreButtonsAndOnlyReachedRegionsAreDrawn) {
    struct Case {
        int topLevel;
        int lastDrawn;  // levels beyond it belong to regions not drawn
    };
    for (const Case c : {Case{0, 14}, Case{15, 29}, Case{104, 104}}) {
        SCOPED_TRACE(c.topLevel);
        PageMain* map = openMap(reached(c.topLevel));
        ASSERT_NE(map, nullptr);
        for (int i = 0; i < PlayerRecord::kLevels; ++i) {
            glint::Node* node = levelNode(map, i);
            if (i > c.lastDrawn) {
                EXPECT_EQ(node, nullptr) << i;
                continue;
            }
            ASSERT_NE(node, nullptr) << i;
            const bool open = i <= c.topLevel;
            EXPECT_EQ(dynamic_cast<KXMenu*>(node) != nullptr, open) << i;
            KXLabelBMFont* number = levelNumber(map, i);
            ASSERT_NE(number, nullptr) << i;
            const glint::Color3B white{255, 255, 255}, purple{102, 0, 255};
            EXPECT_EQ(number->getColor(), open ? purple : white) << i;
            if (!open) {
                EXPECT_EQ(node->color(), (glint::Color3B{166, 166, 166})) << i;
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, TappingALevelWalksTheMarkerThereAndOpensItsPanel) {
    struct Case {
        const char* what;
        int from, to;
        int framesToPanel;  // after the tap's release
        float rise;         // where the marker stands above the level's point then
    };
    const Case cases[] = {
        {"the current level", 0, 0, 45, 60.f},
        {"the next level: 0.1 s, then 45 frames", 0, 1, 6 + 45, 60.f},
        {"ten levels on: a walk of 1 s", 0, 10, 60 + 45, 20.f},
        {"back down five levels", 12, 7, 30 + 45, 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageMain* map = openMap(reached(20, c.from));
        ASSERT_NE(map, nullptr);
        frames(120);  // the entrance pops are over
        const glint::Point at = worldCentre(levelNode(map, c.to));
        runner.touchDown(0, at);
        frames(1);
        runner.touchUp(0, at);
        int n = 0;
        while (!map->levelPanel() && n < 400) {
            frames(1);
            ++n;
        }
        EXPECT_NEAR(n, c.framesToPanel, 1);
        EXPECT_EQ(record().level, c.to);
        const glint::Point marker = map->marker()->position();
        EXPECT_NEAR(marker.x, map->levelPoint(c.to).x, 0.5f);
        EXPECT_NEAR(marker.y, map->levelPoint(c.to).y + c.rise, 0.5f);
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, TapsDuringAWalkAreRefusedUntilThePanelIsUp) {
    PageMain* map = openMap(reached(20, 0));
    frames(120);
    tapNode(levelNode(map, 10));
    frames(10);
    // Another level, the shop, the marker's own level: all refused while it walks.
    tapNode(levelNode(map, 4));
    frames(5);
    map->CallShop(nullptr);
    frames(2);
    EXPECT_EQ(screenName(), "PageMain");
    EXPECT_EQ(record().level, 10);
    ASSERT_TRUE(until([&] { return map->levelPanel() != nullptr; }, 200));
    frames(20);
    map->CallShop(nullptr);
    frames(2);
    EXPECT_EQ(screenName(), "PageShop") << "the panel is up: the map's buttons work again";
}

TEST_F(MapTest, ThePanelTakesEveryTouchThatMissesItsButtons) {
    PageMain* map = openMap(reached(20, 3));
    ASSERT_NE(map, nullptr);
    frames(120);
    // The map's own buttons (wallet, shop, share, more apps, help, back) at the screen's edges.
    std::vector<KXMenu*> corner;
    for (glint::Node* n : map->children())
        if (auto* b = dynamic_cast<KXMenu*>(n)) corner.push_back(b);
    ASSERT_GE(corner.size(), 6u) << "lives, shop, share, more apps, help, back";
    tapNode(levelNode(map, 3));
    ASSERT_TRUE(until([&] { return map->levelPanel() != nullptr; }, 200));
    frames(30);
    for (KXMenu* b : corner) {
        tapNode(b);
        frames(3);
        EXPECT_EQ(screenName(), "PageMain") << "a button under the panel answered";
        ASSERT_EQ(page<PageMain>(), map);
    }
    // A drag on the map does not move it either.
    const glint::Point before = map->map()->position();
    drag(freeSpot(), freeSpot() + glint::Vec2(0.f, 200.f), 10);
    frames(30);
    EXPECT_EQ(map->map()->position(), before);

    // Closed, the panel takes nothing: the shop opens from the map again.
    glint::Node* close = nullptr;
    for (glint::Node* n : map->levelPanel()->children())
        if (auto* b = dynamic_cast<KXMenu*>(n); b && b->zOrder() == 20) close = b;
    ASSERT_NE(close, nullptr);
    tapNode(close);
    frames(40);
    bool opened = false;
    for (KXMenu* b : corner) {
        tapNode(b);
        frames(3);
        if (screenName() == "PageShop") opened = true;
        if (screenName() != "PageMain") break;
    }
    EXPECT_TRUE(opened);
}

TEST_F(MapTest, MilestoneLevelsAlwaysOpenAsScoreLevelsOnThePlainBoard) {
    PageMain* map = openMap(reached(104));
    for (int level = 14; level < PlayerRecord::kLevels; level += 15) {
        for (uint32_t seed : {1u, 2u, 3u, 77u, 1234567u}) {
            kx_srand(seed);
            map->GameLayer(level);
            EXPECT_EQ(record().mode, 0) << level << " seed " << seed;
            EXPECT_EQ(record().variant, 0) << level << " seed " << seed;
        }
    }
}

TEST_F(MapTest, ThePanelDrawsModeVariantAndBoostersFromTheFrameworksGenerator) {
    PageMain* map = openMap(reached(104));
    std::set<int> modes;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // What the generator gives for this seed, by the panel's rules.
        kx_srand(seed);
        const int mode = static_cast<int>(kx_rand() % 3);
        int variant = static_cast<int>(mode == 2 ? kx_rand() & 3 : kx_rand() % 5);
        if (mode != 2 && variant == 2) variant = 1;
        if (mode == 2) continue;  // the item kinds come next; the board's rules draw them
        int order[6] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 40; ++i) {
            const int a = static_cast<int>(kx_rand() % 6);
            std::swap(order[a], order[(a + 1) % 6]);
        }
        kx_srand(seed);
        map->GameLayer(20);
        modes.insert(record().mode);
        EXPECT_EQ(record().mode, mode);
        EXPECT_EQ(record().variant, variant);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(map->panelBoosterAt(s), order[s]);
    }
    EXPECT_EQ(modes.size(), 2u) << "modes 0 and 1 both come up";
}

TEST_F(MapTest, ThePanelShowsTheBestResultOrDashes) {
    PageMain* map = openMap(reached(104));
    struct Case {
        int mode;
        int best;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "--:--"},  {1, 0, "--:--"},   {2, 0, "----"},
        {0, 75, "01:15"}, {1, 600, "10:00"}, {2, 23, "23"},
    };
    for (const Case& c : cases) {
        // A seed that draws this mode.
        uint32_t seed = 1;
        for (;; ++seed) {
            kx_srand(seed);
            if (static_cast<int>(kx_rand() % 3) == c.mode) break;
        }
        record().bestResult[PlayerRecord::tableIndex(c.mode, 30)] = c.best;
        kx_srand(seed);
        glint::Layer* panel = map->GameLayer(30);
        bool shown = false;
        for (glint::Node* n : panel->children())
            if (auto* l = dynamic_cast<KXLabelBMFont*>(n);
                l && std::string(l->getString()) == c.text)
                shown = true;
        EXPECT_TRUE(shown) << c.mode << " " << c.best << " " << c.text;
    }
}

TEST_F(MapTest, DragsAndFlingsEndInsideTheBoundsAtEverySpeed) {
    struct Case {
        const char* what;
        float dy;
        int steps;
        float firstSpeed;  // units a frame once released (0: no fling)
    };
    const Case cases[] = {
        {"a flick of 100 down over 10 frames", -100.f, 10, -10.f},
        {"a slow drag over 50 frames", -300.f, 50, 0.f},
        {"a violent flick down", -1500.f, 2, -30.f},
        {"a violent flick up past the bottom end", 1500.f, 2, 0.f},
        {"a flick up from the middle", 400.f, 8, 30.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageMain* map = openMap(reached(104));
        frames(60);
        // A window of another shape than the design's puts the bounds at fractions of a point;
        // a rectangle made from them may round its far edge a hair inwards.
        const glint::Rect exact = map->bounds();
        const glint::Rect bounds(exact.minX() - 0.01f, exact.minY() - 0.01f,
                                 exact.size.width + 0.02f, exact.size.height + 0.02f);
        if (std::string(c.what).find("middle") != std::string::npos)
            map->map()->setPosition(glint::Point(map->centre(), bounds.midY()));
        const glint::Point start = freeSpot();
        drag(start, start + glint::Vec2(0.f, c.dy), c.steps);
        frames(1);
        // A release past the ends bounces back first; the fling (if any) follows it.
        for (int i = 0; i < 20 && map->isTouching(); ++i) frames(1);
        const float speed = map->isTouching() ? 0.f : map->flingVelocity();
        if (c.firstSpeed != 0.f) {
            EXPECT_NEAR(speed, c.firstSpeed, 0.25f);
        }
        for (int i = 0; i < 400; ++i) {
            const glint::Point p = map->map()->position();
            ASSERT_TRUE(bounds.contains(p)) << "frame " << i << " at " << p.x << ", " << p.y;
            frames(1);
        }
        EXPECT_LE(std::fabs(map->flingVelocity()), 0.2f) << "the fling has run down";
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, AfterAWinTheMarkerWalksOnAndTheNextPanelOpensByItself) {
    PlayerRecord r = reached(2, 2);
    r.mapFlags = 1 | 4;
    storeRecord(r);
    launch();
    frames(2);
    // The won panel's way to the map: a new map in place of the running screen.
    kx_replace_scene_from_normal(PageMain::__scene2(__FILE__, __LINE__));
    frames(2);
    PageMain* map = page<PageMain>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(record().mapFlags, 0) << "the hand-over is consumed";
    EXPECT_TRUE(map->clickGuard()->isHeld());
    // 2 s of walking, 2.5 s for the reveal, 45 frames to the panel.
    frames(120 + 150 + 40);
    EXPECT_EQ(map->levelPanel(), nullptr);
    ASSERT_TRUE(until([&] { return map->levelPanel() != nullptr; }, 90));
    EXPECT_EQ(record().level, 2);
    EXPECT_NEAR(map->marker()->position().y, map->levelPoint(2).y + 60.f, 0.5f);
    frames(30);
    EXPECT_FALSE(map->clickGuard()->isHeld());
}

// The wallet's plates on the map are solid: the map scrolling under them does not show through
// (the middle of each plate, past its icon and its rounded ends, is the same with the map hidden).
TEST_F(MapTest, TheWalletPlatesAreSolidOverTheMap) {
    storeRecord(reached(20));
    launch(kTall, true);
    PageMain* map = mapFromTitle();
    ASSERT_NE(map, nullptr);
    frames(120);  // the wallet has popped in
    std::vector<glint::Node*> plates;
    for (const char* name : {"p4-01.png1", "p4-02.png1", "p4-03.png1"})
        if (glint::Node* plate = furniture(map, name)) plates.push_back(plate);
    ASSERT_EQ(plates.size(), 3u);
    const glint::Image shown = pixels();
    map->map()->setVisible(false);
    const glint::Image hidden = pixels();
    map->map()->setVisible(true);
    const glint::View& view = glint::View::shared();
    for (glint::Node* plate : plates) {
        const glint::Rect box = worldBox(plate);
        const glint::Vec2 a = view.pointToWindow(
            glint::Vec2(box.minX() + box.size.width * 0.55f, box.minY() + box.size.height * 0.65f));
        const glint::Vec2 b = view.pointToWindow(
            glint::Vec2(box.minX() + box.size.width * 0.9f, box.minY() + box.size.height * 0.35f));
        int differ = 0, all = 0;
        for (int y = int(a.y); y < int(b.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x, ++all)
                differ += shown.pixel(x, y) != hidden.pixel(x, y);
        EXPECT_GT(all, 100);
        EXPECT_EQ(differ, 0) << "the map shows through the plate at " << int(box.midX());
    }
}

// Wherever the map comes to rest for the player's level, no region sign sits under the wallet
// row or peeks out just below it, on windows of every shape; the sign is where the map says it
// is (its post shows at the box's middle, a little below its line).
TEST_F(MapTest, NoRegionSignRestsUnderTheWalletRow) {
    const glint::Size shapes[] = {{360, 840}, {360, 780}, {360, 640}, {480, 640}, {640, 360}};
    const glint::Color4B post{106, 58, 26, 255};
    for (glint::Size shape : shapes) {
        for (int level : {0, 14, 29, 44, 59, 89}) {
            SCOPED_TRACE(std::to_string(int(shape.width)) + "x" +
                         std::to_string(int(shape.height)) + " level " + std::to_string(level + 1));
            TearDown();  // a new launch for each
            SetUp();
            storeRecord(reached(level, level));
            launch(shape, true);
            PageMain* map = mapFromTitle();
            ASSERT_NE(map, nullptr);
            frames(120);
            const glint::Image shown = pixels();
            const glint::View& view = glint::View::shared();
            const float top = kx_view_rt_relate(0, 0).y;
            const float row = map->convertToWorldSpace(glint::Point(0, map->walletBottom())).y;
            int onScreen = 0;
            for (int k = 0; k < PageMain::kSigns; ++k) {
                const glint::Rect local = map->signBox(k);
                const glint::Point lo = map->convertToWorldSpace(local.origin);
                const glint::Rect box(lo, local.size);
                EXPECT_TRUE(box.maxY() <= row || box.minY() >= top)
                    << "sign " << k << " from " << box.minY() << " to " << box.maxY()
                    << " under the wallet row's bottom " << row;
                const glint::Vec2 at = view.pointToWindow(glint::Vec2(box.midX(), box.minY() + 20));
                if (box.minY() < top && box.maxY() > kx_view_origin().y && at.y >= 0 &&
                    at.y < float(shown.height)) {
                    ++onScreen;
                    const glint::Color4B p = shown.pixel(int(at.x), int(at.y));
                    EXPECT_LT(
                        std::abs(p.r - post.r) + std::abs(p.g - post.g) + std::abs(p.b - post.b),
                        60)
                        << "no sign post at sign " << k;
                }
            }
            EXPECT_GE(onScreen, 1);
        }
    }
}
