// The in-level screen and its panels on real pixels (the GL renderer on an offscreen surface),
// at 9:16 and 3:4: every named element lies inside the window, shows where its node stands (the
// picture changes when it is hidden) and is not drawn over by the board (the picture of its box
// is the same with the board hidden), while the board plays and while pieces drop in. The
// pictures are kept in the build tree (screen-shots/) to be looked at.
#include "screen_fixture.h"

#include "kexovo.h"
#include "screens/PageFush.h"

#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <filesystem>

namespace {

const glint::Size k916(720.f, 1280.f);
const glint::Size k34(960.f, 1280.f);

struct Element {
    std::string name;
    glint::Node* node;
};

class ScreenPixels : public ScreenTest {
  protected:
    void SetUp() override { std::filesystem::create_directories(shots()); }
    void TearDown() override { glint::Director::instance().setRenderContext(nullptr); }
    static std::filesystem::path shots() {
        return std::filesystem::path(ORVANTA_BINARY_DIR) / "screen-shots";
    }

    void startDrawn(const LevelSetup& level, glint::Size window,
                    std::optional<PlayerRecord> record = std::nullopt) {
        std::string error;
        // One context at a time: the old one goes first.
        renderer.reset();
        surface.reset();
        surface = glint::OffscreenSurface::create(int(window.width), int(window.height), &error);
        ASSERT_TRUE(surface) << error;
        renderer = glint::createGLRenderer(&glint::OffscreenSurface::procAddress, &error);
        ASSERT_TRUE(renderer) << error;
        start(level, record, window);
    }
    // What the window shows now (no frame runs).
    glint::Image picture() {
        std::optional<glint::Image> image =
            renderer->captureScreen(glint::Director::instance().runningScene());
        EXPECT_TRUE(image);
        return image ? *image : glint::Image();
    }
    void keep(const glint::Image& image, const std::string& name) {
        glint::savePngFile(image, (shots() / (name + ".png")).string());
    }

