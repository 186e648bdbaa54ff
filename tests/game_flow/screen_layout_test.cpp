// Every screen around the level on real pixels, on windows of every shape from 9:21 to 3:4 and
// a 16:9 one: each named element at its designed place (the corner pieces against the window's
// own edges), every control inside the window and answering a finger on it, every text inside
// its plate and actually drawn on top (the picture changes where it is when it is hidden). The
// pictures are saved under the build tree's screens/ folder for a person to look at.
#include "game_fixture.h"

#include "KXLabelBMFont.h"
#include "KXMenu.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/PageHelp.h"
#include "screens/PageLives.h"
#include "screens/PageMain.h"
#include "screens/PageShop.h"
#include "screens/screen_launch.h"

#include "glint/sprite.h"
#include "glint/sprite_frame_cache.h"
#include "glint/touch_dispatcher.h"
#include "glint/view.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// How a named element is placed: at its designed place on the screen, or against a
// background by the designed offset between the two; a corner piece keeps that place's
// distance from the window's edge point it belongs to.
struct Named {
    const char* name;
    const char* against = nullptr;                    // null: at kx_pos of its own point
    std::optional<glint::Point> edge = std::nullopt;  // (fx, fy) of the edge it keeps to
};

glint::SpriteFrame* frameOf(glint::Node* node) {
    if (auto* menu = dynamic_cast<KXMenu*>(node))
        return menu->getNormalSprite() ? menu->getNormalSprite()->frame() : nullptr;
    if (auto* sprite = dynamic_cast<glint::Sprite*>(node)) return sprite->frame();
    return nullptr;
}

// The first visible node under root that shows the frame, depth first.
glint::Node* showing(glint::Node* root, glint::SpriteFrame* frame) {
    for (glint::Node* child : root->children()) {
        if (!child->isVisible()) continue;
        if (frameOf(child) == frame) return child;
        if (dynamic_cast<KXMenu*>(child)) continue;
        if (glint::Node* found = showing(child, frame)) return found;
    }
    return nullptr;
}

// The texts under root (its own only, or all of them).
void collectLabels(glint::Node* root, std::vector<KXLabelBMFont*>& out, bool deep) {
    for (glint::Node* child : root->children()) {
        if (!child->isVisible()) continue;
        if (auto* label = dynamic_cast<KXLabelBMFont*>(child)) {
            if (label->getString() && *label->getString()) out.push_back(label);
        } else if (deep && !dynamic_cast<KXMenu*>(child)) {
            collectLabels(child, out, deep);
        }
    }
}

// The smallest picture or button beside the label whose box holds the label's centre, leaving
// out the page's background (it holds everything).
glint::Node* smallestUnder(KXLabelBMFont* label) {
    const glint::Point centre = worldCentre(label);
    glint::Node* best = nullptr;
    float bestArea = 0.f;
    for (glint::Node* sibling : label->parent()->children()) {
        if (sibling == label || !sibling->isVisible() || !frameOf(sibling)) continue;
        const glint::Rect box = worldBox(sibling);
        const float area = box.size.width * box.size.height;
        if (!box.contains(centre) || area > 300.f * 300.f) continue;
        if (!best || area < bestArea) best = sibling, bestArea = area;
    }
    return best;
}

bool inside(const glint::Rect& inner, const glint::Rect& outer, float slack = 1.f) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

class LayoutTest : public GameTest {
  protected:
    glint::Rect visible() const {
        const glint::Director& d = glint::Director::instance();
        return glint::Rect(d.visibleOrigin(), d.visibleSize());
    }

    // Whether hiding the node changes the picture (`shown`) inside its box: it is drawn, and on
    // top.
    bool drawnOnTop(glint::Node* node, const glint::Image& shown) {
        node->setVisible(false);
        const glint::Image hidden = pixels();
        node->setVisible(true);
        const glint::Rect box = worldBox(node);
        const glint::View& view = glint::View::shared();
        const glint::Vec2 a = view.pointToWindow(glint::Vec2(box.minX(), box.maxY()));
        const glint::Vec2 b = view.pointToWindow(glint::Vec2(box.maxX(), box.minY()));
        int changed = 0, all = 0;
        for (int y = std::max(0, int(a.y)); y < std::min(shown.height, int(b.y)); ++y)
            for (int x = std::max(0, int(a.x)); x < std::min(shown.width, int(b.x)); ++x) {
                const glint::Color4B p = shown.pixel(x, y), q = hidden.pixel(x, y);
                ++all;
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++changed;
            }
        return all > 0 && changed * 20 >= all;
    }

