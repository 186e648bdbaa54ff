// The scroll view on the real touch dispatcher: dragging, the flick's decay, the bounce at the
// ends, direction locks, pinch zoom and its limits.
#include <cmath>
#include <string>
#include <vector>

#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using glint::Point;
using glint::Size;

// A vertical list: a 768 x 1024 window at world (0, 128) over 3000 points of content.
class ScrollViewTest : public WidgetsTest {
  protected:
    // The reference window chosen by the base set-up has the design's own size, so touch points
    // and world points are the same numbers. The view covers y 128 to 1152, and its offset runs
    // from 0 down to 1024 - 3000 = -1976.
    void SetUp() override {
        WidgetsTest::SetUp();
        KXScene* scene = launch(&pageScene<kFirst>);
        view = KXScrollView::create(Size(768, 1024));
        view->setPosition(Point(0, 128));
        view->setContentSize(Size(768, 3000));
        view->setDirection(kKXScrollViewDirectionVertical);
        scene->getSceneLayer()->addChild(view);
        frames(1);
    }
    float y() const { return view->getContentOffset().y; }
    // Drags one finger along the points, then lifts it at the last one.
    void drag(std::vector<Point> points, int id = 0) {
        // No frame runs between these events, so the offset right after a drag comes from the
        // touches alone; decay and spring-back start with the next frames().
        runner.touchDown(id, points.front());
        for (size_t i = 1; i < points.size(); ++i) runner.touchMove(id, points[i]);
        runner.touchUp(id, points.back());
    }
    KXScrollView* view = nullptr;
};

// Starts 1000 points into the content, so that the whole coast stays clear of both ends and no
// bounce mixes with the decay.
TEST_F(ScrollViewTest, AFlickDecaysByFivePercentAFrameAndStopsBelowOnePoint) {
    view->setContentOffset(Point(0, -1000));
    drag({Point(384, 600), Point(384, 620)});
    ASSERT_FLOAT_EQ(y(), -980.f);
    // The last move's 20 points are kept as the speed of the flick, in points per frame.
    EXPECT_EQ(view->getScrollDistance(), Point(0, 20));

    // The same arithmetic the view does, frame by frame.
    std::vector<float> expected;
    // Each frame moves by the current distance first and shrinks it afterwards: -980 goes to -960,
    // then by 19 to -941, then by 18.05 to -922.95, ending near -599.4.
    float distance = 20.f, at = -980.f;
    do {
        at += distance;
        distance *= 0.95f;
        expected.push_back(at);
    } while (std::fabs(distance) > 1.f);
    // After 58 steps the distance is still about 1.02, after 59 about 0.97, which ends the loop. A
    // changed factor or threshold shows here before any frame is compared.
    ASSERT_EQ(expected.size(), 59u);
    for (size_t i = 0; i < expected.size(); ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(y(), expected[i]) << "frame " << i;
    }
    // Stopped in range: the relocation leaves it where it is.
    frames(20);
    EXPECT_FLOAT_EQ(y(), expected.back());
    EXPECT_FALSE(view->isDragging());
}

// Both drags cover 900 points inside the window, more than the 512 (half of 1024) allowed past an
// end, so the limit and not the finger decides where the content stops.
TEST_F(ScrollViewTest, DraggingPastAnEndIsHeldAtHalfTheViewAndSpringsBack) {
    // Up past the top end (offset 0): held 512 points beyond it.
    drag({Point(384, 200), Point(384, 500), Point(384, 800), Point(384, 1100)});
    EXPECT_FLOAT_EQ(view->getMaxInset().y, 512.f);
    EXPECT_FLOAT_EQ(y(), 512.f);
    frames(14);
    EXPECT_FLOAT_EQ(y(), 0.f);

    // Down past the bottom end (offset 1024 - 3000): held at 512 below it.
    view->setContentOffset(Point(0, -1976));
    // From -1976 the finger alone would reach -2876; the hold stops it at -1976 - 512 = -2488.
    drag({Point(384, 1100), Point(384, 800), Point(384, 500), Point(384, 200)});
    EXPECT_FLOAT_EQ(view->getMinInset().y, -1976.f - 512.f);
    EXPECT_FLOAT_EQ(y(), -2488.f);
    frames(14);
    EXPECT_FLOAT_EQ(y(), -1976.f);
}

// With bounce off, setContentOffset itself clamps, with no frame needed: 500 becomes 0 and -5000
// becomes -1976.
TEST_F(ScrollViewTest, WithoutBounceTheOffsetStaysInRange) {
    view->setBounceable(false);
    view->setContentOffset(Point(0, 500));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setContentOffset(Point(0, -5000));
    EXPECT_EQ(view->getContentOffset(), Point(0, -1976));
}

struct DirectionCase {
    const char* what;
    KXScrollViewDirection direction;
    Point expectedMove;
};
// GoogleTest finds PrintTo through the namespace of its argument, so this has to stand in the same
// namespace as the struct.
KX_PRINT_CASE(DirectionCase)

class DirectionTest : public ScrollViewTest, public ::testing::WithParamInterface<DirectionCase> {};

// Content wider and taller than the window, with a start of -1000 on both axes, leaves room each
// way. An axis that stays still is therefore locked, not stopped at an end.
TEST_P(DirectionTest, OnlyTheAllowedAxesFollowTheFinger) {
    const DirectionCase& c = GetParam();
    view->setContentSize(Size(3000, 3000));
    view->setDirection(c.direction);
    view->setContentOffset(Point(-1000, -1000));
    runner.touchDown(0, Point(300, 500));
    runner.touchMove(0, Point(340, 560));
    EXPECT_EQ(view->getContentOffset(), Point(-1000, -1000) + c.expectedMove);
    runner.touchUp(0, Point(340, 560));
}

