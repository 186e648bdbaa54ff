// The headless backend: scripted input arrives before its frame, and the same inputs always
// give the same frames.
#include <bit>
#include <cstring>

#include "engine_test.h"
#include "glint/hash.h"

namespace glint::test {
namespace {

using HeadlessTest = EngineTest;

// A board-like layer: taps start chains of actions, a timer reshuffles pieces, pieces remove
// themselves when they finish.
class Playground : public Layer {
  public:
    // Lays out 40 pieces as 8 columns and 5 rows, 90 points apart: piece 39 goes to (7 * 90, 4 *
    // 90) = (630, 360). Touches are taken one by one, and the pieces are reshuffled every quarter
    // second.
    bool init() override {
        Layer::init();
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        for (int i = 0; i < 40; ++i) spawn(Point(float(i % 8) * 90.f, float(i / 8) * 90.f));
        schedule(
            ScheduleKey::named("shuffle"), [this](float) { shuffle(); }, 0.25f);
        return true;
    }
    // Returning true claims the touch, which is what brings its later moves to touchMoved().
    bool touchBegan(Touch* t, Event*) override {
        spawn(t->location());
        return true;
    }
    // Pieces remove themselves, so the list can be empty by the time a finger moves.
    void touchMoved(Touch* t, Event*) override {
        if (Node* last = children().empty() ? nullptr : children().back()) {
            last->setPosition(t->location());
        }
    }
    // Folds each piece's state into one number in child order, so a piece missing or in another
    // place in the list also changes the result. Floats go in by their bits, not rounded, so the
    // smallest drift between two runs shows.
    uint64_t hash() const {
        Fnv1a h;
        auto bits = [](float v) { return static_cast<int64_t>(std::bit_cast<uint32_t>(v)); };
        for (const Node* c : children()) {
            const Point p = c->position();
            h.word(bits(p.x)).word(bits(p.y)).word(bits(c->scaleX())).word(bits(c->rotation()));
            h.word(c->opacity());
        }
        return h.value();
    }

