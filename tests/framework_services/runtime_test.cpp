// Exit hooks, the frame-time clamp and the action helpers, on the real director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glint/actions.h"
#include "glint/director.h"
#include "glint/node.h"
#include "glint/scene.h"
#include "kexovo.h"

namespace {

// As a float this is 0.016666668, the value the clamp test expects back for a stalled frame, so
// the two must stay equal.
constexpr float kFrame = 1.0f / 60.0f;

// Global because a hook receives nothing but its void* argument; it outlives each fixture, hence
// the clear in SetUp.
std::vector<std::string> g_ran;

// The argument must point to a NUL-terminated string, which is copied into g_ran at the moment the
// hook runs.
void record(void* arg) { g_ran.push_back(static_cast<const char*>(arg)); }

// A scene running on a fresh director, with a node in it.
class RuntimeTest : public ::testing::Test {
  protected:
    // The one frame at the end is run before the test body starts, so frames counted there begin
    // on a scene that has already been through the loop.
    void SetUp() override {
        glint::Director::instance().reset();
        g_ran.clear();
        scene = glint::Scene::create();
        node = glint::Node::create();
        scene->addChild(node);
        glint::Director::instance().runWithScene(scene);
        frames(1);
    }
    void TearDown() override { glint::Director::instance().reset(); }
    // Time is passed in and not measured, so 30 frames are half a second however fast the test
    // runs.
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) glint::Director::instance().mainLoop(dt);
    }
    // Plain pointers that own nothing: the node is handed to the scene and the scene to the
    // director, so neither should be used after a reset or shutdown.
    glint::Scene* scene = nullptr;
    glint::Node* node = nullptr;
};

// Receives kx_scheduleOnce's call.
class Receiver : public glint::Ref {
  public:
    // Keeps the bare pointer for comparison only; frame is overwritten on each call and so tells
    // when the latest one came.
    void fire(glint::Ref* object) {
        calls.push_back(object);
        frame = glint::Director::instance().frameCount();
    }
    std::vector<glint::Ref*> calls;
    uint64_t frame = 0;
};

// Counts what the director draws.
class CountingRenderer : public glint::RenderContext {
  public:
    // Counting begun frames is enough to detect a draw, which is why drawQuads can stay empty and
    // no graphics device is needed.
    void beginFrame() override { ++frames; }
    void drawQuads(const glint::Texture*, glint::BlendFunc, const glint::Quad*, size_t) override {}
    int frames = 0;
};

}  // namespace

// C is added through KXHookClass directly and still follows A and B, so both ways of registering
// feed one ordered list. The order is checked after one more pass of the loop following end().
TEST_F(RuntimeTest, ExitHooksRunOnceInRegistrationOrderWhenTheDirectorEnds) {
    kx_atexit(record, const_cast<char*>("A"));
    kx_atexit(record, const_cast<char*>("B"));
    KXHookClass::shareKXHookClass()->addHook(record, const_cast<char*>("C"));
    frames(3);
    EXPECT_TRUE(g_ran.empty());
    glint::Director::instance().end();
    frames(1);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"A", "B", "C"}));
    // A later registration starts a fresh registry; the host's shutdown before exit runs it.
    glint::Director::instance().reset();
    // g_ran is not cleared here, so the expected list also proves that A, B and C do not run a
    // second time.
    kx_atexit(record, const_cast<char*>("D"));
    glint::Director::instance().shutdown();
    EXPECT_EQ(g_ran, (std::vector<std::string>{"A", "B", "C", "D"}));
}

// The clamp is ticked by hand, without the director. The limit is strict: 0.2 passes unchanged,
// while 0.2000001, a different float, already becomes 1/60, just like 0.25 and 5.0.
TEST_F(RuntimeTest, ClampPassesStallsOnAsOneNormalFrame) {
    glint::RefPtr<KXScheduler> clamp = KXScheduler::create();
    std::vector<float> seen;
    glint::RefPtr<glint::Node> target = glint::Node::create();
    clamp->scheduleUpdate(target.get(), 0, false, [&seen](float dt) { seen.push_back(dt); });
    for (float dt : {0.25f, 0.2f, kFrame, 5.0f, 0.2000001f}) clamp->tick(dt);
    EXPECT_EQ(seen, (std::vector<float>{0.016666668f, 0.2f, kFrame, 0.016666668f, 0.016666668f}));
}

