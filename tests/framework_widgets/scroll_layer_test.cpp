// The paged scroll layer: swipe thresholds, page numbers, the dots, stealing a button's touch
// and page bookkeeping.
#include <cmath>
#include <string>
#include <vector>

#include "glint/actions.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using glint::Point;
using glint::Size;

// Steers a three-page scroll layer with simulated touches and reads back its position, current
// page, sliding state and the notices sent to its delegate. A finger has to travel 30 points
// before the pages follow it, and lifting it then starts a tagged move action that frames() must
// run to its end before the page is reported. The fixture launches a scene and attaches the layer
// and the shared Notices to it, so the tests begin with the first page at x = 0. The dots are
// checked separately, through a render context that records quads instead of drawing them.
struct Notices : KXScrollLayerDelegate {
    void onScrollingStarted(KXScrollLayer*) override { ++started; }
    void onScrolledToPage(KXScrollLayer*, int page) override { pages.push_back(page); }
    int started = 0;
    std::vector<int> pages;
};

// Records the untextured quads drawn (the dots), as centre, colour and opacity.
struct DotRecorder : glint::RenderContext {
    struct Dot {
        Point centre;
        Size size;
        glint::Color4B colour;
    };
    // Clearing at the start of a frame leaves just the quads of the latest frame, so a count of 3
    // means three dots and not three per frame so far.
    void beginFrame() override { dots.clear(); }
    void drawQuads(const glint::Texture* texture, glint::BlendFunc, const glint::Quad* quads,
                   size_t n) override {
        if (texture) return;
        for (size_t i = 0; i < n; ++i) {
            const glint::Quad& q = quads[i];
            // Two opposite corners give centre and size: (378, 154) and (390, 166) give centre
            // (384, 160) and size 12 x 12. The colour is read from the bottom left corner alone.
            dots.push_back({(q.bl.pos + q.tr.pos) * 0.5f,
                            Size(q.tr.pos.x - q.bl.pos.x, q.tr.pos.y - q.bl.pos.y), q.bl.color});
        }
    }
    std::vector<Dot> dots;
};

class ScrollLayerTest : public WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        scene = launch(&pageScene<kFirst>);
        layer = KXScrollLayer::create(3, 0);
        layer->setDelegate(&notices);
        scene->getSceneLayer()->addChild(layer);
        frames(1);
    }
    void TearDown() override {
        // The recorder is a local of the test body and no longer exists here, so the director has
        // to let go of it before the base class tears down.
        director().setRenderContext(nullptr);
        WidgetsTest::TearDown();
    }
    // Finds the page move by its tag. A finished action is no longer found, so this turns false
    // once the move has run out.
    bool animating() const { return layer->actionByTag(KXScrollLayer::kMoveActionTag) != nullptr; }

    KXScene* scene = nullptr;
    KXScrollLayer* layer = nullptr;
    Notices notices;
};

// A swipe of `swipe` points: when it slides, the finger first travels the 30 points after which
// the pages follow it (the swipe is measured from there, as the layer measures it), then
// `swipe` more in ten steps.
struct SwipeCase {
    // The distances are measured from the point where sliding began, not from where the finger
    // went down.
    const char* what;
    int fromPage;
    bool slides;
    float swipe;    // + to the right
    float heldAt;   // layer x relative to the page while the finger is still down
    int page;       // the current page after lifting
    bool animates;  // whether lifting starts a page move
};
KX_PRINT_CASE(SwipeCase)

class SwipeTest : public ScrollLayerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, ThirtyPointsToFollowSeventyToTurn) {
    const SwipeCase& c = GetParam();
    // Places the layer at once and sends no page notice, since the list compared at the end holds
    // at most the page reached by the swipe.
    layer->selectPage(c.fromPage);
    const float start = -768.f * float(c.fromPage);
    Point finger(384, 640);
    runner.touchDown(0, finger);
    if (c.slides) {
        // These 30 points reach the threshold but do not move the layer. For a swipe of -80 the
        // finger goes from 384 to 354 and then to 274, while the layer ends at -80 and not -110.
        finger.x += c.swipe < 0 ? -30.f : 30.f;
        runner.touchMove(0, finger);
        EXPECT_TRUE(layer->isSliding());
        EXPECT_EQ(notices.started, 1);
    }
    const Point from = finger;
    for (int step = 1; step <= 10; ++step)
        runner.touchMove(0, from + Point(c.swipe * float(step) / 10.f, 0));
    EXPECT_EQ(layer->isSliding(), c.slides);
    EXPECT_FLOAT_EQ(layer->position().x, start + c.heldAt);
    runner.touchUp(0, from + Point(c.swipe, 0));
    EXPECT_EQ(layer->getCurrentScreen(), c.page);
    EXPECT_EQ(animating(), c.animates);
    frames(20);  // 0.3 s and a spare frame
    // After a move the layer rests on a multiple of 768: page 1 is at -768. A touch that never
    // slid leaves it where it was.
    EXPECT_FLOAT_EQ(layer->position().x, c.animates ? -768.f * float(c.page) : start + c.heldAt);
    EXPECT_FALSE(animating());
    // Springing back also counts as arriving, so a swipe of -50 on the first page still reports
    // page 0. Without a page move the list stays empty.
    EXPECT_EQ(notices.pages, c.animates ? std::vector<int>{c.page} : std::vector<int>{});
}

