// The director: scene stack order of notifications, slide transitions (also interrupted),
// pause, end and frame pumps.
#include "engine_test.h"

namespace glint::test {
namespace {

using Journal = std::vector<std::string>;

// Scenes of one test write to one shared journal, so the order of notifications between different
// scenes can be compared and not just the order within each.
class DirectorTest : public EngineTest {
  protected:
    JournalScene* scene(const char* name) { return JournalScene::create(name, &journal); }
    // Hands over what was written since the last call and leaves the journal empty, so a check
    // sees only the frames run after the previous take().
    Journal take() { return std::exchange(journal, {}); }
};

TEST_F(DirectorTest, PushPopAndReplaceNotifyInOrderAtTheNextFrame) {
    director().runWithScene(scene("a"));
    EXPECT_EQ(director().runningScene(), nullptr);  // switches when the frame runs
    runner.runFrame();
    EXPECT_EQ(take(), (Journal{"a:enter", "a:entered"}));

    director().pushScene(scene("b"));
    // The stack grows as soon as the push is made, while the notifications wait for the next
    // frame.
    EXPECT_EQ(director().sceneCount(), 2u);
    runner.runFrame();
    // a gets no cleanup here: it stays on the stack under b and must be able to enter again.
    EXPECT_EQ(take(), (Journal{"a:leaving", "a:exit", "b:enter", "b:entered"}));

    director().replaceScene(scene("c"));
    runner.runFrame();
    // A replaced scene leaves for good, so b is cleaned up and destroyed before c enters.
    EXPECT_EQ(take(),
              (Journal{"b:leaving", "b:exit", "b:cleanup", "b:destroyed", "c:enter", "c:entered"}));

    director().popScene();
    runner.runFrame();
    // a enters a second time with the same two notifications as at first, since being covered only
    // made it exit.
    EXPECT_EQ(take(),
              (Journal{"c:leaving", "c:exit", "c:cleanup", "c:destroyed", "a:enter", "a:entered"}));
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(DirectorTest, ScenesDroppedBeforeTheyRunAreCleanedUpAndTheLastRequestWins) {
    director().runWithScene(scene("a"));
    runner.runFrame();
    take();
    director().pushScene(scene("b"));
    director().pushScene(scene("c"));
    director().popScene();                // c never ran
    director().replaceScene(scene("d"));  // nor did b
    // The four requests only change the stack; no scene is told anything until the frame runs.
    EXPECT_TRUE(take().empty());
    runner.runFrame();
    // The dropped scenes are cleaned up first, without enter or exit as they never ran. a exits
    // without cleanup because it remains below d. b and c are destroyed last, since objects
    // created after a frame live until the next one ends.
    EXPECT_EQ(take(), (Journal{"c:cleanup", "b:cleanup", "a:leaving", "a:exit", "d:enter",
                               "d:entered", "b:destroyed", "c:destroyed"}));
    // The stack is a, d at this point, so going to the root removes d and brings a back.
    director().popToRootScene();
    runner.runFrame();
    EXPECT_EQ(take(),
              (Journal{"d:leaving", "d:exit", "d:cleanup", "d:destroyed", "a:enter", "a:entered"}));
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(DirectorTest, SlideInTransitionMovesBothScenesAndHandsOverWhenDone) {
    JournalScene* a = scene("a");
    director().runWithScene(a);
    runner.runFrame();
    take();
    JournalScene* b = scene("b");
    auto* slide = SlideInTransition::create(0.5f, b, SlideInTransition::Edge::Left);
    ASSERT_NE(slide, nullptr);
    // The transition takes its outgoing scene when it is created, from what is running then, so a
    // must already have had its frame.
    EXPECT_EQ(slide->outgoingScene(), a);
    director().pushScene(slide);
    runner.runFrame();
    // The handover is split: a is told it is leaving but has not exited, and b has entered but
    // gets its entered only when the slide is done. Both are live in between.
    EXPECT_EQ(take(), (Journal{"a:leaving", "b:enter"}));
    EXPECT_EQ(director().runningScene(), slide);
    EXPECT_FALSE(director().touchDispatcher().isDispatchEnabled());
    // From the left edge the incoming scene starts one canvas width away, at -768, and the first
    // frame shows it there before any movement.
    EXPECT_EQ(b->position(), Point(-768, 0));

    // 15 frames at 60 a second are 0.25 s, half of the 0.5 s slide. Half of 768 is 384, so b
    // stands at -768 + 384 = -384 and a has been pushed to 384.
    runner.runFrames(15);  // halfway
    EXPECT_NEAR(b->position().x, -384.f, 1e-2);
    EXPECT_NEAR(a->position().x, 384.f, 1e-2);
    runner.runFrames(15);
    EXPECT_EQ(take(), (Journal{"a:exit", "b:entered"}));  // pushed over: a is not cleaned up
    EXPECT_EQ(director().runningScene(), b);
    // The slide held the upper place in the stack and b has now taken it over, with a still below
    // at index 0.
    EXPECT_EQ(director().sceneAt(1), b);
    // The slide moved a off the canvas, so its position is put back for the next time it is shown.
    EXPECT_EQ(a->position(), Point(0, 0));
    EXPECT_TRUE(director().touchDispatcher().isDispatchEnabled());

    // Back with the opposite slide: the popped scene leaves for good.
    RefPtr<JournalScene> keepA(a);
    // The stack goes from a, b to a by the pop, and the replace then puts the slide in a's place.
    // keepA holds a meanwhile, so losing that place cannot destroy it.
    director().popScene();
    director().replaceScene(SlideInTransition::create(0.5f, a, SlideInTransition::Edge::Right));
    // One frame starts the slide and 30 more play its 0.5 s. The journal has no cleanup for a,
    // which is both the scene replaced and the one coming in.
    runner.runFrames(31);
    EXPECT_EQ(take(),
              (Journal{"b:leaving", "a:enter", "b:exit", "b:cleanup", "b:destroyed", "a:entered"}));
    EXPECT_EQ(director().runningScene(), a);
    EXPECT_EQ(director().sceneCount(), 1u);
}

// A window that shows more than the canvas (16:9 under Expand: 2275.6 points across) gets the
// incoming scene from beyond its own edge, not from just past the canvas, where it would show.
TEST_F(DirectorTest, ASlideStartsPastTheWindowsEdgeWhenTheWindowShowsMoreThanTheCanvas) {
    // Expand fits the 1280 points of height into 720 pixels, a scale of 0.5625, so the 1280 pixels
    // across show 1280 / 0.5625 = 2275.6 points.
    director().view().setFrameSize(Size(1280, 720));
    director().view().setDesignResolution(Size(768, 1280), ResolutionPolicy::Expand);
    const float visible = director().visibleSize().width;
    // Makes sure the window really is wider than the 768 canvas; if the two were equal, the check
    // on b's position could not tell them apart.
    ASSERT_GT(visible, 2000.f);
    director().runWithScene(scene("a"));
    runner.runFrame();
    JournalScene* b = scene("b");
    director().pushScene(SlideInTransition::create(0.5f, b, SlideInTransition::Edge::Right));
    runner.runFrame();
    EXPECT_NEAR(b->position().x, visible, 0.01f);
    EXPECT_EQ(b->position().y, 0.f);
}

TEST_F(DirectorTest, ASceneChangeDuringATransitionLeavesNothingRunningOrLeaking) {
    director().runWithScene(scene("a"));
    runner.runFrame();
    director().replaceScene(
        SlideInTransition::create(1.f, scene("b"), SlideInTransition::Edge::Top));
    // Ten frames are about a sixth of the one-second slide, so both a and b are still live when c
    // is asked for.
    runner.runFrames(10);
    take();
    director().replaceScene(scene("c"));  // mid-slide
    runner.runFrame();
    Journal j = take();
    // Only the presence of each entry is checked, not the order. Both scenes of the broken-off
    // slide must go through exit, cleanup and destruction.
    for (const char* expected :
         {"a:exit", "a:cleanup", "a:destroyed", "b:exit", "b:cleanup", "b:destroyed", "c:enter"}) {
        EXPECT_NE(std::find(j.begin(), j.end(), expected), j.end()) << expected;
    }
    // The slide turned touches off and never reached its normal end, so breaking it off has to
    // turn them on again.
    EXPECT_TRUE(director().touchDispatcher().isDispatchEnabled());
    EXPECT_EQ(director().runningScene()->childCount(), 0u);
    // 60 frames cover the whole length of the abandoned slide, so an ending still scheduled would
    // show up in the journal.
    runner.runFrames(60);
    EXPECT_TRUE(take().empty());
}

TEST_F(DirectorTest, TransitionDrawsBothScenesUnderneathFirstAndOnlyWhilePlaying) {
    RedRecorder ctx;
    director().setRenderContext(&ctx);
    Scene* a = Scene::create();
    // The red values 1 and 2 serve as labels: the recorder's list then tells which scene was drawn
    // and in what order.
    a->addChild(ColorLayer::create(Color4B{1, 0, 0, 255}));
    start(a);
    Scene* b = Scene::create();  // after the frame: created objects live until a frame ends
    b->addChild(ColorLayer::create(Color4B{2, 0, 0, 255}));
    director().replaceScene(SlideInTransition::create(0.1f, b, SlideInTransition::Edge::Bottom));
    ctx.reds.clear();
    runner.runFrame();
    // a is drawn first and so lies under b.
    EXPECT_EQ(ctx.reds, (std::vector<uint8_t>{1, 2}));
    // 0.1 s is 6 frames. The list is cleared after them so that the next frame alone is judged,
    // and only b is left in it.
    runner.runFrames(6);
    ctx.reds.clear();
    runner.runFrame();
    EXPECT_EQ(ctx.reds, (std::vector<uint8_t>{2}));
}

// What a framework slide does: clip each scene to its own half of the window while both draw.
class ClippedSlide : public SlideInTransition {
  public:
    ClippedSlide(float duration, Scene* incoming)
        : SlideInTransition(duration, incoming, Edge::Left) {}
    static ClippedSlide* create(float duration, Scene* incoming) {
        return createNode<ClippedSlide>(duration, incoming);
    }
    // The base class sets the transition going first; the flag then records whether the outgoing
    // scene is still running at that point. The null test covers a slide with nothing to leave.
    void onEnter() override {
        SlideInTransition::onEnter();
        outgoingWasRunning = outgoingScene() && outgoingScene()->isRunning();
    }
    std::vector<std::string> drawn;
    bool outgoingWasRunning = false;

  protected:
    // Draws the lower scene first, as isIncomingOnTop() decides, each inside its own clip. The
    // subclass has to visit both scenes itself, since it does not call the base method.
    void drawScenes(RenderContext& ctx, const DrawState& state) override {
        Scene* first = isIncomingOnTop() ? outgoingScene() : incomingScene();
        Scene* second = isIncomingOnTop() ? incomingScene() : outgoingScene();
        for (Scene* s : {first, second}) {
            if (!s) continue;
            // The clip is a window-sized rectangle that travels with the scene's position. It is a
            // local, so the context is given null again before the loop body ends and the pointer
            // goes stale.
            Rect clip(s->position(), Director::instance().winSize());
            ctx.setClipRect(&clip);
            s->visit(ctx, state);
            ctx.setClipRect(nullptr);
            drawn.push_back(s == incomingScene() ? "in" : "out");
        }
    }
};

TEST_F(DirectorTest, ATransitionSubclassDrawsBothScenesThroughItsOwnHook) {
    struct Clips : RenderContext {
        int set = 0, cleared = 0;
        void drawQuads(const Texture*, BlendFunc, const Quad*, size_t) override {}
        // A rectangle counts as a clip set and null as a clip cleared, so equal counts show that
        // each clip was taken off again.
        void setClipRect(const Rect* r) override { r ? ++set : ++cleared; }
    } ctx;
    director().setRenderContext(&ctx);
    start();
    ClippedSlide* slide = ClippedSlide::create(0.2f, Scene::create());
    director().replaceScene(slide);
    runner.runFrames(2);
    EXPECT_TRUE(slide->outgoingWasRunning);
    // Two frames of the 12-frame slide draw two scenes each, which makes four draws and four
    // clips.
    EXPECT_EQ(slide->drawn, (std::vector<std::string>{"out", "in", "out", "in"}));
    EXPECT_EQ(ctx.set, 4);
    EXPECT_EQ(ctx.cleared, 4);
}

TEST_F(DirectorTest, PauseStopsTimeButNotDrawingOrPumps) {
    Scene* s = start();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
    int before = 0, after = 0;
    PumpId p1 = director().addFramePump(PumpPhase::BeforeUpdate, [&] { ++before; });
    // This pump runs in every frame and asks for p1's removal each time, so removing an id that is
    // already gone must do nothing.
    PumpId p2 = director().addFramePump(PumpPhase::AfterDraw, [&] {
        ++after;
        director().removeFramePump(p1);  // removal from inside a pump
    });
    director().pause();
    runner.runFrames(3);
    // The action would have covered half its way in 3 frames; paused, it has not begun, and after
    // resume() its 0.1 s take the full 6 frames.
    EXPECT_EQ(n->position(), Point(0, 0));
    director().resume();
    runner.runFrames(6);
    EXPECT_EQ(n->position(), Point(6, 0));
    // p1 ran once in the first frame, before drawing, and was removed after that draw. p2 ran in 3
    // paused and 6 resumed frames, 9 in all.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 9);
    director().removeFramePump(p2);
}

TEST_F(DirectorTest, EndExitsEverySceneAndReleasesDelegatesAtTheEndOfTheFrame) {
    // The destructor sets a flag outside the object, so the test can see the release without
    // touching a deleted delegate.
    struct Owned : Ref, TargetedTouchDelegate {
        bool* gone;
        explicit Owned(bool* g) : gone(g) {}
        ~Owned() override { *gone = true; }
        bool touchBegan(Touch*, Event*) override { return false; }
    };
    bool gone = false;
    auto* hook = new Owned(&gone);
    director().touchDispatcher().addTargetedDelegate(hook, INT_MAX, false);
    hook->release();  // the dispatcher is its only owner now
    director().runWithScene(scene("a"));
    runner.runFrame();
    director().pushScene(scene("b"));
    runner.runFrame();
    take();
    director().end();
    // end() takes effect within this frame, and runFrame() returns false to say that there are no
    // more to come.
    EXPECT_FALSE(runner.runFrame());
    Journal j = take();
    EXPECT_EQ(j.front(), "b:leaving");
    // a was only waiting under b, yet it is destroyed too: ending empties the whole stack, not
    // just the running scene.
    EXPECT_NE(std::find(j.begin(), j.end(), "a:destroyed"), j.end());
    EXPECT_TRUE(gone);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().sceneCount(), 0u);
}

// Nothing calls end() here; an empty stack when the frame runs is enough.
TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    start();
    director().popScene();
    runner.runFrame();
    EXPECT_TRUE(director().hasEnded());
}

}  // namespace
}  // namespace glint::test
