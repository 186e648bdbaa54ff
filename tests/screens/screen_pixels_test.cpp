// The in-level screen and its panels on real pixels (the GL renderer on an offscreen surface),
// on windows of every shape from 9:21 to 3:4 and a 16:9 one, and on a window that changes shape
// during play: every named element lies inside the window, shows where its node stands (the
// picture changes when it is hidden), is not drawn over by the board (the picture of its box is
// the same with the board hidden) and, a button, answers a finger on it; the whole board lies
// between the bars. The pictures are kept in the build tree (screen-shots/) to be looked at.
#include "screen_fixture.h"

#include "kexovo.h"
#include "screens/PageFush.h"

#include "glint/image.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"
#include "glint/touch_dispatcher.h"
#include "glint/view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <utility>

namespace {

// What the window shows where nothing is drawn.
constexpr glint::Color4B kBare{255, 0, 255, 255};

// Windows of the shapes a player brings, small (the layout is in design points all the same).
struct Shape {
    const char* name;
    glint::Size window;
};
const Shape k921{"9x21", {360.f, 840.f}};
const Shape k9195{"9x19.5", {360.f, 780.f}};
const Shape k916{"9x16", {360.f, 640.f}};
const Shape k34{"3x4", {480.f, 640.f}};
const Shape k169{"16x9", {640.f, 360.f}};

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
        renderer->setClearColor(
            glint::Color4F{kBare.r / 255.f, kBare.g / 255.f, kBare.b / 255.f, 1});
        decodeOnLoad = true;  // as the window has them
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
        EXPECT_EQ(bareEdgePixels(all), 0) << "the backdrop does not reach the window's edges";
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
            if (auto* button = dynamic_cast<KXMenu*>(e.node)) {
                EXPECT_TRUE(answers(button)) << "a finger on it does not reach it";
            }
        }
    }

    // Whether the pixel is bare: the clear colour (magenta here, which the game's own art has
    // not), where nothing is drawn.
    static bool bare(const glint::Image& image, int x, int y) {
        const glint::Color4B p = image.pixel(x, y);
        return p.r == kBare.r && p.g == kBare.g && p.b == kBare.b;
    }
    // No pixel on the window's border is left bare: the backdrop reaches every edge.
    static int bareEdgePixels(const glint::Image& image) {
        int n = 0;
        for (int x = 0; x < image.width; ++x)
            for (int y : {0, image.height - 1}) n += bare(image, x, y);
        for (int y = 1; y < image.height - 1; ++y)
            for (int x : {0, image.width - 1}) n += bare(image, x, y);
        return n;
    }

    // Whether a finger on the window pixel under the button's middle (as the backend turns a
    // mouse press into a touch) reaches the button and nothing claims it first.
    static bool answers(KXMenu* button) {
        const glint::View& v = glint::View::shared();
        const glint::Rect box = windowBox(button);
        const glint::Point at = v.windowToPoint(
            glint::Vec2(std::floor(box.midX()) + 0.5f, std::floor(box.midY()) + 0.5f));
        glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
        touches.touchDown(7, at);
        const bool reached = button->isTracking();
        touches.touchCancel(7, at);
        return reached;
    }

    // The board's cells lie between the bars and inside the window (in points).
    void expectBoardBetweenTheBars() {
        const float half = 40 * board().scale();
        const glint::Point bottomLeft = board().convertToWorldSpace(mGame::ptp(POS(0, 0)));
        const glint::Point topRight =
            board().convertToWorldSpace(mGame::ptp(POS(mGame::gwith - 1, mGame::ghigh - 1)));
        const glint::Rect cells(bottomLeft.x - half, bottomLeft.y - half,
                                topRight.x - bottomLeft.x + 2 * half,
                                topRight.y - bottomLeft.y + 2 * half);
        const glint::Rect view(kx_view_origin(), kx_view_size());
        EXPECT_LT(cells.maxY(),
                  worldBox(page().hudTop()->childByTag(PageGame::kBoosterBarTag)).minY());
        EXPECT_GT(cells.minY(),
                  worldBox(page().hudBottom()->childByTag(PageGame::kPauseTag)).maxY());
        EXPECT_GE(cells.minX(), view.minX());
        EXPECT_LE(cells.maxX(), view.maxX());
    }
    static glint::Rect worldBox(glint::Node* node) {
        return node->nodeToWorldTransform().applyRect(
            glint::Rect(glint::Point(), node->contentSize()));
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
    const Case cases[] = {{"game-9x21-score", k921.window, {10, 0, 0, 3}},
                          {"game-9x19.5-items", k9195.window, {4, 2, 1, 3}},
                          {"game-9x16-score", k916.window, {10, 0, 0, 3}},
                          {"game-3x4-ice", k34.window, {12, 1, 3, 3}},
                          {"game-16x9-items", k169.window, {4, 2, 1, 3}}};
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
        expectBoardBetweenTheBars();
        // Every window shows the board the design's rows, at full size.
        EXPECT_EQ(mGame::ghigh, 9);
        EXPECT_EQ(board().scale(), 1.f);
    }
}