    // The node's box on the window, in pixels (x right, y down).
    static glint::Rect windowBox(glint::Node* node) {
        const glint::Rect local(glint::Point(), node->contentSize());
        const glint::Rect world = node->nodeToWorldTransform().applyRect(local);
        const glint::View& v = glint::View::shared();
        const glint::Vec2 a = v.pointToWindow(glint::Point(world.minX(), world.maxY()));
        const glint::Vec2 b = v.pointToWindow(glint::Point(world.maxX(), world.minY()));
        return glint::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // Pixels of the box (its middle four fifths) that differ between two pictures.
    static int differing(const glint::Image& a, const glint::Image& b, const glint::Rect& box) {
        int n = 0;
        const int x0 = int(box.minX() + box.size.width * 0.1f),
                  x1 = int(box.maxX() - box.size.width * 0.1f);
        const int y0 = int(box.minY() + box.size.height * 0.1f),
                  y1 = int(box.maxY() - box.size.height * 0.1f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glint::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
            }
        return n;
    }

    // Every element: inside the window, drawn, and nothing of the board over it.
    void expectShown(const std::vector<Element>& elements, const std::string& shot) {
        const glint::Image all = picture();
        keep(all, shot);
        board().setVisible(false);
        const glint::Image noBoard = picture();
        board().setVisible(true);
        const float w = glint::View::shared().frameSize().width;
        const float h = glint::View::shared().frameSize().height;
        for (const Element& e : elements) {
            SCOPED_TRACE(e.name);
            ASSERT_NE(e.node, nullptr);
            const glint::Rect box = windowBox(e.node);
            EXPECT_GE(box.minX(), 0.f);
            EXPECT_GE(box.minY(), 0.f);
            EXPECT_LE(box.maxX(), w);
            EXPECT_LE(box.maxY(), h);
            EXPECT_EQ(differing(all, noBoard, box), 0) << "the board draws over it";
            const bool visible = e.node->isVisible();
            e.node->setVisible(false);
            const glint::Image without = picture();
            e.node->setVisible(visible);
            EXPECT_GT(differing(all, without, box), 0) << "nothing of it shows";
        }
    }

    std::vector<Element> hudElements() {
        PageGame& g = page();
        std::vector<Element> e = {{"level", g.levelText()},
                                  {"score", g.scoreCounter()},
                                  {"budget", g.budgetCounter()},
                                  {"goal", g.goalCounter(0)},
                                  {"booster bar", g.hudTop()->childByTag(PageGame::kBoosterBarTag)},
                                  {"star bar", g.starProgress()}};
        if (g.goalCounter(1)) e.push_back({"second goal", g.goalCounter(1)});
        static const char* const kWallet[3] = {"lives", "gold", "jewels"};
        for (int i = 0; i < 3; ++i) {
            e.push_back({std::string(kWallet[i]) + " button",
                         g.hudTop()->childByTag(PageGame::kLivesTag + i)});
            e.push_back({std::string(kWallet[i]) + " label", g.walletLabel(i)});
        }
        for (int k = 0; k < 6; ++k) {
            e.push_back({"booster " + std::to_string(k), g.hudTop()->childByTag(k)});
            if (g.boosterCount(k)->isVisible())
                e.push_back({"stock " + std::to_string(k), g.boosterCount(k)});
        }
        for (int tag = PageGame::kMapTag; tag <= PageGame::kPauseTag; ++tag) {
            glint::Node* b = g.hudBottom()->childByTag(tag);
            if (b && b->isVisible()) e.push_back({"bottom " + std::to_string(tag), b});
        }
        return e;
    }

    std::unique_ptr<glint::OffscreenSurface> surface;
    std::unique_ptr<glint::Renderer> renderer;
};

TEST_F(ScreenPixels, TheDisplayStandsInTheBarsAndTheBoardBetweenThem) {
    struct Case {
        const char* name;
        glint::Size window;
        LevelSetup level;
    };
    PlayerRecord unlocked;
    unlocked.reset();
    for (int k = 0; k < 3; ++k) unlocked.boosterUnlocked[k] = 1;
    const Case cases[] = {{"game-9x16-score", k916, {10, 0, 0, 3}},
                          {"game-3x4-score", k34, {10, 0, 0, 3}},
                          {"game-9x16-items", k916, {4, 2, 1, 3}},
                          {"game-3x4-ice", k34, {12, 1, 3, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDrawn(c.level, c.window, unlocked);
        // A few moves: stars, score labels and pieces dropping in from above.
        ScreenPlayer player(AttemptDef{});
        for (int i = 0; i < 900 && (player.moves() < 3 || player.busy()); ++i) {
            player.step();
            frames(1);
        }
        // A piece drops into the top row: it is above the board, behind the top bar.
        const float above = mGame::ptp(POS(0, mGame::ghigh - 1)).y + 60;
        ASSERT_TRUE(until(
            [&] {
                for (int x = 0; x < mGame::gwith; ++x) {
                    mSaga* p = board().cell(POS(x, mGame::ghigh - 1)).piece;
                    if (p && p->position().y > above && p->position().y < above + 200) return true;
                }
                return false;
            },
            900));
        std::vector<Element> elements = hudElements();
        for (int i = 0; i < 3; ++i)
            if (page().starSprite(i)->isVisible())
                elements.push_back({"star " + std::to_string(i + 1), page().starSprite(i)});
        expectShown(elements, c.name);

        // The board itself lies between the bars, inside the window.
        const glint::Point bottomLeft = board().convertToWorldSpace(mGame::ptp(POS(0, 0)));
        const glint::Point topRight =
            board().convertToWorldSpace(mGame::ptp(POS(mGame::gwith - 1, mGame::ghigh - 1)));
        const glint::Rect bar = windowBox(page().hudTop()->childByTag(PageGame::kBoosterBarTag));
        const glint::View& v = glint::View::shared();
        EXPECT_GT(v.pointToWindow(topRight).y - 40 * board().scale(), bar.maxY());
        EXPECT_LT(v.pointToWindow(bottomLeft).y + 40 * board().scale(),
                  windowBox(page().hudBottom()->childByTag(PageGame::kPauseTag)).minY());
        EXPECT_GE(v.pointToWindow(bottomLeft).x - 40 * board().scale(), 0.f);
        EXPECT_LE(v.pointToWindow(topRight).x + 40 * board().scale(), c.window.width);
    }
}

TEST_F(ScreenPixels, EveryPanelShowsItsButtonsOverTheBoard) {
    struct Case {
        const char* name;
        int kind;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {"panel-pause",
         0,
         {0, PageGame::kResumeTag, PageGame::kRestartTag, PageGame::kPauseMapTag}},
        {"panel-won", 1, {1, PageGame::kWonAgainTag, PageGame::kNextTag}},
        {"panel-offer", 2, {2, PageGame::kPlayOnTag, PageGame::kDeclineTag}},
        {"panel-lost", 3, {3, PageGame::kPassTag, PageGame::kLostAgainTag}}};
    for (glint::Size window : {k916, k34}) {
        for (const Case& c : cases) {
            const std::string name =
                std::string(c.name) + (window.width == k916.width ? "-9x16" : "-3x4");
            SCOPED_TRACE(name);
            PlayerRecord r;
            r.reset();
            r.topLevel = 3;  // no booster unlocked by the win: its notice would cover the panel
            startDrawn({.level = 2, .mode = 0, .variant = 0, .seed = 5}, window, r);
            switch (c.kind) {
                case 0: tap(hudButton(PageGame::kPauseTag)); break;
                case 1: ASSERT_EQ(playUntil(1), "won"); break;
                default:
                    ASSERT_TRUE(idleUntilPanel(2, 80 * 70));
                    if (c.kind == 3) press(PageGame::kDeclineTag);
                    break;
            }
            // The panel pops in, the won panel's stars after it.
            frames(c.kind == 1 ? 130 : 40);
            ASSERT_TRUE(panelUp(c.kind));
            std::vector<Element> elements;
            for (int tag : c.tags)
                elements.push_back({"button " + std::to_string(tag), panelButton(tag)});
            expectShown(elements, name);
        }
    }
}

}  // namespace

namespace {

// The reshuffle wheel over the level: its title, disc, pointer and digits lie inside the window
// at 9:16 and 3:4, and the level shows dimmed behind it.
TEST_F(ScreenPixels, TheWheelStandsInsideTheWindowOverTheDimmedLevel) {
    for (glint::Size window : {k916, k34}) {
        const std::string name = window.width == k916.width ? "wheel-9x16" : "wheel-3x4";
        SCOPED_TRACE(name);
        startDrawn({.level = 10, .mode = 0, .variant = 0, .seed = 3}, window);
        glint::Director::instance().setRenderContext(renderer.get());
        const glint::Image level = picture();
        kx_push_scene_from_normal(PageFush::__scene1());
        frames(50);
        glint::Director::instance().setRenderContext(nullptr);
        ASSERT_EQ(LevelSession::runningScreen(), "PageFush");
        const glint::Image wheel = picture();
        keep(wheel, name);
        glint::Node* page = glint::Director::instance().runningScene()->children()[0];
        int shown = 0;
        for (glint::Node* child : page->children()) {
            if (!child->isVisible() || child->contentSize().width <= 0 || child->zOrder() < -1000)
                continue;
            const glint::Rect box = windowBox(child);
            EXPECT_GE(box.minX(), 0.f);
            EXPECT_GE(box.minY(), 0.f);
            EXPECT_LE(box.maxX(), window.width);
            EXPECT_LE(box.maxY(), window.height);
            ++shown;
        }
        EXPECT_GE(shown, 23);  // title, disc, pointer, ten small and ten wheel digits
        // Behind the wheel the level is darker than it was.
        const glint::Color4B before = level.pixel(20, int(window.height) - 20);
        const glint::Color4B after = wheel.pixel(20, int(window.height) - 20);
        EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
    }
}

}  // namespace