    // The checks of one screen: its named elements, its texts, and its picture saved.
    void checkScreen(const std::string& picture, glint::Node* root, std::vector<Named> named,
                     const char* labelsWithin = nullptr, bool deepLabels = true) {
        SCOPED_TRACE(picture);
        ASSERT_NE(root, nullptr);
        const glint::Image shown = pixels();
        for (const Named& n : named) {
            SCOPED_TRACE(n.name);
            glint::SpriteFrame* frame = glint::SpriteFrameCache::shared().spriteFrameByName(n.name);
            ASSERT_NE(frame, nullptr);
            glint::Node* node = showing(root, frame);
            ASSERT_NE(node, nullptr) << "not on the screen";
            glint::Point expected = kx_pos(kx_point_of(n.name));
            if (n.against) {
                glint::Node* background =
                    showing(root, glint::SpriteFrameCache::shared().spriteFrameByName(n.against));
                ASSERT_NE(background, nullptr);
                expected = kx_a_to_b(n.against, background, n.name, nullptr);
                expected = background->parent()->convertToWorldSpace(expected);
            }
            if (n.edge)
                expected += kx_edge_at(n.edge->x, n.edge->y) - kx_pos_at(n.edge->x, n.edge->y);
            const glint::Point at = worldCentre(node);
            EXPECT_NEAR(at.x, expected.x, 0.5f);
            EXPECT_NEAR(at.y, expected.y, 0.5f);
            EXPECT_TRUE(inside(worldBox(node), visible())) << "off the screen";
            EXPECT_TRUE(drawnOnTop(node, shown)) << "hidden behind something";
        }

        std::vector<KXLabelBMFont*> labels;
        collectLabels(root, labels, deepLabels);
        glint::Node* plate =
            labelsWithin
                ? showing(root, glint::SpriteFrameCache::shared().spriteFrameByName(labelsWithin))
                : nullptr;
        for (KXLabelBMFont* label : labels) {
            SCOPED_TRACE(label->getString());
            const glint::Rect box = worldBox(label);
            EXPECT_TRUE(inside(box, visible())) << "off the screen";
            if (plate) {
                EXPECT_TRUE(inside(box, worldBox(plate))) << "outside " << labelsWithin;
            }
            // A text that sits on a plate or a button beside it fits on the smallest of them.
            if (glint::Node* under = smallestUnder(label)) {
                EXPECT_TRUE(inside(box, worldBox(under))) << "sticks out of its plate";
            }
            EXPECT_TRUE(drawnOnTop(label, shown)) << "hidden behind something";
        }
        expectControlsAnswer(root);
        // The backdrop reaches every edge of the window: no pixel of its border is bare.
        int bare = 0;
        for (int x = 0; x < shown.width; ++x)
            for (int y : {0, shown.height - 1}) bare += isBare(shown.pixel(x, y));
        for (int y = 0; y < shown.height; ++y)
            for (int x : {0, shown.width - 1}) bare += isBare(shown.pixel(x, y));
        EXPECT_EQ(bare, 0) << "the backdrop does not reach the window's edges";
        savePicture(picture);
    }

    // What the window shows where nothing is drawn: magenta, which the game's own art has not.
    static constexpr glint::Color4B kBare{255, 0, 255, 255};
    static bool isBare(glint::Color4B p) {
        return p.r == kBare.r && p.g == kBare.g && p.b == kBare.b;
    }

