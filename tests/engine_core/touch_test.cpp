// Touch dispatch: priorities, claiming, swallowing, one touch at a time, cancel-for-everybody,
// changes during dispatch, and layers registering only while they run.
#include "engine_test.h"

namespace glint::test {
namespace {

using Journal = std::vector<std::string>;

// A one-touch-at-a-time layer that journals what it hears.
class Finger : public Layer {
  public:
    Finger(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    static Finger* create(std::string name, Journal* journal, int priority, bool swallows,
                          bool claims) {
        Finger* f = createNode<Finger>(std::move(name), journal);
        f->setTouchMode(TouchMode::OneByOne);
        f->setTouchPriority(priority);
        f->setSwallowsTouches(swallows);
        f->claims = claims;
        // Enabled last, when mode, priority and swallowing are already set. The layer is not heard
        // until it also runs in a scene.
        f->setTouchEnabled(true);
        return f;
    }
    // The return value is the claim: true brings the later calls for this touch here, false leaves
    // it to the next delegate. With oneAtATime set, a second finger is declined while tracking_
    // holds; otherwise tracking_ has no effect. The hook runs before the claim is decided.
    bool touchBegan(Touch* t, Event*) override {
        log("began", t);
        if (onBegan) onBegan(t);
        bool claim = claims && (!oneAtATime || !tracking_);
        tracking_ = tracking_ || claim;
        return claim;
    }
    void touchMoved(Touch* t, Event*) override { log("moved", t); }
    void touchEnded(Touch* t, Event*) override {
        log("ended", t);
        // The hook comes last because it may remove this layer from the tree; nothing here uses
        // the layer after it.
        if (onEnded) onEnded(t);
    }
    void touchCancelled(Touch* t, Event*) override { log("cancelled", t); }

    bool claims = true;
    bool oneAtATime = false;
    std::function<void(Touch*)> onBegan, onEnded;

  private:
    void log(const char* what, Touch* t) {
        journal_->push_back(name_ + ":" + what + ":" + std::to_string(t->id()));
        // Ending or cancelling any finger frees the layer for the next claim. The std::string
        // makes this a comparison of text, as == on two char pointers would compare addresses.
        if (std::string(what) == "ended" || std::string(what) == "cancelled") tracking_ = false;
    }
    std::string name_;
    Journal* journal_;
    bool tracking_ = false;
};

// An all-touches layer that journals what it hears.
class Palm : public Layer {
  public:
    // No touch mode is set, so the default one applies, which delivers through the touches...
    // methods instead of the single-touch ones.
    explicit Palm(Journal* journal) : journal_(journal) { setTouchEnabled(true); }
    void touchesBegan(TouchList t, Event*) override { log("began", t); }
    void touchesMoved(TouchList t, Event*) override { log("moved", t); }
    void touchesEnded(TouchList t, Event*) override { log("ended", t); }
    void touchesCancelled(TouchList t, Event*) override { log("cancelled", t); }

