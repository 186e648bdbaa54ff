// Reference counting and the per-frame autorelease pool.
#include "engine_test.h"

namespace glint::test {
namespace {

using AutoreleaseTest = EngineTest;

TEST_F(AutoreleaseTest, CreatedObjectsDieAtTheEndOfTheFrameUnlessSomebodyKeepsThem) {
    Scene* scene = start();
    // The counter is static and shared by the tests, so it is reset after start() to count only
    // the nodes made below.
    CountedNode::alive = 0;
    CountedNode* loose = CountedNode::create();
    CountedNode* added = CountedNode::create();
    CountedNode* held = CountedNode::create();
    scene->addChild(added);
    // The handle adds its own reference to the pool's. After the drain `added` is left with the
    // scene's reference and `held` with this one.
    RefPtr<CountedNode> handle(held);
    EXPECT_EQ(CountedNode::alive, 3);
    EXPECT_EQ(loose->referenceCount(), 1u);  // only the pool owns it

    runner.runFrame();
    EXPECT_EQ(CountedNode::alive, 2);  // `loose` went with the pool
    EXPECT_EQ(added->referenceCount(), 1u);
    EXPECT_EQ(handle->referenceCount(), 1u);

    added->removeFromParent();
    handle = nullptr;
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(AutoreleaseTest, ObjectsCreatedDuringAFrameLiveUntilItsEnd) {
    Scene* scene = start();
    CountedNode::alive = 0;
    // Starts at -1 so that a callback that never ran cannot be mistaken for a count of 0.
    int seenAlive = -1;
    scene->scheduleOnce(
        ScheduleKey::named("make"),
        [&](float) {
            CountedNode::create();
            seenAlive = CountedNode::alive;
        },
        0.f);
    runner.runFrame();
    EXPECT_EQ(seenAlive, 1);
    EXPECT_EQ(CountedNode::alive, 0);
}

// Destructors that autorelease more objects are served by the same drain.
class Chain : public Ref {
  public:
    explicit Chain(int depth) : depth_(depth) { ++alive; }
    // Runs while the pool is draining and puts a new object into it, so a drain that walked only
    // the entries present at its start would leave the rest alive. Depth 5 makes six objects in
    // turn, 5 down to 0.
    ~Chain() override {
        --alive;
        if (depth_ > 0) autoreleased(new Chain(depth_ - 1));
    }
    static inline int alive = 0;

  private:
    int depth_;
};

TEST_F(AutoreleaseTest, DrainReleasesWhatDestructorsAutoreleaseMeanwhile) {
    {
        // Leaving the block destroys the pool, which drains it.
        AutoreleasePool pool;
        autoreleased(new Chain(5));
        EXPECT_EQ(Chain::alive, 1);
    }
    EXPECT_EQ(Chain::alive, 0);
}

TEST_F(AutoreleaseTest, ScopedPoolsNestAndOnlyTheInnermostCollects) {
    CountedNode::alive = 0;
    CountedNode* outer = CountedNode::create();  // base pool
    {
        AutoreleasePool inner;
        CountedNode::create();
        EXPECT_EQ(inner.pendingCount(), 1u);
        EXPECT_TRUE(AutoreleasePool::base().contains(outer));
    }
    EXPECT_EQ(CountedNode::alive, 1);
    AutoreleasePool::base().drain();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(AutoreleaseTest, RefPtrSharesAndMovesOwnership) {
    CountedNode::alive = 0;
    auto* raw = new CountedNode();
    // Takes over the reference that `new` starts with and adds none; the copy into b makes it 2.
    RefPtr<CountedNode> a = RefPtr<CountedNode>::adopt(raw);
    RefPtr<CountedNode> b = a;
    EXPECT_EQ(raw->referenceCount(), 2u);
    // The move hands b's reference over, also to a base type, so the count stays at 2.
    RefPtr<Node> base = std::move(b);
    EXPECT_EQ(raw->referenceCount(), 2u);
    a.reset(raw);  // resetting to the object it holds keeps it alive
    EXPECT_EQ(raw->referenceCount(), 2u);
    a = nullptr;
    base = nullptr;
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace
}  // namespace glint::test