    // Every button of the screen lies inside the window and a finger on its middle reaches it
    // (nothing else claims the touch first). The window pixel under its middle is what the
    // backend turns into the touch, as a mouse gives it. A panel's full-screen guard and the
    // map's level buttons (which scroll under the corner buttons) are not controls of their own.
    void expectControlsAnswer(glint::Node* root) {
        std::vector<KXMenu*> menus;
        collectMenus(root, menus);
        EXPECT_FALSE(menus.empty());
        const glint::View& view = glint::View::shared();
        for (KXMenu* menu : menus) {
            const glint::Point centre = worldCentre(menu);
            SCOPED_TRACE(std::to_string(int(centre.x)) + "," + std::to_string(int(centre.y)));
            EXPECT_TRUE(inside(worldBox(menu), visible())) << "a button off the screen";
            const glint::Vec2 pixel = view.pointToWindow(centre);
            const glint::Point touch = view.windowToPoint(
                glint::Vec2(std::floor(pixel.x) + 0.5f, std::floor(pixel.y) + 0.5f));
            glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
            touches.touchDown(7, touch);
            EXPECT_TRUE(menu->isTracking()) << "a finger on it does not reach it";
            touches.touchCancel(7, touch);
        }
    }
    static void collectMenus(glint::Node* root, std::vector<KXMenu*>& out) {
        for (glint::Node* child : root->children()) {
            if (!child->isVisible() || child->scale() == 0.f) continue;
            if (auto* menu = dynamic_cast<KXMenu*>(child)) {
                const glint::Sprite* image = menu->getNormalSprite();
                if (image && image->opacity() > 0) out.push_back(menu);
                continue;
            }
            if (auto* page = dynamic_cast<PageMain*>(root); page && child == page->map()) continue;
            collectMenus(child, out);
        }
    }

    // Taps a node and lets the screen settle.
    void press(glint::Node* node, int settle = 40) {
        tapNode(node);
        frames(settle);
    }

