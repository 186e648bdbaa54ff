// Actions: timing at 60 frames per second, exact end values, composites, call-backs, tags, and
// actions that stop themselves or outlive their node.
#include <cmath>

#include "engine_test.h"

namespace glint::test {
namespace {

// Each test attaches actions to one 80 by 80 node in a running scene, advances the headless runner
// by a counted number of frames, and compares the node with the value due on that frame. SetUp
// gets the scene from start(), which already runs a frame, so the runner's count is not zero when
// a test body begins. The node joins a scene that is already running, so its actions advance from
// the next frame. Durations turn into frames by multiplying by 60, and most checks sit on the last
// frame of an action or the one before it.
class ActionsTest : public EngineTest {
  protected:
    // The base SetUp must come first: it resets the director and installs the log sink, and
    // start() then needs that fresh director to run its scene.
    void SetUp() override {
        EngineTest::SetUp();
        scene = start();
        node = Node::create();
        node->setContentSize(Size(80, 80));
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// 0.2 s times 60 is 12 frames, so after 11 the move must still be under way and after the twelfth
// it must be both finished and removed. The uneven start and target values make it unlikely that
// plain interpolation would hit the target by luck, so the exact comparison depends on the final
// step setting the end value itself.
TEST_F(ActionsTest, APointTwoSecondMoveLandsExactlyOnTheTwelfthFrame) {
    node->setPosition(0.1f, 0.3f);
    Point target(123.456f, -7.89f);
    node->runAction(MoveTo::create(0.2f, target));
    runner.runFrames(11);
    EXPECT_NE(node->position(), target);
    EXPECT_EQ(node->runningActionCount(), 1u);
    runner.runFrame();
    EXPECT_EQ(node->position(), target);  // exactly, not nearly
    EXPECT_EQ(node->runningActionCount(), 0u);
}

// Runs a table of actions on the same node, each from the same known state, and checks the end
// value with exact equality. The check functions rely on the state set at the top of the loop, so
// changing a start value there means recomputing the expected results.
TEST_F(ActionsTest, EveryKindEndsExactlyOnItsTargetValue) {
    struct Case {
        const char* what;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    // Expected values follow from the loop's start state. Scale by 3 turns 0.5 into 1.5; rotating
    // from 0 to 350 goes 10 degrees backwards and ends at -10, not 350; tinting (100, 250, 200) by
    // (-300, 10, 0) gives -200 and 260, which are held to 0 and 255.
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.3f, Vec2(0.7f, -1.1f)); },
         [](Node* n) { EXPECT_EQ(n->position(), Point(10.f + 0.7f, 20.f - 1.1f)); }},
        {"scale to per axis", [] { return ScaleTo::create(0.25f, 0.3f, 1.7f); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 0.3f);
             EXPECT_EQ(n->scaleY(), 1.7f);
         }},
        {"scale by", [] { return ScaleBy::create(0.1f, 3.f); },
         [](Node* n) { EXPECT_EQ(n->scaleY(), 1.5f); }},
        {"rotate to turns the short way", [] { return RotateTo::create(0.2f, 350.f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), -10.f); }},
        {"rotate by", [] { return RotateBy::create(0.2f, 720.f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 720.f); }},
        {"fade out", [] { return FadeOut::create(0.15f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.15f, 77); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 77); }},
        {"tint to",
         [] {
             return TintTo::create(0.13f, Color3B{1, 2, 3});
         },
         [](Node* n) {
             EXPECT_EQ(n->color(), (Color3B{1, 2, 3}));
         }},
        {"tint by clamps", [] { return TintBy::create(0.13f, -300, 10, 0); },
         [](Node* n) {
             EXPECT_EQ(n->color(), (Color3B{0, 255, 200}));
         }},
        {"place", [] { return Place::create(Point(-300, -300)); },
         [](Node* n) { EXPECT_EQ(n->position(), Point(-300, -300)); }},
        {"hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stopping leftovers and then restoring each property keeps one case from leaking into the
        // next, for example the opacity of 0 left by the fade out or the new position left by the
        // place action.
        node->stopAllActions();
        node->setPosition(10, 20);
        node->setScale(0.5f);
        node->setRotation(0.f);
        node->setOpacity(200);
        node->setColor(Color3B{100, 250, 200});
        node->setVisible(true);
        FiniteTimeAction* a = c.make();
        // Rounding to the nearest frame matters for durations that are no whole number of frames:
        // 0.13 s is 7.8 frames and must be done on the eighth. Truncating would give 7 and check
        // too early.
        int frames = int(std::lround(a->duration() * 60.f));
        node->runAction(a);
        // Place and hide have no duration and give 0 frames, but they still need one frame to be
        // carried out.
        runner.runFrames(uint64_t(std::max(frames, 1)));
        c.check(node);
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

// Half a second is 30 frames, so one frame of a fade from 0 gives about 255 / 30, or 8.5, which is
// below 20. Had the fade started from the current 255, the first check would fail.
TEST_F(ActionsTest, FadeInStartsFromTransparentWhateverTheOpacityWas) {
    node->setOpacity(255);
    node->runAction(FadeIn::create(0.5f));
    runner.runFrame();
    EXPECT_LT(node->opacity(), 20);
    runner.runFrames(29);
    EXPECT_EQ(node->opacity(), 255);
}

// Checks the frame on which each call-back fires as well as the order. Instant steps take no frame
// of their own: they run in the same frame in which the step before them ends.
TEST_F(ActionsTest, SequenceRunsStepsAndCallBacksInOrderOnTheFramesTheyAreDue) {
    std::vector<std::pair<std::string, uint64_t>> log;
    uint64_t base = runner.frame();
    // Frames are logged relative to base, because start() has already advanced the runner. The
    // count is raised before actions run, so the first frame after base is logged as 1.
    auto note = [&](std::string what) { log.emplace_back(std::move(what), runner.frame() - base); };
    // The action gets only the address of this local, so it must stay alive until the data
    // call-back has run, which happens within the 60 frames below.
    int payload = 42;
    node->runAction(Sequence::create({
        Call::create([&] { note("start"); }),
        DelayTime::create(0.5f),
        CallWithNode::create([&](Node* n) { note(n == node ? "node" : "wrong node"); }),
        MoveBy::create(0.1f, Vec2(1, 0)),
        CallWithData::create(
            [&](Node*, void* d) { note("data " + std::to_string(*static_cast<int*>(d))); },
            &payload),
        Spawn::create({MoveBy::create(0.2f, Vec2(0, 1)), DelayTime::create(0.3f)}),
        CallWithObject::create([&](Ref* o) { note(o == scene ? "object" : "wrong object"); },
                               scene),
    }));
    runner.runFrames(60);
    using L = std::vector<std::pair<std::string, uint64_t>>;
    // The delay ends at frame 30, the 0.1 s move adds 6 to make 36, and the spawn lasts as long as
    // its longer member, 0.3 s or 18 frames, which makes 54.
    EXPECT_EQ(log, (L{{"start", 1}, {"node", 30}, {"data 42", 36}, {"object", 54}}));
    EXPECT_EQ(node->position(), Point(1, 1));
}

// Four rounds of 0.1 s take 24 frames, and the remaining frames show that no fifth call comes. The
// endless swing has a period of 0.5 s, so 600 frames are 20 periods; losing even one frame per
// round would put it 20 frames out of phase and fail the position checks.
TEST_F(ActionsTest, RepeatCountsExactlyAndRepeatForeverKeepsItsPhase) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), Call::create([&] { ++calls; })}), 4));
    Node* swinger = Node::create();
    scene->addChild(swinger);
    swinger->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(-10, 0))})));
    runner.runFrames(600);  // 20 full swings
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(swinger->position().x, 0.f, 1e-3);
    runner.runFrames(15);  // half a swing out
    EXPECT_NEAR(swinger->position().x, 10.f, 1e-3);
    EXPECT_EQ(swinger->runningActionCount(), 1u);
}