  private:
    void log(const char* what, TouchList t) {
        // Only the first touch of the list is logged, which is enough while the runner moves one
        // finger per call; the list must not be empty.
        journal_->push_back(std::string("palm:") + what + ":" + std::to_string(t[0]->id()));
    }
    Journal* journal_;
};

class TouchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = start();
    }
    // The scene is already running, so the layer can hear touches as soon as it is added. The
    // scene owns it and the returned pointer is plain.
    Finger* finger(std::string name, int priority, bool swallows, bool claims = true) {
        Finger* f = Finger::create(std::move(name), &journal, priority, swallows, claims);
        scene->addChild(f);
        return f;
    }
    // One finger down, moved and lifted: a layer that claims it journals three entries.
    void gesture(int id = 1) {
        runner.touchDown(id, {10, 10});
        runner.touchMove(id, {20, 10});
        runner.touchUp(id, {30, 10});
    }
    Scene* scene = nullptr;
    Journal journal;
};

TEST_F(TouchTest, PriorityClaimingAndSwallowingDecideWhoHearsAGesture) {
    struct Who {
        int priority;
        bool swallows, claims;
    };
    struct Case {
        const char* what;
        Who a, b;
        Journal expected;
    };
    // Lower numbers hear a touch first, so in the second case b at 0 beats a at 10 although a was
    // added earlier. In the third a declines and hears nothing more, b claims without swallowing,
    // and so the palm still gets its turn. In the last b does swallow, which silences the palm but
    // not a, who had claimed before.
    const Case cases[] = {
        {"the first claimer swallows",
         {-10, true, true},
         {0, true, true},
         {"a:began:1", "a:moved:1", "a:ended:1"}},
        {"priority beats registration order",
         {10, true, true},
         {0, true, true},
         {"b:began:1", "b:moved:1", "b:ended:1"}},
        {"a decliner passes the touch on, the palm hears what nobody swallowed",
         {-10, true, false},
         {0, false, true},
         {"a:began:1", "b:began:1", "palm:began:1", "b:moved:1", "palm:moved:1", "b:ended:1",
          "palm:ended:1"}},
        {"claimers that do not swallow share the gesture",
         {-10, false, true},
         {0, true, true},
         {"a:began:1", "b:began:1", "a:moved:1", "b:moved:1", "a:ended:1", "b:ended:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the layers of the previous case also ends their registration. The journal is
        // cleared afterwards, so each case starts from nothing.
        scene->removeAllChildren();
        journal.clear();
        finger("a", c.a.priority, c.a.swallows, c.a.claims);
        finger("b", c.b.priority, c.b.swallows, c.b.claims);
        scene->addChild(createNode<Palm>(&journal));  // standard delegate, priority 0
        gesture();
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(TouchTest, EachFingerGoesToWhoeverClaimedIt) {
    Finger* a = finger("a", -10, true);
    a->oneAtATime = true;  // like a button: a second finger is not claimed
    finger("b", 0, true);
    runner.touchDown(1, {0, 0});
    runner.touchDown(2, {5, 5});
    runner.touchMove(2, {6, 6});
    runner.touchUp(1, {0, 0});
    runner.touchUp(2, {6, 6});
    // b hears nothing of finger 1, which a swallowed. Finger 2 is offered to a, declined and
    // claimed by b, and from then on its calls skip a.
    EXPECT_EQ(journal, (Journal{"a:began:1", "a:began:2", "b:began:2", "b:moved:2", "a:ended:1",
                                "b:ended:2"}));
    EXPECT_EQ(director().touchDispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, CancelForEverybodyLetsAViewTakeTheGestureOverFromAButton) {
    // At -130 the view hears a touch before the button at -128, and as it does not swallow, both
    // of them claim it.
    Finger* view = finger("view", -130, false);
    finger("button", -128, true);
    TouchDispatcher& d = director().touchDispatcher();
    runner.touchDown(1, {0, 0});
    Touch* touch = nullptr;
    // Set only after finger 1 went down, so the touch caught here is finger 2's.
    view->onBegan = [&](Touch* t) { touch = t; };
    runner.touchDown(2, {1, 1});
    ASSERT_NE(touch, nullptr);
    journal.clear();
    // The view decides the second finger drags: the button under it must let go.
    d.cancelTouchForAll(touch);
    // Must follow the cancel, which drops every claim on the touch, the view's own included.
    // Claiming first would be undone, and nobody would get the move and the lift.
    d.claimTouch(view, touch);
    runner.touchMove(2, {40, 0});
    runner.touchUp(2, {40, 0});
    EXPECT_EQ(journal,
              (Journal{"view:cancelled:2", "button:cancelled:2", "view:moved:2", "view:ended:2"}));
}

TEST_F(TouchTest, DelegatesAddedOrRemovedDuringDispatchTakeEffectSafely) {
    Finger* a = finger("a", -10, false);
    Finger* b = finger("b", 0, true);
    Finger* late = Finger::create("late", &journal, -20, true, true);
    a->onBegan = [&](Touch*) {
        b->removeFromParent();  // b unregisters at once: it hears nothing more
        scene->addChild(late);  // late registers now but waits for the next touch
    };
    runner.touchDown(1, {0, 0});
    runner.touchUp(1, {0, 0});
    // Without this the second touch would remove b and add `late` once more, although `late`
    // already has a parent.
    a->onBegan = nullptr;
    runner.touchDown(2, {0, 0});
    runner.touchUp(2, {0, 0});
    // For touch 2 `late` comes first with -20 and swallows, so a hears nothing of it.
    EXPECT_EQ(journal, (Journal{"a:began:1", "a:ended:1", "late:began:2", "late:ended:2"}));
}

TEST_F(TouchTest, ADelegateMayRemoveItselfWhileHandlingItsTouch) {
    CountedNode::alive = 0;
    Finger* a = finger("a", 0, true);
    // The child serves as a witness: it belongs to the layer, so its count drops to 0 only if the
    // layer itself is destroyed.
    a->addChild(CountedNode::create());
    a->onEnded = [a](Touch*) { a->removeFromParent(); };
    // Drains the pool; otherwise its reference would keep the layer alive past the removal and the
    // count would stay at 1.
    runner.runFrame();  // only the tree holds the layer now
    gesture();
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_FALSE(director().touchDispatcher().isRegistered(static_cast<TargetedTouchDelegate*>(a)));
}

TEST_F(TouchTest, LayersHearTouchesOnlyWhileRunning) {
    Finger* off = Finger::create("off", &journal, 0, true, true);  // enabled but not in a scene
    RefPtr<Finger> keep(off);
    gesture();
    EXPECT_TRUE(journal.empty());
    scene->addChild(off);
    // Switching touch off and on while the layer runs takes effect at once, without leaving the
    // scene.
    off->setTouchEnabled(false);
    gesture();
    EXPECT_TRUE(journal.empty());
    off->setTouchEnabled(true);
    gesture();
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(TouchTest, HeldBackTouchesStillReleaseWhatWasClaimedBefore) {
    finger("a", 0, true);
    TouchDispatcher& d = director().touchDispatcher();
    runner.touchDown(1, {0, 0});
    d.setDispatchEnabled(false);  // a transition starts
    // Goes down while dispatch is held back, so nobody claims it and its lift is not heard either.
    // Finger 1 was claimed earlier and still gets its move and end, so the layer is not left
    // waiting for them.
    runner.touchDown(2, {0, 0});
    runner.touchMove(1, {3, 0});
    runner.touchUp(1, {3, 0});
    runner.touchUp(2, {0, 0});
    d.setDispatchEnabled(true);
    EXPECT_EQ(journal, (Journal{"a:began:1", "a:moved:1", "a:ended:1"}));
}

// A recorder sees every finger call as it comes in, taken by a delegate or not, and the calls
// it saw, fed in again, make the delegates hear the same again.
TEST_F(TouchTest, TheInputObserverSeesEveryFingerCallAndFeedingThemAgainRepeatsTheGesture) {
    struct Call {
        TouchPhase phase;
        int id;
        Point at;
    };
    std::vector<Call> calls;
    TouchDispatcher& d = director().touchDispatcher();
    d.setInputObserver(
        [](void* log, TouchPhase phase, int id, Point at) {
            // The observer is a plain function pointer, so the lambda captures nothing; the vector
            // comes back through the untyped pointer registered beside it.
            static_cast<std::vector<Call>*>(log)->push_back(Call{phase, id, at});
        },
        &calls);
    finger("a", 0, true);
    runner.touchDown(1, {0, 0});
    runner.touchMove(1, {4, 0});
    runner.touchMove(7, {1, 1});  // a finger never seen going down: nobody hears it
    runner.touchDown(2, {9, 9});
    d.cancelAllTouches();  // one cancel per finger down
    // Also needed for the replay below: with the observer still set, each call fed in would append
    // to `calls` while the loop walks it.
    d.setInputObserver(nullptr, nullptr);
    runner.touchDown(3, {0, 0});  // not observed any more
    runner.touchUp(3, {0, 0});

    // Finger 7 appears with its move, as it was reported, but gets no cancel because it was never
    // down.
    const std::vector<std::pair<TouchPhase, int>> seen = {
        {TouchPhase::Began, 1}, {TouchPhase::Moved, 1},     {TouchPhase::Moved, 7},
        {TouchPhase::Began, 2}, {TouchPhase::Cancelled, 1}, {TouchPhase::Cancelled, 2}};
    // An assertion that stops the test, since the loop below indexes both lists by the same i.
    ASSERT_EQ(calls.size(), seen.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].phase, seen[i].first) << i;
        EXPECT_EQ(calls[i].id, seen[i].second) << i;
    }
    EXPECT_EQ(calls[1].at, Point(4, 0));

    // Finger 3 left two entries, began and ended, but was not recorded; they must go before the
    // journal can be compared with the replay.
    journal.erase(journal.end() - 2, journal.end());  // finger 3's gesture
    const Journal first = journal;
    journal.clear();
    for (const Call& c : calls) {
        switch (c.phase) {
            case TouchPhase::Began: d.touchDown(c.id, c.at); break;
            case TouchPhase::Moved: d.touchMove(c.id, c.at); break;
            case TouchPhase::Ended: d.touchUp(c.id, c.at); break;
            case TouchPhase::Cancelled: d.touchCancel(c.id, c.at); break;
        }
    }
    EXPECT_EQ(journal, first);
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST_F(TouchTest, BackKeyReachesLayersThatAskedForItWhileTheyRun) {
    struct Keys : Layer {
        int* count;
        explicit Keys(int* c) : count(c) {}
        void keyBackClicked() override { ++*count; }
    };
    int heard = 0, deaf = 0, offStage = 0;
    auto* listening = createNode<Keys>(&heard);
    listening->setKeypadEnabled(true);
    scene->addChild(listening);
    scene->addChild(createNode<Keys>(&deaf));
    // Asked for the key but never joins a scene, while the layer counting `deaf` runs without
    // having asked. Both conditions are needed to hear it.
    RefPtr<Keys> notRunning = createNode<Keys>(&offStage);
    notRunning->setKeypadEnabled(true);
    runner.pressBack();
    listening->removeFromParent();
    // The second press comes after the removal, so `heard` stays at 1.
    runner.pressBack();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(deaf, 0);
    EXPECT_EQ(offStage, 0);
}

}  // namespace
}  // namespace glint::test