    void walkEveryScreen(glint::Size window, const char* shape) {
        const std::string suffix = std::string("-") + shape + ".png";
        PlayerRecord r = defaults();
        r.topLevel = 20;
        r.regionSeen[0] = r.regionSeen[1] = 1;
        r.boosterUnlocked[0] = 1;
        storeRecord(r);
        launch(window, true);
        renderer->setClearColor(
            glint::Color4F{kBare.r / 255.f, kBare.g / 255.f, kBare.b / 255.f, 1.f});
        frames(100);
        checkScreen("title" + suffix, page<PageFirst>(),
                    {{"p1-02.png1"}, {"p1-03.png1"}, {"p1-04.png1"}, {"p1-05.png1"}});

        press(page<PageFirst>()->buttonAt(0), 160);
        PageMain* map = page<PageMain>();
        ASSERT_NE(map, nullptr);
        // The map's own texts are the wallet's; the level numbers scroll with the map.
        // The wallet keeps to the middle of the window's top, the back button to its top-left
        // corner; the shop and help to the bottom corners, share and more apps between them.
        const glint::Point top(0.5f, 1.f), bottom(0.5f, 0.f);
        checkScreen("map" + suffix, map,
                    {{"p4-01.png1", nullptr, top},
                     {"p4-02.png1", nullptr, top},
                     {"p4-03.png1", nullptr, top},
                     {"p4-04.png1", nullptr, glint::Point(0, 0)},
                     {"p4-05.png1", nullptr, bottom},
                     {"p4-06.png1", nullptr, bottom},
                     {"p4-07.png1", nullptr, glint::Point(1, 0)},
                     {"p4-08.png1", nullptr, glint::Point(0, 1)}},
                    nullptr, false);
        // Every level of the map lies across the window (it scrolls only up and down).
        for (int i = 0; i < 30; ++i) {
            glint::Node* level = map->map()->childByTag(i);
            if (!level) continue;
            const glint::Rect box = worldBox(level);
            EXPECT_GE(box.minX(), visible().minX()) << "level " << i + 1;
            EXPECT_LE(box.maxX(), visible().maxX()) << "level " << i + 1;
        }

        press(map->map()->childByTag(0), 90);
        ASSERT_NE(map->levelPanel(), nullptr);
        checkScreen("panel" + suffix, map->levelPanel(),
                    {{"p10-02.png1"},
                     {"p10-01.png1", "p10-02.png1"},
                     {"p11-10.png1"},
                     {"p11-11.png1", "p10-02.png1"}},
                    "p10-02.png1");

        const struct {
            int page;
            const char* picture;
            std::vector<Named> named;
            const char* within;
        } shopPages[] = {
            {PageShop::kOverviewPage,
             "shop-overview",
             {{"p10-02.png1"}, {"p19-01.png1", "p10-02.png1"}, {"p19-06.png1", "p10-02.png1"}},
             "p10-02.png1"},
            {PageShop::kLivesPage,
             "shop-lives",
             {{"p20-01.png1", "p10-02.png1"},
              {"p20-02.png1", "p10-02.png1"},
              {"p20-03.png1", "p10-02.png1"},
              {"p18-01.png1", "p10-02.png1"},
              {"p18-02.png1", "p10-02.png1"}},
             "p10-02.png1"},
            {PageShop::kBoosterPage,
             "shop-booster",
             {{"p21-01.png1", "p10-02.png1"},
              {"p21-02.png1", "p10-02.png1"},
              {"p21-04.png1", "p10-02.png1"}},
             "p10-02.png1"},
            {PageShop::kOfferPage + 2,
             "shop-unlock-offer",
             {{"p28-02.png1"}, {"p28-01.png1", "p28-02.png1"}, {"p28-04.png1", "p28-02.png1"}},
             "p28-02.png1"},
            {PageShop::kNoticePage + 3,
             "shop-unlock-notice",
             {{"p28-05.png1", "p28-02.png1"}, {"p28-06.png1", "p28-02.png1"}},
             "p28-02.png1"},
        };
        for (const auto& p : shopPages) {
            record().shopPage = p.page;
            record().shopReturn = 0;
            withRenderer([] { pushScreen(__FILE__, __LINE__, &PageShop::kx_clone); });
            frames(40);
            PageShop* shop = page<PageShop>();
            ASSERT_NE(shop, nullptr);
            checkScreen(p.picture + suffix, shop->topPage(), p.named, p.within);
            kx_try_pop_scene(shop);
            frames(2);
        }

        record().lives = 0;
        record().lifeTimer = static_cast<int32_t>(wallSeconds() - 30);
        withRenderer([] { pushScreen(__FILE__, __LINE__, &PageLives::kx_clone); });
        frames(10);
        checkScreen("lives" + suffix, page<PageLives>(),
                    {{"p17-01.png1"},
                     {"p10-01.png1", "p17-01.png1"},
                     {"p17-02.png1", "p17-01.png1"},
                     {"p17-03.png1", "p17-01.png1"}},
                    "p17-01.png1");
        glint::Node* countdownPlate = showing(
            page<PageLives>(), glint::SpriteFrameCache::shared().spriteFrameByName("p17-02.png1"));
        EXPECT_TRUE(inside(worldBox(page<PageLives>()->countdown()), worldBox(countdownPlate)));
        kx_try_pop_scene(page<PageLives>());
        frames(2);

        pushScreen(__FILE__, __LINE__, &PageHelp::kx_clone);
        frames(10);
        PageHelp* help = page<PageHelp>();
        ASSERT_NE(help, nullptr);
        savePicture("help" + suffix);
        // The first picture starts at the top of the visible area and fits its width.
        glint::Node* first =
            help->scrollView()->getContainer()->children().front()->children().front();
        EXPECT_TRUE(inside(worldBox(first), glint::Rect(visible().origin.x, visible().minY(),
                                                        visible().size.width, 1e6f)));
        EXPECT_NEAR(worldBox(first).maxY(), visible().maxY() - 20.f, 1.f);
    }
};

}  // namespace

// Windows of fewer pixels than a phone's draw faster; the layout is in design points all the same.
TEST_F(LayoutTest, EveryScreenAtNineByTwentyOne) { walkEveryScreen({360.f, 840.f}, "9x21"); }

TEST_F(LayoutTest, EveryScreenAtNineByNineteenAndAHalf) {
    walkEveryScreen({360.f, 780.f}, "9x19.5");
}

TEST_F(LayoutTest, EveryScreenAtNineBySixteen) { walkEveryScreen({450.f, 800.f}, "9x16"); }

TEST_F(LayoutTest, EveryScreenAtThreeByFour) { walkEveryScreen({480.f, 640.f}, "3x4"); }

// Wider than the layout follows: the screens stand in the middle, the backdrops fill the sides.
TEST_F(LayoutTest, EveryScreenAtSixteenByNine) { walkEveryScreen({640.f, 360.f}, "16x9"); }