TEST_F(ActionsTest, TagsFindAndStopActionsAndStopAllEndsEverything) {
    Action* pulse = node->runAction(RepeatForever::create(ScaleTo::create(0.3f, 1.2f)));
    pulse->setTag(20134);
    Action* move = node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    move->setTag(7);
    EXPECT_EQ(node->actionByTag(20134), pulse);
    // The raw pointer stays usable after the stop because created objects live until a frame ends,
    // and no frame runs between creating the action and asking whether it is running.
    node->stopActionByTag(20134);
    EXPECT_EQ(node->actionByTag(20134), nullptr);
    EXPECT_FALSE(pulse->isRunning());
    EXPECT_EQ(node->runningActionCount(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0u);
    // Neither action has had a frame before being stopped, so the position must still be the
    // starting one after these frames.
    runner.runFrames(5);
    EXPECT_EQ(node->position(), Point(0, 0));
}

// Both sequences end themselves from within one of their own steps, while the sequence is still
// being carried out. The shared counter must stay 0, as each sequence has a counting call-back
// placed after the step that stops it.
TEST_F(ActionsTest, ASequenceStoppedByItsOwnCallBackRunsNothingFurther) {
    int after = 0;
    node->runAction(Sequence::create({
        Call::create([&] { node->stopAllActions(); }),
        Call::create([&] { ++after; }),
        MoveBy::create(0.1f, Vec2(5, 5)),
    }));
    // A call-back that removes its node with cleanup ends the node's other actions too.
    CountedNode::alive = 0;
    CountedNode* doomed = CountedNode::create();
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(
        {DelayTime::create(0.05f), RemoveSelf::create(), Call::create([&] { ++after; })}));
    // This endless rotation would never finish by itself, so it must be ended by the node's
    // removal. The 0.05 s delay lets it run for 3 frames first, and the live count of 0 then shows
    // that nothing still holds the node.
    doomed->runAction(RepeatForever::create(RotateBy::create(0.1f, 90.f)));
    runner.runFrames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->position(), Point(0, 0));
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(ActionsTest, AnActionOutlivingItsNodeIsHarmlessAndMisuseIsReported) {
    RefPtr<Action> kept;
    {
        CountedNode::alive = 0;
        CountedNode* n = CountedNode::create();
        // The RefPtr keeps the action alive beyond the node, which is what lets the test look at
        // it after the node is gone. The action counts as running although it is paused.
        kept = n->runAction(MoveBy::create(1.f, Vec2(1, 1)));  // never added: paused
        EXPECT_TRUE(kept->isRunning());
    }
    runner.runFrame();  // the node dies with the pool; its action is dropped
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->target(), nullptr);
    // Running the released action again on a live node works; running it twice does not.
    node->runAction(kept.get());
    // Running an action that is already running and running a null one each log one error and
    // change nothing, which gives two errors and a single running action.
    node->runAction(kept.get());
    node->runAction(nullptr);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionsTest, CatmullRomPassesThroughEveryPointAndEndsOnTheLast) {
    std::vector<Point> path{{0, 0}, {80, 0}, {80, 80}, {0, 80}, {0, 160}};
    for (size_t i = 0; i < path.size(); ++i) {
        // The five points lie at equal steps of the parameter, i / 4, so the third point is
        // reached at 0.5 whatever the distances between the points are.
        Point p = CatmullRomTo::pointAt(path, float(i) / float(path.size() - 1));
        EXPECT_NEAR(p.x, path[i].x, 1e-3) << i;
        EXPECT_NEAR(p.y, path[i].y, 1e-3) << i;
    }
    node->setPosition(500, 500);
    node->runAction(
        Sequence::create({CatmullRomTo::create(1.f, path), Place::create({-300, -300})}));
    runner.runFrame();
    EXPECT_LT(node->position().distance(Point(0, 0)), 20.f);  // starts on the path, not at 500
    // Together with the frame before, this makes 59 of the 60 frames of the one second path, so
    // the node may not have reached the last point yet.
    runner.runFrames(58);
    EXPECT_NE(node->position(), Point(0, 160));
    runner.runFrame();
    EXPECT_EQ(node->position(), Point(-300, -300));  // the end, then the instant step, same frame

    node->setPosition(10, 10);
    // The points are offsets from where the node starts: (10, 10) plus the last offset (20, 0)
    // gives (30, 10) after 30 frames.
    node->runAction(CatmullRomBy::create(0.5f, {{0, 0}, {5, 5}, {20, 0}}));
    runner.runFrames(30);
    EXPECT_EQ(node->position(), Point(30, 10));
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    auto* proto = Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), FadeTo::create(0.1f, 0)});
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(proto);
    // The clone is taken after the original has begun to run on the first node, so it must not
    // carry over that node or its progress. The opacity check on the second node proves that the
    // clone ran there through its last step.
    other->runAction(proto->clone());
    runner.runFrames(12);
    EXPECT_EQ(node->position(), other->position());
    EXPECT_EQ(other->opacity(), 0);
}

}  // namespace
}  // namespace glint::test
