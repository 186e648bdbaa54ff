// Buttons made from the generated asset pack: placement, the click and its selector record,
// the fatal missing frame, one finger at a time, the scroll-view rules and the newest-scene
// guard.
#include <cstdlib>
#include <string>
#include <vector>

#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using glint::Point;
using glint::Size;

// Drives real buttons with simulated fingers and counts the clicks that reach a target object.
// SetUp() loads the asset pack, launches a scene and puts the target on its page; add() then
// places a button and runs a frame, and tap() or single touch calls press it. The target records
// which button called it, so tests can tell overlapping buttons apart. Later tests put buttons in
// scroll views or change scenes between press and release, where a press has to be dropped.
class MenuTest : public WidgetsTest {
  protected:
    // The order matters: the base fixture comes first, the pack must be loaded before a button
    // looks up its picture, and the target needs the page it is added to.
    void SetUp() override {
        WidgetsTest::SetUp();
        useAssetPack();
        scene = launch(&pageScene<kFirst>);
        page = scene->getSceneLayer();
        target = ClickTarget::create();
        page->addChild(target);
    }
    // Without a parent the button goes on the page. A test that wants it elsewhere moves it
    // afterwards, as the scroll-view tests do.
    KXMenu* add(const char* frame, glint::Node* parent = nullptr) {
        KXMenu* menu = button(frame, target);
        (parent ? parent : page)->addChild(menu);
        // Lets the button go through a frame on the stage before a test touches it.
        frames(1);
        return menu;
    }
    // A press and release at one point with no move between, so the scroll rule cannot interfere.
    void tap(Point p, int id = 0) {
        runner.touchDown(id, p);
        runner.touchUp(id, p);
    }
    size_t clicks() const { return target->clicks.size(); }

    KXScene* scene = nullptr;
    glint::Layer* page = nullptr;
    ClickTarget* target = nullptr;
};