// The values sit on both sides of the two limits: 25 does not slide, 69 springs back and 80 turns.
// At -500 the layer is 0.65 of a page along, and the nearest page is 1.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTest,
    ::testing::Values(SwipeCase{"left25DoesNotSlide", 0, false, -25, 0, 0, false},
                      SwipeCase{"left50SlidesBack", 0, true, -50, -50, 0, true},
                      SwipeCase{"left69SlidesBack", 0, true, -69, -69, 0, true},
                      SwipeCase{"left80TurnsThePage", 0, true, -80, -80, 1, true},
                      SwipeCase{"right80OnFirstFollowsAndSpringsBack", 0, true, 80, 80, 0, true},
                      SwipeCase{"right300OnFirstIsNotDamped", 0, true, 300, 300, 0, true},
                      SwipeCase{"right80FromSecond", 1, true, 80, 80, 0, true},
                      SwipeCase{"left80OnLastStays", 2, true, -80, -80, 2, true},
                      SwipeCase{"left500SkipsToTheNearestPage", 0, true, -500, -500, 1, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ScrollLayerTest, PageNumbersRoundHalvesDownAndStayInRange) {
    struct Case {
        float pages;  // position in page steps, leftwards
        int page;
    } cases[] = {{0.f, 0},  {0.5f, 0}, {0.51f, 1}, {1.5f, 1},
                 {1.6f, 2}, {2.4f, 2}, {7.f, 2},   {-3.f, 0}};
    // The offset narrows the step between pages from 768 to 668. With 100, one and a half steps
    // are x = -1002, which must still give page 1.
    for (int offset : {0, 100}) {
        layer->setPagesWidthOffset(float(offset));
        const float step = 768.f - float(offset);
        for (const Case& c : cases)
            EXPECT_EQ(layer->pageNumberForPosition(Point(-c.pages * step, 0)), c.page)
                << c.pages << " offset " << offset;
        EXPECT_EQ(layer->positionForPageWithNumber(2), Point(-2 * step, 0));
    }
}

TEST_F(ScrollLayerTest, DotsSitUnderThePagesAndStayWhileThePagesMove) {
    DotRecorder recorder;
    director().setRenderContext(&recorder);
    const Point indicator = layer->getPagesIndicatorPosition();
    EXPECT_EQ(indicator, Point(384, 160));
    for (int page : {0, 1}) {
        layer->selectPage(page);
        frames(1);
        ASSERT_EQ(recorder.dots.size(), 3u) << "page " << page;
        for (int i = 0; i < 3; ++i) {
            const auto& dot = recorder.dots[size_t(i)];
            // The dots are 32 points apart around the indicator, at x = 352, 384 and 416. They
            // must stay there for page 1 too, when the layer itself has moved to -768.
            EXPECT_EQ(dot.centre, Point(indicator.x + 32.f * float(i - 1), indicator.y)) << i;
            EXPECT_EQ(dot.size, Size(12, 12));
            const uint8_t grey = i == page ? 255 : 150;
            EXPECT_EQ(dot.colour, (glint::Color4B{grey, grey, grey, 255})) << i;
        }
    }
    layer->setShowPagesIndicator(false);
    frames(1);
    EXPECT_TRUE(recorder.dots.empty());
}

TEST_F(ScrollLayerTest, SlidingTakesTheTouchFromAButtonOnThePageUnlessTold) {
    useAssetPack();
    ClickTarget* target = ClickTarget::create();
    layer->addChild(target);
    KXMenu* menu = button("p1-03.png1", target);
    layer->getPage(0)->addChild(menu);
    menu->setPosition(Point(384, 640));
    frames(1);
    for (bool steal : {true, false}) {
        layer->setStealTouches(steal);
        // Both passes share the target, so without this the click count of one would carry over
        // into the next.
        target->clicks.clear();
        runner.touchDown(0, Point(384, 640));
        runner.touchMove(0, Point(364, 640));
        // The first move of 20 points is below the threshold, so the button still has the touch
        // until this one.
        runner.touchMove(0, Point(344, 640));  // 40 points: sliding
        EXPECT_TRUE(layer->isSliding());
        EXPECT_EQ(menu->isTracking(), !steal);
        runner.touchUp(0, Point(344, 640));
        EXPECT_EQ(target->clicks.size(), steal ? 0u : 1u) << steal;
        // Lets the layer settle back on page 0, so that the button is under the finger again when
        // the next pass begins.
        frames(20);
    }
}

TEST_F(ScrollLayerTest, ASystemCancelSnapsBackToTheCurrentPage) {
    runner.touchDown(0, Point(384, 640));
    runner.touchMove(0, Point(354, 640));
    runner.touchMove(0, Point(300, 640));
    // Sliding began at 354, and from there to 300 is 54 points to the left.
    ASSERT_FLOAT_EQ(layer->position().x, -54.f);
    runner.touchCancel(0, Point(300, 640));
    // Checked without advancing a frame: a cancel puts the layer back at once, where lifting the
    // finger would start a move.
    EXPECT_EQ(layer->position(), Point(0, 0));
    // A new touch is taken again.
    runner.touchDown(1, Point(384, 640));
    runner.touchMove(1, Point(340, 640));
    EXPECT_TRUE(layer->isSliding());
    runner.touchUp(1, Point(300, 640));
}

TEST_F(ScrollLayerTest, AFingerDownWhenTheSceneIsCoveredDoesNotBlockTheLayerLater) {
    runner.touchDown(0, Point(384, 640));
    kx_push_scene_from_normal(pageScene<kMain>());
    frames(1);
    // The finger is lifted while PageMain covers the scene, so the layer cannot count on hearing
    // of it. The new finger below shows that it is not left waiting for the old one.
    runner.touchUp(0, Point(384, 640));
    kx_pop_scene();
    frames(1);
    runner.touchDown(1, Point(384, 640));
    runner.touchMove(1, Point(354, 640));
    EXPECT_TRUE(layer->isSliding());
    runner.touchUp(1, Point(354, 640));
}

TEST_F(ScrollLayerTest, PagesCanBeAddedAndRemovedAndBadNumbersAreIgnored) {
    glint::Layer* extra = glint::Layer::create();
    layer->addPage(extra, 1);
    ASSERT_EQ(layer->getTotalScreens(), 4);
    EXPECT_EQ(layer->getPage(1), extra);
    EXPECT_EQ(extra->parent(), layer);
    EXPECT_EQ(extra->position(), Point(768, 0));
    // The page that was at index 2 is now at 3, so pages behind the inserted one must be moved
    // along by a step of 768.
    EXPECT_EQ(layer->getPage(3)->position(), Point(3 * 768, 0));

    layer->selectPage(3);
    // Removes the page being shown, which is also the last. The current page must drop from 3 to 2
    // to stay in range.
    layer->removePageWithNumber(3);
    EXPECT_EQ(layer->getTotalScreens(), 3);
    EXPECT_EQ(layer->getCurrentScreen(), 2);
    // With three pages left, -1 and 3 are the first numbers outside the range on either side.
    for (int bad : {-1, 3, 99}) {
        layer->moveToPage(bad);
        layer->selectPage(bad);
        layer->removePageWithNumber(bad);
    }
    EXPECT_EQ(layer->getTotalScreens(), 3);
    EXPECT_EQ(layer->getCurrentScreen(), 2);
    EXPECT_EQ(layer->getPage(99), nullptr);
}

TEST_F(ScrollLayerTest, CreationWithoutAPagesArrayIsAnAssertionAndGivesNoLayer) {
    EXPECT_EQ(KXScrollLayer::createWithLayers(nullptr, 0), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    // Searching backwards from position 0 can match only there, which makes this a test for the
    // prefix.
    EXPECT_EQ(boxes()[0].rfind("Assert error|", 0), 0u);
    EXPECT_NE(boxes()[0].find("function:initWithLayers line:"), std::string::npos);
    KXScrollLayer* empty = KXScrollLayer::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTotalScreens(), 0);
    // There is no page 0 in an empty layer, so this call has to be ignored like other numbers out
    // of range.
    empty->moveToPage(0);
}

}  // namespace
}  // namespace widgets_test
