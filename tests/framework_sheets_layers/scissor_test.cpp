// The scissor stack: intersections of nested clips, the one-point minimum, node coordinates,
// unbalanced use, and the full-window clips of the slide transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KXScissorStack.h"
#include "glint/director.h"
#include "glint/node.h"
#include "glint/view.h"
#include "sheets_fixture.h"

namespace {

using glint::Rect;

class ScissorTest : public SheetsTest {
  protected:
    // The stack is shared by the whole process, so a clip left by one case would cut into the
    // next. The unbalanced case does end with one clip still pushed.
    void TearDown() override {
        while (stack()->count()) stack()->pop();
        SheetsTest::TearDown();
    }
    static KXScissorStack* stack() { return KXScissorStack::shareKXScissorStack(); }
};

TEST_F(ScissorTest, NestedClipsIntersectAndPopsRestoreTheClipAbove) {
    struct Case {
        const char* what;
        std::vector<Rect> pushes;  // in world coordinates
        Rect top;
    };
    // A new clip's sides are first raised to at least 1, then cut against the clip above. So -30 x
    // -5 becomes 1 x 1, yet a disjoint clip still ends with size 0. The origin is the larger of
    // the two on each axis. For "three deep", the second push leaves 50..100 on both axes, and the
    // third, spanning x 0..70 and y 60..70, leaves {50, 60, 20, 10}.
    const Case cases[] = {
        {"one", {{0, 0, 100, 100}}, {0, 0, 100, 100}},
        {"overlap", {{0, 0, 100, 100}, {50, 50, 100, 100}}, {50, 50, 50, 50}},
        {"inside", {{0, 0, 100, 100}, {10, 20, 30, 40}}, {10, 20, 30, 40}},
        {"covering", {{10, 20, 30, 40}, {0, 0, 100, 100}}, {10, 20, 30, 40}},
        {"three deep", {{0, 0, 100, 100}, {50, 50, 100, 100}, {0, 60, 70, 10}}, {50, 60, 20, 10}},
        {"zero width widened first", {{0, 0, 100, 100}, {40, 10, 0, 20}}, {40, 10, 1, 20}},
        {"negative size widened", {{0, 0, 100, 100}, {40, 10, -30, -5}}, {40, 10, 1, 1}},
        {"disjoint", {{0, 0, 100, 100}, {200, 300, 10, 10}}, {200, 300, 0, 0}},
        {"touching edges", {{0, 0, 100, 100}, {100, 0, 50, 50}}, {100, 0, 0, 50}},
        {"under an empty clip",
         {{0, 0, 10, 10}, {50, 50, 10, 10}, {0, 0, 100, 100}},
         {50, 50, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clip in force after each push is kept here, to be compared in reverse order while
        // popping.
        std::vector<Rect> tops;
        for (const Rect& r : c.pushes) {
            stack()->push(nullptr, r.origin.x, r.origin.y, r.size.width, r.size.height);
            tops.push_back(stack()->top());
        }
        EXPECT_EQ(stack()->top(), c.top);
        // Each pop gives back exactly the clip that was in force before the push.
        for (size_t i = tops.size(); i-- > 1;) {
            stack()->pop();
            EXPECT_EQ(stack()->top(), tops[i - 1]);
        }
        // The last pop stands outside the loop because no clip remains afterwards to compare with;
        // only the count can be checked.
        stack()->pop();
        EXPECT_EQ(stack()->count(), 0u);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ScissorTest, RectangleIsTakenInTheNodesCoordinates) {
    glint::RefPtr<glint::Node> parent = glint::Node::create();
    glint::Node* node = glint::Node::create();
    parent->addChild(node);
    parent->setPosition(100, 50);
    node->setAnchorPoint({0, 0});
    node->setPosition(10, 20);
    node->setScale(2);
    stack()->push(node, 5, 5, 30, 40);
    // Position and scale both count: x is 100 + 10 + 5 * 2 = 120, y is 50 + 20 + 5 * 2 = 80, and
    // the 30 x 40 size doubles to 60 x 80.
    EXPECT_EQ(stack()->top(), Rect(120, 80, 60, 80));
    stack()->pop();
}

TEST_F(ScissorTest, UnbalancedUseIsReportedAndTolerated) {
    stack()->AssertIsNull();
    EXPECT_TRUE(boxes().empty());
    // Popping an empty stack shows one box and keeps the count at 0, so it cannot wrap below zero.
    stack()->pop();
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"GL_SCISSOR_TEST pop twice.|GL_SCISSOR_TEST pop twice."}));
    EXPECT_EQ(stack()->count(), 0u);
    stack()->push(nullptr, 0, 0, 10, 10);
    // The check only reports: the clip stays on the stack, as the count of 1 shows, and the
    // tear-down has to pop it.
    stack()->AssertIsNull();
    EXPECT_EQ(boxes().back(), "GL_SCISSOR_TEST AssertIsNull.|GL_SCISSOR_TEST AssertIsNull.");
    EXPECT_EQ(stack()->count(), 1u);
}

TEST_F(ScissorTest, FullClipStretchesTheVisibleAreaAlongTheSlideAxisAndInsets) {
    // The game's design under the no-border policy: a 9:16 phone sees 720 of the 768 design
    // points across, a 3:4 tablet 1024 of the 1280 up.
    const glint::Size phone(1080, 1920), tablet(1536, 2048);
    struct Case {
        const char* what;
        glint::Size window;
        bool horizontal;
        float left, right, bottom, top;
        Rect clip;
    };
    // No-border scaling takes the larger ratio. The phone's is max(1080 / 768, 1920 / 1280) = 1.5,
    // so 720 points show, starting at (768 - 720) / 2 = 24. The tablet's is 2, so 1024 points
    // show, starting at 128. Along the slide axis the clip covers the whole design instead. A left
    // or bottom inset shifts the origin without shrinking the clip, while a right or top inset
    // shortens it: 768 - 4 = 764.
    const Case cases[] = {
        {"phone, horizontal", phone, true, 0, 0, 0, 0, {0, 0, 768, 1280}},
        {"phone, horizontal, left inset", phone, true, 4, 0, 0, 0, {4, 0, 768, 1280}},
        {"phone, horizontal, right inset", phone, true, 0, 4, 0, 0, {0, 0, 764, 1280}},
        {"phone, vertical", phone, false, 0, 0, 0, 0, {24, 0, 720, 1280}},
        {"phone, vertical, bottom and top", phone, false, 0, 0, 4, 4, {24, 4, 720, 1276}},
        {"tablet, vertical", tablet, false, 0, 0, 0, 0, {0, 0, 768, 1280}},
        {"tablet, horizontal", tablet, true, 0, 0, 0, 0, {0, 128, 768, 1024}},
        {"tablet, vertical, top inset", tablet, false, 0, 0, 0, 4, {0, 0, 768, 1276}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glint::View& view = glint::Director::instance().view();
        view.setFrameSize(c.window);
        // The design resolution is set again for each window, because the visible area depends on
        // both the frame size and the design.
        view.setDesignResolution({768, 1280}, glint::ResolutionPolicy::NoBorder);
        glint::RefPtr<glint::Node> scene = glint::Node::create();
        s_set_clip_rect_full(scene, c.horizontal, c.left, c.right, c.bottom, c.top);
        EXPECT_EQ(stack()->top(), c.clip);
        // The clip travels with its scene.
        s_close_clip_rect();
        // Only the scene moves between the two calls, so the second clip must differ from the
        // first by exactly -300 in x, with its size unchanged.
        scene->setPosition(-300, 0);
        s_set_clip_rect_full(scene, c.horizontal, c.left, c.right, c.bottom, c.top);
        EXPECT_EQ(stack()->top(), Rect(c.clip.origin.x - 300, c.clip.origin.y, c.clip.size.width,
                                       c.clip.size.height));
        s_close_clip_rect();
        // Each full clip was matched by one close, so nothing may be left for the next case.
        EXPECT_EQ(stack()->count(), 0u);
    }
}

}  // namespace