  private:
    // A linear congruential step whose unsigned arithmetic wraps at 2^32. Each call moves the seed
    // on, so one call more or fewer changes every later choice; equal runs need the same calls in
    // the same order.
    uint32_t next() { return seed_ = seed_ * 1664525u + 1013904223u; }
    void spawn(Point at) {
        Sprite* s = Sprite::create();
        s->setContentSize(Size(80, 80));
        s->setPosition(at);
        addChild(s, int(next() % 5));
        // Gives 0.1 to 0.55 s in steps of 0.05. The chain plays the move with the turn, then the
        // fade, then the scaling, 3 * d at most, or ends after 2 * d with the piece removing
        // itself.
        float d = 0.1f + float(next() % 10) * 0.05f;
        s->runAction(Sequence::create({
            Spawn::create({MoveBy::create(d, Vec2(float(next() % 50), -float(next() % 50))),
                           RotateBy::create(d, float(next() % 360))}),
            FadeTo::create(d, uint8_t(next() % 256)),
            next() % 3 == 0 ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                            : static_cast<FiniteTimeAction*>(ScaleTo::create(d, 1.5f)),
        }));
    }
    void shuffle() {
        const auto& kids = children();
        // Keeps the remainder below from dividing by zero when no piece is left, and a lone piece
        // has none to change places with.
        if (kids.size() < 2) return;
        Node* a = kids[next() % kids.size()];
        // Both picks can fall on the same piece, which then simply moves to where it already is.
        Node* b = kids[next() % kids.size()];
        Point pa = a->position();
        a->runAction(MoveTo::create(0.2f, b->position()));
        b->runAction(MoveTo::create(0.2f, pa));
    }
    // A fixed start, so each new board draws the same sequence.
    uint32_t seed_ = 12345;
};

uint64_t playScript(HeadlessRunner& runner) {
    // Both runs use the one Director, so the first run's scene and state have to be cleared before
    // the second starts.
    Director::instance().reset();
    auto* scene = Scene::create();
    auto* board = createNode<Playground>();
    scene->addChild(board);
    Director::instance().runWithScene(scene);
    runner.script(20, InputEvent::down(1, {100, 100}));
    // One move for each of frames 21 to 39, with x going from 121 to 139, between the finger's
    // down at frame 20 and its up at 40.
    for (uint64_t f = 21; f < 40; ++f) runner.script(f, InputEvent::move(1, {100.f + f, 90.f}));
    runner.script(40, InputEvent::up(1, {140, 90}));
    runner.tap({300, 300});  // before frames 1 and 2
    runner.script(90, InputEvent::down(2, {10, 600}));
    runner.script(91, InputEvent::cancel(2, {10, 600}));
    runner.runFrames(300);
    return board->hash();
}

TEST_F(HeadlessTest, TheSameInputsGiveTheSameFrames) {
    // Each run has a runner of its own, so frame numbers start afresh and the script's fixed
    // numbers mean the same frames in both.
    HeadlessRunner first, second;
    uint64_t a = playScript(first);
    uint64_t b = playScript(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.frame(), 300u);
    // The clock advances by a fixed interval per frame, so the time depends on the number of
    // frames and not on how fast the machine runs them.
    EXPECT_DOUBLE_EQ(first.virtualTime(), 300.0 * double(HeadlessRunner::kFrameInterval));
}

TEST_F(HeadlessTest, ScriptedEventsArriveJustBeforeTheirFrame) {
    struct Probe : Layer {
        std::vector<std::string> log;
        HeadlessRunner* runner = nullptr;
        bool touchBegan(Touch*, Event*) override {
            log.push_back("down@" + std::to_string(runner->frame()));
            return true;
        }
        void keyBackClicked() override { log.push_back("back@" + std::to_string(runner->frame())); }
        void update(float) override { log.push_back("update@" + std::to_string(runner->frame())); }
    };
    Scene* scene = start();
    auto* probe = createNode<Probe>();
    probe->runner = &runner;
    probe->setTouchMode(TouchMode::OneByOne);
    probe->setTouchEnabled(true);
    probe->setKeypadEnabled(true);
    scene->addChild(probe);
    probe->scheduleUpdate();
    // The script takes absolute frame numbers, so they are counted from wherever the runner stands
    // after start().
    uint64_t f = runner.frame();
    runner.script(f + 2, InputEvent::back());
    runner.script(f + 2, InputEvent::down(1, {1, 1}));
    runner.runFrames(2);
    // Frame f + 1 has only its update. At f + 2 the two events come in the order they were
    // scripted, both ahead of the update, and the runner already gives the new frame's number
    // while delivering them.
    EXPECT_EQ(probe->log, (std::vector<std::string>{
                              "update@" + std::to_string(f + 1), "back@" + std::to_string(f + 2),
                              "down@" + std::to_string(f + 2), "update@" + std::to_string(f + 2)}));
    EXPECT_EQ(runner.pendingEvents(), 0u);
}

TEST_F(HeadlessTest, BackgroundStopsFramesButTheVirtualClockRuns) {
    struct App : Application {
        int launched = 0, background = 0, foreground = 0;
        bool didFinishLaunching() override {
            ++launched;
            Director::instance().runWithScene(Scene::create());
            return true;
        }
        // The application itself stops the animation here and starts it again on return; the
        // runner goes on counting in between.
        void didEnterBackground() override {
            ++background;
            Director::instance().stopAnimation();
        }
        void willEnterForeground() override {
            ++foreground;
            Director::instance().startAnimation();
        }
    } app;
    ASSERT_TRUE(runner.launch(app));
    runner.runFrames(10);
    runner.enterBackground();
    runner.runFrames(10);
    // The runner has passed 20 frames by now, but the last 10 never reached the director. After 5
    // more the director has 15 and the runner 25.
    EXPECT_EQ(director().frameCount(), 10u);
    runner.enterForeground();
    runner.runFrames(5);
    EXPECT_EQ(director().frameCount(), 15u);
    EXPECT_EQ(runner.frame(), 25u);
    EXPECT_EQ(app.launched + app.background + app.foreground, 3);
    EXPECT_EQ(Application::current(), &app);
}

TEST_F(HeadlessTest, RunUntilStopsWhenTheConditionHolds) {
    Scene* scene = start();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.5f, Point(10, 0)));
    // The move takes 0.5 s, about 30 frames, so the limit of 100 is there only to end the loop if
    // the node never arrives.
    EXPECT_TRUE(runner.runUntil([&] { return n->position().x >= 10.f; }, 100));
    // The finished action is dropped in the same frame that brings the node to its goal, not one
    // frame later.
    EXPECT_EQ(n->runningActionCount(), 0u);
    // A condition that never holds uses up its 5 frames and gives false.
    EXPECT_FALSE(runner.runUntil([] { return false; }, 5));
}

}  // namespace
}  // namespace glint::test
