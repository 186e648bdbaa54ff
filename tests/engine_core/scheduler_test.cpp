// The scheduler: priorities, timers, one-shots, pausing, changes from inside callbacks, and a
// replaced scheduler.
#include "engine_test.h"

namespace glint::test {
namespace {

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersAndTheActionManagerFirst) {
    Scene* scene = start();
    std::vector<std::string> order;
    auto make = [&](const char* name, int priority) {
        Node* n = Node::create();
        scene->addChild(n);
        // `name` is captured by value because make() has returned by the time the callback runs;
        // `order` outlives the frame and is taken by reference.
        director().scheduler()->scheduleUpdate(n, priority, false,
                                               [&order, name](float) { order.push_back(name); });
        return n;
    };
    make("zero-a", 0);
    make("plus", 5);
    make("minus", -5);
    make("zero-b", 0);
    Node* first = scene->children()[0];
    // The timer sits on the node called zero-a, yet it is expected after "plus": timers wait until
    // the updates of all priorities have run.
    first->schedule(ScheduleKey::named("timer"), [&](float) { order.push_back("timer"); });
    Node* mover = Node::create();
    scene->addChild(mover);
    // Actions run inside the action manager's own update, which comes before priority -5, although
    // this node was added last.
    mover->runAction(Call::create([&] { order.push_back("action"); }));

    runner.runFrame();
    EXPECT_EQ(order,
              (std::vector<std::string>{"action", "minus", "zero-a", "zero-b", "plus", "timer"}));
}

TEST_F(SchedulerTest, IntervalTimersKeepTheirRhythmOnTheVirtualClock) {
    Scene* scene = start();
    std::vector<uint64_t> every, once, limited;
    // start() may already have advanced the frame count, so the recorded frames are counted from
    // here.
    uint64_t base = runner.frame();
    scene->schedule(
        ScheduleKey::named("every"), [&](float) { every.push_back(runner.frame() - base); }, 0.5f);
    scene->scheduleOnce(
        ScheduleKey::named("once"), [&](float) { once.push_back(runner.frame() - base); }, 0.2f);
    scene->schedule(
        ScheduleKey::named("limited"), [&](float) { limited.push_back(runner.frame() - base); },
        0.f, 3, 0.1f);
    runner.runFrames(120);
    // A frame is 1/60 s: 0.5 s is 30 frames, 0.2 s is 12 and the 0.1 s delay is 6. The limited
    // timer has interval 0 and fires on 6, 7 and 8, so its 3 is the total number of calls, not the
    // repeats after the first.
    EXPECT_EQ(every, (std::vector<uint64_t>{30, 60, 90, 120}));
    EXPECT_EQ(once, (std::vector<uint64_t>{12}));
    EXPECT_EQ(limited, (std::vector<uint64_t>{6, 7, 8}));
    // A one-shot gives up its key once it has fired, while a repeating timer keeps it.
    EXPECT_FALSE(scene->isScheduled(ScheduleKey::named("once")));
    EXPECT_TRUE(scene->isScheduled(ScheduleKey::named("every")));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesOthersAndScheduleMore) {
    Scene* scene = start();
    Node* other = Node::create();
    scene->addChild(other);
    int selfCalls = 0, otherCalls = 0, lateCalls = 0, replacementCalls = 0;
    // Registered before "victim", so it runs first in the tick and can remove that timer before
    // its turn.
    scene->schedule(ScheduleKey::named("self"), [&](float) {
        ++selfCalls;
        scene->unschedule(ScheduleKey::named("self"));
        other->unschedule(ScheduleKey::named("victim"));  // later in this same tick
        scene->schedule(ScheduleKey::named("late"), [&](float) { ++lateCalls; });
    });
    other->schedule(ScheduleKey::named("victim"), [&](float) { ++otherCalls; });
    // Rescheduling one's own key from inside replaces the timer without disturbing the call.
    scene->schedule(ScheduleKey::named("swap"), [&](float) {
        scene->schedule(ScheduleKey::named("swap"), [&](float) { ++replacementCalls; });
    });
    runner.runFrame();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(lateCalls, 0);  // added during the tick: starts with the next one
    // Two more ticks give "late" and the replacement of "swap" two calls each; neither was called
    // in the tick that created it.
    runner.runFrames(2);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 2);
    EXPECT_EQ(replacementCalls, 2);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirProgressAndNodesPauseOffStage) {
    Scene* scene = start();
    RefPtr<Node> n = Node::create();  // kept across frames before it joins the scene
    int calls = 0;
    n->schedule(
        ScheduleKey::named("t"), [&](float) { ++calls; }, 0.1f);
    // Ten frames are more than the 6 that 0.1 s takes, so time spent off stage must not count
    // towards the interval.
    runner.runFrames(10);
    EXPECT_EQ(calls, 0);  // not running yet: paused
    scene->addChild(n);
    runner.runFrames(5);  // 5 frames of 6
    n->pauseSchedulerAndActions();
    runner.runFrames(30);
    EXPECT_EQ(calls, 0);
    // The 5 frames gathered before the pause are kept and the 30 paused ones add nothing, so a
    // single further frame completes the sixth.
    n->resumeSchedulerAndActions();
    runner.runFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ATargetMayDropItsLastReferenceFromItsOwnCallback) {
    Scene* scene = start();
    CountedNode::alive = 0;
    CountedNode* n = CountedNode::create();
    scene->addChild(n);
    int calls = 0;
    n->scheduleUpdate();
    // n is captured as a raw pointer, which adds no reference; a RefPtr here would keep the node
    // alive through its own timer.
    n->schedule(ScheduleKey::named("bye"), [&, n](float) {
        ++calls;
        n->removeFromParent();  // the tree held the last reference apart from the pool
    });
    runner.runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountedNode::alive, 0);
    // Both the update and the timer of the node must be gone, not just the one that was running.
    EXPECT_EQ(director().scheduler()->callbackCount(), 1u);  // the action manager's update
}

// Clamps stalls to one normal frame, the way a host's scheduler subclass might.
class ClampingScheduler : public Scheduler {
  public:
    // The comparison is strict: 0.25 becomes 1/60, while exactly 0.2 goes through as it is.
    void tick(float dt) override { Scheduler::tick(dt > 0.2f ? 1.f / 60.f : dt); }
};

TEST_F(SchedulerTest, AReplacementSchedulerShapesTheIntervalForActionsAndUpdates) {
    Scene* scene = start();
    auto* clamp = autoreleased(new ClampingScheduler());
    ActionManager* am = director().actionManager();
    // The action manager is registered with the new scheduler before the switch, so that actions
    // receive the clamped interval as well.
    clamp->scheduleUpdate(am, kActionManagerPriority, false, [am](float dt) { am->update(dt); });
    director().setScheduler(clamp);

    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    std::vector<float> seen;
    director().scheduler()->scheduleUpdate(n, 0, false, [&](float dt) { seen.push_back(dt); });

    director().mainLoop(0.25f);  // a stall
    director().mainLoop(0.2f);   // the limit passes unchanged
    EXPECT_FLOAT_EQ(seen.at(0), 1.f / 60.f);
    EXPECT_FLOAT_EQ(seen.at(1), 0.2f);
    // At 60 units a second the two steps move the node by 1 + 12 = 13; an unclamped stall would
    // have made it 15 + 12 = 27.
    EXPECT_NEAR(n->position().x, 60.f * (1.f / 60.f + 0.2f), 1e-3);
}

}  // namespace
}  // namespace glint::test