// The last argument turns `what` into the test's name suffix, so each text must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Directions, DirectionTest,
    ::testing::Values(DirectionCase{"horizontal", kKXScrollViewDirectionHorizontal, Point(40, 0)},
                      DirectionCase{"vertical", kKXScrollViewDirectionVertical, Point(0, 60)},
                      DirectionCase{"both", kKXScrollViewDirectionBoth, Point(40, 60)}),
    [](const auto& info) { return std::string(info.param.what); });

// Whether a touch is taken is settled where it starts: the first drag moves on to y 400, inside
// the window, and still scrolls nothing. In the second part the touch is taken, but y 1200 lies
// above the top edge at 1152.
TEST_F(ScrollViewTest, TouchesOutsideTheWindowAreNotTaken) {
    drag({Point(384, 100), Point(384, 400)});  // starts below the window
    EXPECT_FLOAT_EQ(y(), 0.f);
    EXPECT_FALSE(view->isDragging());
    runner.touchDown(0, Point(384, 600));
    EXPECT_TRUE(view->isDragging());
    // Moves that leave the window do not scroll.
    runner.touchMove(0, Point(384, 1200));
    EXPECT_FLOAT_EQ(y(), 0.f);
    runner.touchUp(0, Point(384, 1200));
}

// The fingers go down on the view and lift only after another scene was pushed over it. If the
// view kept counting them, it would still report dragging, or take the next single finger for part
// of a pinch.
TEST_F(ScrollViewTest, FingersDownWhenTheSceneIsCoveredDoNotBlockTheViewLater) {
    runner.touchDown(0, Point(300, 600));
    runner.touchDown(1, Point(400, 600));
    kx_push_scene_from_normal(pageScene<kMain>());
    frames(1);
    runner.touchUp(0, Point(300, 600));
    runner.touchUp(1, Point(400, 600));
    kx_pop_scene();
    frames(1);
    EXPECT_FALSE(view->isDragging());
    drag({Point(384, 600), Point(384, 650)});
    // 50 is past the top end at 0 but within the 512 points of bounce room, and no frame has run
    // yet to pull it back.
    EXPECT_FLOAT_EQ(y(), 50.f);
}

// The two range arguments may come in either order. The soft limits lie a factor of 1.4 outside
// the range, here 0.5 / 1.4 and 2 x 1.4 = 2.8, except that a range of 1 to 1 gets no slack at all.
TEST_F(ScrollViewTest, ZoomAndInsetLimits) {
    view->setZoomRange(2.f, 0.5f);
    EXPECT_FLOAT_EQ(view->getZoomRangeMin(), 0.5f);
    EXPECT_FLOAT_EQ(view->getZoomRangeMax(), 2.f);
    EXPECT_FLOAT_EQ(view->getSoftZoomRangeMin(), 0.5f / 1.4f);
    EXPECT_FLOAT_EQ(view->getSoftZoomRangeMax(), 2.8f);
    view->setZoomRange(1.f, 1.f);
    EXPECT_FLOAT_EQ(view->getSoftZoomRangeMin(), 1.f);
    EXPECT_FLOAT_EQ(view->getSoftZoomRangeMax(), 1.f);

    // A ratio of zero is raised to 0.0001, which leaves 1024 x 0.0001 = 0.1024 points of room past
    // each end.
    view->setInsetRadio(0.f);
    EXPECT_FLOAT_EQ(view->getInsetRadio(), 0.0001f);
    EXPECT_FLOAT_EQ(view->getMaxInset().y, 1024.f * 0.0001f);
    EXPECT_FLOAT_EQ(view->getMinInset().y, -1976.f - 1024.f * 0.0001f);
}

TEST_F(ScrollViewTest, APinchZoomsUpToTheSoftLimitAndSpringsBackToTheRange) {
    view->setDirection(kKXScrollViewDirectionBoth);
    view->setZoomRange(1.f, 2.f);
    runner.touchDown(0, Point(334, 640));
    runner.touchDown(1, Point(434, 640));
    ASSERT_TRUE(view->isZooming());
    // The scale follows the distance between the fingers: 100 points at the start and 250 now give
    // 2.5, already past the range's 2 but under the soft limit. The next move makes it 400, which
    // would be 4 and is held at 2.8.
    runner.touchMove(0, Point(184, 640));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.5f);
    runner.touchMove(1, Point(584, 640));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.8f);
    // Lifting one finger of a pinch turns it into a drag by the other; the spring back to 2 is
    // checked after both are up.
    runner.touchUp(0, Point(184, 640));
    EXPECT_FALSE(view->isZooming());
    EXPECT_TRUE(view->isDragging());
    runner.touchUp(1, Point(584, 640));
    EXPECT_FALSE(view->isDragging());
    frames(20);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
}

// The child covers content heights 1500 to 1600. At offset 0 the window shows 0 to 1024 and misses
// it; at -1000 it shows 1000 to 2024.
TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndVisibilityFollowsTheOffset) {
    glint::Node* child = glint::Node::create();
    child->setContentSize(Size(100, 100));
    child->setPosition(Point(10, 1500));
    view->addChild(child);
    EXPECT_EQ(child->parent(), view->getContainer());
    EXPECT_FALSE(view->isNodeVisible(child));
    view->setContentOffset(Point(0, -1000));
    EXPECT_TRUE(view->isNodeVisible(child));
    // contentSize() reports the scrolled content, not the window; the window's size comes from
    // getViewSize().
    EXPECT_EQ(view->contentSize(), Size(768, 3000));
    EXPECT_EQ(view->getViewSize(), Size(768, 1024));
}

}  // namespace
}  // namespace widgets_test
