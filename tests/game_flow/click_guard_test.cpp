// The shared click guard and the delayed calls, on a bare running scene.
#include "game_fixture.h"

#include "board/hNode.h"
#include "record/PageData.h"
#include "screens/h_call.h"

#include "glint/audio.h"
#include "glint/scene.h"

namespace {

// Never launches the app: the guard sits on a plain scene, so no game page presses it or takes it
// over in between.
class GuardTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = glint::Scene::create();
        glint::Director::instance().runWithScene(scene);
        frames(1);
        guard = hNode::takeOver(scene);
    }
    // Counts the menu clicks since the previous call, as it empties the audio engine's whole call
    // list after reading it.
    int clicks() {
        int n = 0;
        for (const std::string& call : glint::AudioEngine::shared().calls())
            if (call == "playEffect music/menu.wav") ++n;
        glint::AudioEngine::shared().clearCalls();
        return n;
    }
    glint::Scene* scene = nullptr;
    hNode* guard = nullptr;
};

}  // namespace

// A second press is refused only while the lock time runs and the clock's second is unchanged. A
// frame adds 16667 microseconds: from 0.99 s one frame crosses into the next second and is
// accepted, from 0.1 s it is not. Four frames from 0.1 s stay in the same second, so there the
// lock time alone has ended.
TEST_F(GuardTest, ASecondPressWithinTheLockTimeOfTheSameSecondIsRefused) {
    struct Case {
        const char* what;
        int64_t secondFraction;  // microseconds into a second of the first press
        int framesBetween;
        bool accepted;
    };
    const Case cases[] = {
        {"one frame later, same second", 100000, 1, false},
        {"within the lock time, next second", 990000, 1, true},
        {"after the lock time (4 frames), same second", 100000, 4, true},
    };
    for (const Case& c : cases) {
        setWallClock((wallSeconds() + 10) * 1000000 + c.secondFraction);
        frames(10);  // well clear of the previous case's lock
        // The ten frames moved the clock by 166670 microseconds, so it is set again to put the
        // first press exactly on its fraction.
        setWallClock((wallSeconds() + 1) * 1000000 + c.secondFraction);
        ASSERT_TRUE(guard->lock(false)) << c.what;
        frames(c.framesBetween);
        EXPECT_EQ(guard->lock(false), c.accepted) << c.what;
    }
}

TEST_F(GuardTest, HoldsRefuseEveryPressUntilTheyEnd) {
    guard->hold();
    frames(30);
    EXPECT_FALSE(guard->lock(true));
    guard->unhold();
    EXPECT_TRUE(guard->lock(true));

    // Lets the lock of the press just accepted run out, so that only the timed hold can refuse the
    // next one.
    frames(10);
    guard->holdFor(0.25f);
    frames(14);
    EXPECT_FALSE(guard->lock(true)) << "a quarter second is 15 frames";
    frames(2);
    EXPECT_TRUE(guard->lock(true));

    // The next screen takes the guard over without the old screen's hold.
    guard->hold();
    glint::Scene* next = glint::Scene::create();
    EXPECT_EQ(hNode::takeOver(next), guard);
    EXPECT_EQ(guard->parent(), next);
    EXPECT_FALSE(guard->isHeld());
}

// The two presses with true come with no frame between them and both click; the one with false
// stays silent, hence two clicks from three calls.
TEST_F(GuardTest, EveryPressClicksWhileSoundIsOnRefusedOrNot) {
    clicks();
    guard->lock(true);
    guard->lock(true);
    guard->lock(false);
    EXPECT_EQ(clicks(), 2);

    PageData::shareData()->sound = 0;
    // The switch is copied on takeover, so the guard has to be taken over again after the record
    // changes.
    hNode::takeOver(scene);
    frames(10);
    guard->lock(true);
    EXPECT_EQ(clicks(), 0) << "the screen copied the record's sound switch";
}

namespace {

// Records the frame each call came on.
class Receiver : public glint::Node {
  public:
    void first(glint::Node*) { firstAt = frame; }
    void second(glint::Node*) { secondAt = frame; }
    // -1 stands for a call that has not come.
    int frame = 0, firstAt = -1, secondAt = -1;
};

}  // namespace

TEST_F(GuardTest, DelayedCallsRunOnTheirFramesOnceArmed) {
    h_call* calls = h_call::create();
    scene->addChild(calls);
    Receiver* receiver = glint::createNode<Receiver>();
    scene->addChild(receiver);
    glint::Node* key = glint::Node::create();
    scene->addChild(key);
    ASSERT_TRUE(calls->addCall(new call_fun<Receiver, glint::Node, glint::Node>(
        key, receiver, key, key, &Receiver::first, &Receiver::second, 5, 45)));
    // Its delays of 1 and 1 differ from the first entry's, so if it had replaced that entry the
    // frames checked below would show it.
    EXPECT_FALSE(calls->addCall(new call_fun<Receiver, glint::Node, glint::Node>(
        key, receiver, key, key, &Receiver::first, &Receiver::second, 1, 1)))
        << "one entry per key";
    EXPECT_FALSE(calls->call(scene)) << "a node without an entry";

    // The delays count from call(), not from addCall(): these three frames must not shorten the 5
    // and 45.
    frames(3);
    ASSERT_TRUE(calls->call(key));
    EXPECT_FALSE(calls->call(key)) << "armed already";
    // The number is set before its frame runs, so a call made during the fifth frame after arming
    // records 5. Sixty frames also carry the entry past its last call at 45, which lets it be
    // armed again.
    for (receiver->frame = 1; receiver->frame <= 60; ++receiver->frame) frames(1);
    EXPECT_EQ(receiver->firstAt, 5);
    EXPECT_EQ(receiver->secondAt, 45);
    EXPECT_TRUE(calls->call(key)) << "it has run to its end";
}