TEST_F(MenuTest, LayoutFramesGoToTheirDesignedPlaceOthersToTheCentre) {
    struct Case {
        const char* frame;
        bool layout;
    } cases[] = {
        {"p1-03.png1", true}, {"p4-08.png1", true}, {"p34-13.png", false}, {"p11-04.png", false}};
    for (const Case& c : cases) {
        KXMenu* menu = add(c.frame);
        ASSERT_TRUE(boxes().empty()) << c.frame;
        const Point expected = c.layout ? kx_pos(kx_point_of(c.frame)) : kx_pos_mm(0, 0);
        // An empty point would make the position check pass for a frame whose place was never
        // found.
        if (c.layout) {
            EXPECT_NE(kx_point_of(c.frame), Point()) << c.frame;
        }
        EXPECT_EQ(menu->position(), expected) << c.frame;
        EXPECT_EQ(menu->contentSize(), kx_size_of(c.frame)) << c.frame;
        EXPECT_TRUE(menu->isPositionRelativeToAnchor());
        // One frame for every state; the pressed image sits (4, -4) off.
        ASSERT_NE(menu->getSelectedSprite(), nullptr);
        EXPECT_EQ(menu->getNormalSprite()->position(), Point());
        EXPECT_EQ(menu->getSelectedSprite()->position(), Point(4, -4));
        EXPECT_EQ(menu->getSelectedSprite()->frame(), menu->getNormalSprite()->frame());
        // Clears the page for the next case; the last two would otherwise lie on each other at the
        // centre.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, ATapCallsTheRecordedSelectorOnceAndTheRecordIsUsedUp) {
    KXMenu* menu = add("p1-03.png1");
    EXPECT_STREQ(menu->getSelectorName(), "onButton");
    EXPECT_NE(menu->getSourceFile(), nullptr);
    const Point centre = menu->position();
    const Size size = menu->contentSize();
    // Half the width plus 2 lies just beyond the right edge, because the button's position is its
    // centre.
    tap(centre + Point(size.width * 0.5f + 2, 0));  // just outside
    EXPECT_EQ(clicks(), 0u);
    tap(centre);
    ASSERT_EQ(clicks(), 1u);
    EXPECT_EQ(target->clicks[0], menu);

    // A button made without menu_new_selector gets no selector.
    KXMenu* bare = KXMenu::create(nullptr, "p1-04.png1", target, nullptr);
    page->addChild(bare);
    frames(1);
    tap(bare->position());
    // The count stays at 1: the record made for the first button was used up, so it does not leak
    // into this one.
    EXPECT_EQ(clicks(), 1u);
}

// The first picture name is missing while the second exists. Creation still returns a button, so
// callers need no null check before the program winds down.
TEST_F(MenuTest, AMissingFrameIsFatalButTheButtonIsStillMade) {
    KXMenu* menu = KXMenu::create(
        nullptr, "p99-99.png1", "p1-03.png1", nullptr, target,
        menu_new_selector(nullptr, 0, nullptr, kxmenu_selector(ClickTarget::onButton)));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(
        boxes()[0],
        fatalBox("\xb0\xb4\xc5\xa5\xb3\xf5\xca\xbc\xbb\xaf\xca\xb1\xb3\xf6\xb4\xed\xa3\xacnormal"
                 "\xcd\xbc\xcf\xf1\xd5\xd2\xb2\xbb\xb5\xbd: p99-99.png1\xa1\xa3",
                 "A button could not be made: its picture p99-99.png1 is in no loaded sprite sheet "
                 "(is the asset pack there?)."));
    page->addChild(menu);
    // Touching the incomplete button must not crash in the time before the director ends.
    tap(menu->position());
    EXPECT_FALSE(runner.runFrame());
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MenuTest, AMissingFrameEndsTheProgramCleanly) {
    // In this style the test program is started again for the child, which runs the case from a
    // fresh process rather than from a copy of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A scene is pushed first, so the ending has more than one to clear. The child exits with 0 if
    // the director ended in fewer than two of the 100 frames allowed, the scene stack is empty and
    // exactly one box was shown; otherwise it exits with 3.
    EXPECT_EXIT(
        {
            kx_push_scene_from_normal(pageScene<kMain>());
            frames(1);
            page->addChild(button("p99-99.png1", target));
            // The host's loop: frames until the director has ended, then a normal return.
            const uint64_t ran = runner.runFrames(100);
            const bool ended = director().hasEnded() && ran < 2 && kx_get_scene_stack().empty();
            std::exit(ended && glint::recordedMessageBoxes().size() == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Both fingers are on the button, 10 points apart. The second finger's release neither clicks nor
// ends the tracking, which belongs to finger 0.
TEST_F(MenuTest, ASecondFingerIsIgnoredAndTheFirstClicksOnce) {
    KXMenu* menu = add("p1-03.png1");
    const Point p = menu->position();
    runner.touchDown(0, p);
    runner.touchDown(1, p + Point(10, 0));
    EXPECT_TRUE(menu->isTracking());
    runner.touchUp(1, p + Point(10, 0));
    EXPECT_EQ(clicks(), 0u);
    EXPECT_TRUE(menu->isTracking());
    runner.touchUp(0, p);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_FALSE(menu->isTracking());
}

TEST_F(MenuTest, APressThatLeftTheStageDoesNotBlockTheButtonWhenItComesBack) {
    KXMenu* menu = add("p1-03.png1");
    const Point p = menu->position();
    runner.touchDown(0, p);
    kx_push_scene_from_normal(pageScene<kMain>());
    frames(1);
    // The release comes while the button's scene is covered, so the button cannot count on seeing
    // the end of its press.
    runner.touchUp(0, p);
    kx_pop_scene();
    frames(1);
    EXPECT_EQ(clicks(), 0u);
    // If the old press were still held, this tap would be taken for a second finger and ignored.
    tap(p);
    EXPECT_EQ(clicks(), 1u);
}

// The new scene counts as newest as soon as it is pushed, while the transition still shows both. A
// button of the old scene is therefore refused on release, even though its press began before the
// push.
TEST_F(MenuTest, AButtonOfTheOutgoingSceneCannotFireDuringATransition) {
    KXMenu* menu = add("p1-03.png1");
    const Point p = menu->position();
    runner.touchDown(0, p);
    KXScene* main = pageScene<kMain>();
    kx_push_scene_from_right(main, 0.3f, 8.f);
    frames(2);
    ASSERT_TRUE(director().runningScene()->isTransition());
    EXPECT_EQ(kx_getNewestSceneForMenu(), main);
    runner.touchUp(0, p);
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(MenuTest, WithoutANewestSceneTheFirstClickRecordsItsScene) {
    // With no newest scene on record, the guard has nothing to compare with; it lets the click
    // through and takes the button's own scene as the newest.
    kx_setNewestSceneForMenu(nullptr);
    KXMenu* menu = add("p1-03.png1");
    tap(menu->position());
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(kx_getNewestSceneForMenu(), scene);
}

// Both buttons use the same frame and so lie on the same spot; one tap hits both, and the priority
// decides. With equal values the one added first wins.
TEST_F(MenuTest, ALowerPriorityValueWinsAtOnceWhileRunning) {
    KXMenu* first = add("p1-03.png1");
    KXMenu* second = add("p1-03.png1");
    tap(first->position());
    ASSERT_EQ(clicks(), 1u);
    EXPECT_EQ(target->clicks.back(), first);
    // No frame runs between this and the next tap, so the new order must apply immediately.
    second->setKXMenuPriority(-129);
    EXPECT_EQ(second->getKXMenuPriority(), -129);
    tap(first->position());
    ASSERT_EQ(clicks(), 2u);
    EXPECT_EQ(target->clicks.back(), second);
}

// A press inside a scroll view turns into a scroll once the finger moves more than 30 points.
struct DragCase {
    const char* what;
    // The whole way from press to release; the test covers it in two equal steps.
    Point move;
    bool inScrollView;
    size_t clicks;
};
KX_PRINT_CASE(DragCase)

class DragTest : public MenuTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, MovesBeyondThirtyPointsCancelThePressInsideAScrollView) {
    const DragCase& c = GetParam();
    glint::Node* parent = page;
    if (c.inScrollView) {
        KXScrollView* view = KXScrollView::create(Size(768, 1280));
        // Taller than the view, so there is something to scroll.
        view->setContentSize(Size(768, 3000));
        page->addChild(view);
        parent = view;
    }
    KXMenu* menu = add("p1-03.png1", parent);
    menu->setPosition(Point(384, 640));
    EXPECT_EQ(menu->isInScrollView(), c.inScrollView);
    runner.touchDown(0, Point(384, 640));
    // Half of 31 is 15.5, so neither step alone exceeds 30. The press is cancelled only if the
    // distance is measured from where it began.
    runner.touchMove(0, Point(384, 640) + c.move * 0.5f);
    runner.touchMove(0, Point(384, 640) + c.move);
    runner.touchUp(0, Point(384, 640) + c.move);
    EXPECT_EQ(clicks(), c.clicks);
}

// Exactly 30 still clicks and 31 does not. The diagonal move is about 42 points long but 30 on
// each axis, so the limit applies to each axis separately. Outside a scroll view the same 31
// points do no harm.
INSTANTIATE_TEST_SUITE_P(Cases, DragTest,
                         ::testing::Values(DragCase{"right30", Point(30, 0), true, 1},
                                           DragCase{"right31", Point(31, 0), true, 0},
                                           DragCase{"left31", Point(-31, 0), true, 0},
                                           DragCase{"down31", Point(0, -31), true, 0},
                                           DragCase{"diagonal30", Point(-30, 30), true, 1},
                                           DragCase{"right31Outside", Point(31, 0), false, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// The hidden button lies exactly under the first tap, so its place alone would make it click; the
// window of the view has to rule it out.
TEST_F(MenuTest, AButtonScrolledOutOfTheWindowIsNotPressed) {
    // The view shows world y 200 .. 600.
    KXScrollView* view = KXScrollView::create(Size(768, 400));
    view->setPosition(Point(0, 200));
    view->setContentSize(Size(768, 1000));
    page->addChild(view);
    KXMenu* hidden = add("p4-08.png1", view);
    hidden->setPosition(Point(100, -100));  // world (100, 100): below the window
    KXMenu* shown = add("p4-08.png1", view);
    shown->setPosition(Point(600, 200));  // world (600, 400)
    tap(Point(100, 100));
    EXPECT_EQ(clicks(), 0u);
    tap(Point(600, 400));
    ASSERT_EQ(clicks(), 1u);
    EXPECT_EQ(target->clicks[0], shown);
}

TEST_F(MenuTest, TheWindowOfACentredScrollViewIsWhereItIsDrawn) {
    // Centred on (384, 640), the view shows world x 184 .. 584, y 440 .. 840.
    KXScrollView* view = KXScrollView::create(Size(400, 400));
    // The view's position now means its centre, so the window begins at 384 - 200 = 184 and 640 -
    // 200 = 440. Taken as a corner, the same position would give x 384 .. 784 and y 640 .. 1040,
    // and both taps below would come out the other way round.
    kx_anchor_mm(view);
    view->setPosition(Point(384, 640));
    view->setContentSize(Size(400, 1000));
    page->addChild(view);
    ASSERT_EQ(view->windowRect(), glint::Rect(184, 440, 400, 400));
    KXMenu* inside = add("p4-08.png1", view);
    inside->setPosition(Point(100, 100));  // world (284, 540)
    KXMenu* clipped = add("p4-08.png1", view);
    clipped->setPosition(Point(300, 500));  // world (484, 940): above the window, not drawn
    tap(Point(484, 940));
    EXPECT_EQ(clicks(), 0u);
    tap(Point(284, 540));
    ASSERT_EQ(clicks(), 1u);
    EXPECT_EQ(target->clicks[0], inside);
}

// Two fingers in a scroll view mean a zoom. The press is dropped when the second finger lands,
// away from the button, and neither release brings it back.
TEST_F(MenuTest, ASecondFingerInAScrollViewCancelsThePressUnderTheFirst) {
    KXScrollView* view = KXScrollView::create(Size(768, 1280));
    view->setContentSize(Size(768, 3000));
    page->addChild(view);
    KXMenu* menu = add("p4-08.png1", view);
    menu->setPosition(Point(384, 640));
    runner.touchDown(0, Point(384, 640));
    ASSERT_TRUE(menu->isTracking());
    runner.touchDown(1, Point(384, 1000));
    EXPECT_FALSE(menu->isTracking());
    EXPECT_TRUE(view->isZooming());
    runner.touchUp(0, Point(384, 640));
    runner.touchUp(1, Point(384, 1000));
    EXPECT_EQ(clicks(), 0u);
}

// A text button gets one texture for its normal and pressed state, tinted by colour, and has no
// designed place, so it goes to the centre.
TEST_F(MenuTest, ATextButtonShowsItsTextTintedAndClicks) {
    KXMenu* menu = KXMenu::create(
        "\xd6\xd0\xce\xc4 OK", "Arial", 40.f, target,
        menu_new_selector(nullptr, 0, nullptr, kxmenu_selector(ClickTarget::onButton)),
        glint::Color3B{255, 0, 0});
    ASSERT_NE(menu, nullptr);
    page->addChild(menu);
    frames(1);
    glint::Sprite* normal = menu->getNormalSprite();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(normal->texture(), nullptr);
    EXPECT_EQ(normal->texture(), menu->getSelectedSprite()->texture());
    EXPECT_EQ(normal->color(), (glint::Color3B{255, 0, 0}));
    EXPECT_EQ(menu->getDisabledSprite()->color(), (glint::Color3B{255, 0, 0}));
    // Wider than the font size, which a single drawn character could hardly be; the text was
    // really measured.
    EXPECT_GT(menu->contentSize().width, 40.f);
    EXPECT_EQ(menu->position(), kx_pos_mm(0, 0));
    EXPECT_EQ(menu->getSelectedSprite()->position(), Point(4, -4));
    tap(menu->position());
    EXPECT_EQ(clicks(), 1u);

    // Outside the contract, but harmless: no text.
    KXMenu* empty = KXMenu::create(nullptr, "Arial", 40.f, target, nullptr, glint::Color3B{});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MenuTest, TheTouchCounterOverlayFramesTheButtonThenFadesAway) {
    KXMenu* menu = add("p4-08.png1");
    // The button already has children for its states, so the overlay is counted on top of them.
    const size_t before = menu->childCount();
    KXMenuLayoutBG::addLayout(menu, nullptr);
    ASSERT_EQ(menu->childCount(), before + 2);
    // The two parts enclose the button's own children: the bars come first in the list and the
    // text last.
    glint::Node* back = menu->children().front();
    glint::Node* front = menu->children().back();
    EXPECT_NE(dynamic_cast<KXMenuLayoutBG*>(back), nullptr);
    EXPECT_NE(dynamic_cast<KXMenuLayoutFG*>(front), nullptr);
    EXPECT_EQ(back->contentSize(), menu->contentSize());
    EXPECT_EQ(back->childCount(), 8u);   // two frames of four bars
    EXPECT_EQ(front->childCount(), 5u);  // the text and its four outline copies
    // Still complete after 55 frames and gone after 95; the test leaves the exact moment open.
    frames(55);
    EXPECT_EQ(menu->childCount(), before + 2);
    frames(40);
    EXPECT_EQ(menu->childCount(), before);
}

// The counter keeps its value between callers, so the start is unknown. One round has 90 values,
// 10 to 99, so 100 calls are enough to meet 99.
TEST_F(MenuTest, TheTouchCounterCyclesFromTenToNinetyNine) {
    // Wind the counter to 99 wherever it stands, then watch it wrap.
    for (int i = 0; i < 100 && std::string(kx_get_touch_counter(nullptr)) != "99"; ++i) {}
    EXPECT_STREQ(kx_get_touch_counter(nullptr), "10");
    for (int expected = 11; expected <= 99; ++expected)
        ASSERT_EQ(std::string(kx_get_touch_counter(nullptr)), std::to_string(expected));
    EXPECT_STREQ(kx_get_touch_counter(nullptr), "10");
}

}  // namespace
}  // namespace widgets_test