TEST_F(RuntimeTest, InstalledClampKeepsActionsRunning) {
    __kx_install_frame_clamp();
    // Read before the next frame and compared at the end, so the second install must leave the
    // first scheduler in place and not build another.
    glint::Scheduler* installed = glint::Director::instance().scheduler();
    frames(1);
    ASSERT_NE(dynamic_cast<KXScheduler*>(glint::Director::instance().scheduler()), nullptr);
    __kx_install_frame_clamp();
    frames(1);
    EXPECT_EQ(glint::Director::instance().scheduler(), installed);

    // A one-second move survives a 3 s stall as one frame of progress.
    node->runAction(glint::MoveBy::create(1.0f, glint::Vec2(60.f, 0.f)));
    // Unclamped, 3 s would finish the move at x = 60. Clamped to 1/60 s it advances 60 / 60 = 1
    // unit, and the 59 frames below complete the second.
    frames(1, 3.0f);
    EXPECT_NEAR(node->position().x, 1.0f, 1e-3f);
    frames(59);
    EXPECT_FLOAT_EQ(node->position().x, 60.0f);
}

TEST_F(RuntimeTest, ScheduleOnceCallsTheSelectorWithTheObjectAfterTheDelay) {
    // RefPtr holds receiver and payload for the whole test, whatever the sequence does with its
    // pointers once it has finished.
    glint::RefPtr<Receiver> receiver(glint::autoreleased(new Receiver()));
    glint::RefPtr<glint::Node> payload = glint::Node::create();
    uint64_t start = glint::Director::instance().frameCount();
    glint::Sequence* sequence =
        kx_scheduleOnce(node, 0.5f, receiver.get(), &Receiver::fire, payload.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->isRunning());
    // 0.5 s at 60 frames a second is 30 frames: nothing may happen after 29, and the call must
    // come on the next one.
    frames(29);
    EXPECT_TRUE(receiver->calls.empty());
    frames(1);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0], payload.get());
    EXPECT_EQ(receiver->frame, start + 30);
    frames(60);
    EXPECT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(kx_scheduleOnce(nullptr, 0.5f, receiver.get(), &Receiver::fire, payload.get()),
              nullptr);
}

// The factors multiply the scale found at the call: 2.0 * 1.05 = 2.1 and 1.0 * 0.98 = 0.98 for the
// squash, 2.0 * 0.95 = 1.9 and 1.0 * 1.02 = 1.02 for the stretch. The first leg gets only half of
// t1 because it starts from the middle, 2.0, and not from 1.9.
TEST_F(RuntimeTest, ButtonPulseSquashesAroundTheScaleAtTheCall) {
    node->setScaleX(2.0f);
    node->setScaleY(1.0f);
    kx_repeat_scale_button(node, 0.5f, 1.0f, 0.5f, true);
    struct Step {
        int frames;
        float sx, sy;
    } steps[] = {
        {30, 2.0f, 1.0f},   // the delay
        {30, 2.1f, 0.98f},  // t1 / 2 to the squash
        {30, 1.9f, 1.02f},  // t2 to the stretch
        {60, 2.1f, 0.98f},  // t1 back
        {30, 1.9f, 1.02f},  // and again
    };
    // The rows add up, each starting where the previous one stopped, so changing one frame count
    // shifts all the later checks.
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_NEAR(node->scaleX(), s.sx, 1e-4f);
        EXPECT_NEAR(node->scaleY(), s.sy, 1e-4f);
    }
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(RuntimeTest, DrawScreenNoUpdateDrawsTwiceWithoutAdvancing) {
    CountingRenderer renderer;
    glint::Director::instance().setRenderContext(&renderer);
    node->runAction(glint::MoveBy::create(1.0f, glint::Vec2(60.f, 0.f)));
    frames(1);
    int drawn = renderer.frames;
    uint64_t frame = glint::Director::instance().frameCount();
    float x = node->position().x;

    // The move is still running, so an unchanged position shows that drawing did not step the
    // actions.
    kx_draw_screen_no_update();
    EXPECT_EQ(renderer.frames, drawn + 2);
    EXPECT_EQ(glint::Director::instance().frameCount(), frame);
    EXPECT_EQ(node->position().x, x);
    EXPECT_FALSE(glint::Director::instance().isPaused());

    // The helper must leave the pause state as it found it, so it is tried once running and once
    // paused.
    glint::Director::instance().pause();
    kx_draw_screen_no_update();
    EXPECT_TRUE(glint::Director::instance().isPaused());
    EXPECT_EQ(renderer.frames, drawn + 4);
    // The renderer is a local object and must be detached before it goes out of scope.
    glint::Director::instance().setRenderContext(nullptr);
    __doMyBGEvent();
}