// The top bar's panel meets the background under it without a seam: the rows where its gold
// edge fades out show the background through, not the window's clear colour, for each mode's
// panel on every shape. Nothing of the window is bare anywhere.
TEST_F(ScreenPixels, TheTopBarMeetsTheBackgroundUnderItWithoutASeam) {
    const LevelSetup levels[] = {{10, 0, 0, 3}, {12, 1, 3, 3}, {4, 2, 1, 3}};
    for (const Shape& shape : {k921, k169, k9195, k916, k34}) {
        for (const LevelSetup& level : levels) {
            SCOPED_TRACE(std::string(shape.name) + " mode " + std::to_string(level.mode));
            startDrawn(level, shape.window);
            frames(2);
            const glint::Image all = picture();
            int bareRows = 0, firstBare = -1;
            for (int y = 0; y < all.height; ++y) {
                int n = 0;
                for (int x = 0; x < all.width; ++x) n += bare(all, x, y);
                if (n > 0 && firstBare < 0) firstBare = y;
                bareRows += n > 0;
            }
            EXPECT_EQ(bareRows, 0) << "the first from row " << firstBare;
        }
    }
}

// Beside the top bar's panel, on windows wider than the design, the bar carries on as its plain
// edge: along each row of the panel the colour beyond it stays the same (a copy of the booster
// seat's rim would show as a row of scallops), for each mode's panel.
TEST_F(ScreenPixels, TheTopBarCarriesOnPlainBesideItsPanel) {
    const LevelSetup levels[] = {{10, 0, 0, 3}, {12, 1, 3, 3}, {4, 2, 1, 3}};
    for (const Shape& shape : {k34, k169}) {
        for (const LevelSetup& level : levels) {
            const std::string name =
                std::string("top-bar-") + shape.name + "-mode" + std::to_string(level.mode);
            SCOPED_TRACE(name);
            startDrawn(level, shape.window);
            frames(2);
            const glint::Image all = picture();
            keep(all, name);
            const glint::Rect box = windowBox(page().modePanel());
            // The panel's rows above its gold edge, and the window's columns beside the panel
            // (its dithered grain varies by a little on a small window).
            const int y0 = std::max(0, int(std::ceil(box.minY())));
            const int y1 = int(box.maxY() - box.size.height * 0.1f);
            const int left = int(box.minX()) - 1, right = int(std::ceil(box.maxX())) + 1;
            ASSERT_GT(left, 4);
            ASSERT_LT(right, all.width - 4);
            int worst = 0, worstRow = -1;
            for (int y = y0; y < y1; ++y) {
                for (auto [a, b] : {std::pair(0, left), std::pair(right, all.width)}) {
                    int lo = 3 * 255, hi = 0;
                    for (int x = a; x < b; ++x) {
                        const glint::Color4B p = all.pixel(x, y);
                        lo = std::min(lo, p.r + p.g + p.b);
                        hi = std::max(hi, p.r + p.g + p.b);
                    }
                    if (hi - lo > worst) std::tie(worst, worstRow) = std::pair(hi - lo, y);
                }
            }
            EXPECT_LE(worst, 48) << "row " << worstRow << " changes along the bar's continuation";
        }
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
    // Every panel at the narrowest and the widest window; the pause panel at the others too.
    for (const Shape& shape : {k921, k169, k9195, k916, k34}) {
        for (const Case& c : cases) {
            if (c.kind != 0 && shape.name != k921.name && shape.name != k169.name) continue;
            const glint::Size window = shape.window;
            const std::string name = std::string(c.name) + "-" + shape.name;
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

// The window changes shape in the middle of a level (a resized desktop window, a turned phone):
// the bars go to its new edges at once, every control stays inside and answers, the board stays
// where it is, score effects fly to where the score now stands, and a panel opened then covers
// the whole window.
TEST_F(ScreenPixels, AWindowThatChangesShapeMidLevelKeepsTheControlsInsideAndTheBoardStill) {
    startDrawn({4, 2, 1, 3}, k916.window);
    ScreenPlayer player(AttemptDef{});
    for (int i = 0; i < 600 && (player.moves() < 2 || player.busy()); ++i) {
        player.step();
        frames(1);
    }
    const glint::Point cell = board().convertToWorldSpace(mGame::ptp(POS(4, 4)));
    for (const Shape& shape : {k921, k169, k34, k9195, k916}) {
        SCOPED_TRACE(shape.name);
        glint::View::shared().setFrameSize(shape.window);
        frames(1);
        expectShown(hudElements(), std::string("game-resized-to-") + shape.name);
        expectBoardBetweenTheBars();
        EXPECT_EQ(board().convertToWorldSpace(mGame::ptp(POS(4, 4))), cell);
        const glint::Point score =
            page().hudTop()->convertToWorldSpace(page().scoreCounter()->position());
        const glint::Point target = board().convertToWorldSpace(mGame::m_mtp_osocre);
        EXPECT_NEAR(target.x, score.x, 0.01f);
        EXPECT_NEAR(target.y, score.y, 0.01f);
    }
    glint::View::shared().setFrameSize(k169.window);
    frames(1);
    tap(hudButton(PageGame::kPauseTag));
    frames(40);
    ASSERT_TRUE(panelUp(0));
    glint::Node* guard = page().panel()->childByTag(PageGame::kPanelGuardTag);
    ASSERT_NE(guard, nullptr);
    const glint::Rect box =
        guard->nodeToWorldTransform().applyRect(glint::Rect(glint::Point(), guard->contentSize()));
    const glint::Rect view(kx_view_origin(), kx_view_size());
    EXPECT_LE(box.minX(), view.minX() + 0.01f);
    EXPECT_GE(box.maxX(), view.maxX() - 0.01f);
    EXPECT_LE(box.minY(), view.minY() + 0.01f);
    EXPECT_GE(box.maxY(), view.maxY() - 0.01f);
    auto* map = dynamic_cast<KXMenu*>(hudButton(PageGame::kMapTag));
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(answers(map)) << "the bar's buttons answer through the pause panel";
}

}  // namespace

namespace {

// The reshuffle wheel over the level: its title, disc, pointer and digits lie inside the window
// at every shape, and the level shows dimmed behind it, to the window's edges.
TEST_F(ScreenPixels, TheWheelStandsInsideTheWindowOverTheDimmedLevel) {
    for (const Shape& shape : {k921, k916, k34, k169}) {
        const glint::Size window = shape.window;
        const std::string name = std::string("wheel-") + shape.name;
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
            // The wheel stands in the middle with the layout, however wide the window.
            const glint::Rect edges = kx_edge_rect();
            const glint::Rect world = worldBox(child);
            EXPECT_GE(world.minX(), edges.minX() - 0.5f);
            EXPECT_LE(world.maxX(), edges.maxX() + 0.5f);
            ++shown;
        }
        EXPECT_GE(shown, 23);  // title, disc, pointer, ten small and ten wheel digits
        // Behind the wheel the level is darker than it was, out to the window's corners.
        const int w = int(window.width), h = int(window.height);
        for (glint::Vec2 p : {glint::Vec2(20, h - 20), glint::Vec2(2, 2), glint::Vec2(w - 3, 2),
                              glint::Vec2(2, h - 3), glint::Vec2(w - 3, h - 3)}) {
            const glint::Color4B before = level.pixel(int(p.x), int(p.y));
            const glint::Color4B after = wheel.pixel(int(p.x), int(p.y));
            EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b)
                << p.x << "," << p.y;
        }
    }
}

// The background, the bars' plates (carried on to the window's edges) and the board's tiles are
// shown from one picture. Over a played attempt (boosters pressed, stars earned, the pause panel
// at the end) the screen is the same to the pixel as with every part drawn where it stands, on
// every window shape.
TEST_F(ScreenPixels, TheStillPartsPictureShowsTheScreenToThePixel) {
    PlayerRecord unlocked;
    unlocked.reset();
    for (uint8_t& u : unlocked.boosterUnlocked) u = 1;
    for (int32_t& stock : unlocked.boosters) stock = 3;
    for (const Shape& shape : {k921, k169, k9195, k916, k34}) {
        SCOPED_TRACE(shape.name);
        startDrawn({50, 0, 0, 7}, shape.window, unlocked);
        glint::BakedLayer& still = *page().stillLayer();
        int compared = 0, shown = 0;
        auto expectSame = [&](const char* when) {
            SCOPED_TRACE(when);
            const glint::Image baked = picture();
            // Not while something of the bars reaches over the tiles (then drawn in place).
            shown += still.showedPicture();
            still.setEnabled(false);
            const glint::Image inPlace = picture();
            still.setEnabled(true);
            ASSERT_EQ(baked.pixels.size(), inPlace.pixels.size());
            int differ = 0;
            for (size_t i = 0; i < baked.pixels.size(); ++i)
                differ += baked.pixels[i] != inPlace.pixels[i];
            EXPECT_EQ(differ, 0) << "at frame " << session.frameCount();
            ++compared;
        };
        AttemptDef attempt;
        attempt.boosters = true;
        ScreenPlayer player(attempt);
        for (int f = 0; f < 2400 && player.step(); ++f) {
            frames(1);
            if (f % 150 == 0 && LevelSession::runningScreen() == "PageGame") expectSame("in play");
        }
        EXPECT_GE(compared, 8);
        EXPECT_GE(shown, compared - 2) << "the picture is the rule";
        EXPECT_GT(player.boostersUsed(), 0);
        if (LevelSession::runningScreen() == "PageGame" && !page().panel()) {
            tap(hudButton(PageGame::kPauseTag));
            frames(30);
            expectSame("the pause panel");
        }
        // Made once, and again only for what changed (a pressed button, a restart).
        EXPECT_LE(still.bakeCount(), uint64_t(compared));
    }
}

}  // namespace
