/*
 * Tests the particle system as a node: when it runs, where its particles are drawn, and what
 * reaches the renderer. Some tests let the scheduler step a running scene, others call update
 * themselves and need no scene. The drawn result is read by visiting the node with a recording
 * context, which keeps the quads, texture and blend of each draw call. Descriptions come from the
 * two helpers below, one plain and one with distinct values for the copy test.
 */
#include "glint/particle_system.h"

#include "engine_test.h"
#include "heap_counter.h"
#include "plain_def.h"
#include "quad_recorder.h"

#include <cmath>

using glint_test::QuadRecorder;

namespace glint::test {
namespace {

using ParticleSystemTest = EngineTest;

// The pool of 200 is larger than any count these tests reach, so the rate and the duration decide
// how many particles there are.
ParticleDef still(float rate, float duration, float life = 10.f) {
    return glint_test::plainDef(rate, duration, 200, life);
}

// Every setting different from its default and from every other.
ParticleDef everyKey() {
    ParticleDef d;
    d.maxParticles = 77;
    d.duration = 1.5f;
    d.mode = EmitterMode::Radius;
    d.emissionRate = 33.f;
    d.angle = 12.f, d.angleVariance = 13.f;
    d.life = 1.25f, d.lifeVariance = 0.5f;
    d.startColor = {0.1f, 0.2f, 0.3f, 0.4f}, d.startColorVariance = {0.01f, 0.02f, 0.03f, 0.04f};
    d.endColor = {0.5f, 0.6f, 0.7f, 0.8f}, d.endColorVariance = {0.05f, 0.06f, 0.07f, 0.08f};
    d.startSize = 21.f, d.startSizeVariance = 2.f, d.endSize = 22.f, d.endSizeVariance = 3.f;
    d.startSpin = 31.f, d.startSpinVariance = 4.f, d.endSpin = 32.f, d.endSpinVariance = 5.f;
    d.sourcePosition = {41.f, 42.f}, d.sourcePositionVariance = {43.f, 44.f};
    d.blendSource = kBlendSrcAlpha, d.blendDestination = kBlendOne;
    // These lists fill the fields by position, so their order must match the order in which the
    // structs declare them.
    d.gravityMode = {{51.f, 52.f}, 53.f, 54.f, 55.f, 56.f, 57.f, 58.f, true};
    d.radiusMode = {61.f, 62.f, 63.f, 64.f, 65.f, 66.f};
    d.textureFileName = "spark.png";
    d.textureImageData = "AAAA";
    return d;
}

// Gives the drawn middle of each quad. The midpoint of two opposite corners is the centre even
// when the quad is turned.
std::vector<Point> centres(Node* root) {
    QuadRecorder rec;
    root->visit(rec, DrawState());
    std::vector<Point> out;
    for (const Quad& q : rec.allQuads()) out.push_back((q.bl.pos + q.tr.pos) * 0.5f);
    return out;
}

TEST_F(ParticleSystemTest, RunsOnTheSchedulerOnlyWhileInTheRunningScene) {
    Scene* scene = start();
    // The reference keeps the system alive while it is off the scene. 60 per second for one second
    // makes 60 in total.
    RefPtr<ParticleSystem> system = ParticleSystem::createWithDef(still(60, 1.f));
    runner.runFrames(10);
    EXPECT_EQ(system->particleCount(), 0u);  // not on stage: nothing runs
    scene->addChild(system);
    runner.runFrames(30);
    EXPECT_EQ(system->particleCount(), 30u);
    system->removeFromParent(false);
    // Off the scene the time stands still, so neither births nor deaths happen here.
    runner.runFrames(30);
    EXPECT_EQ(system->particleCount(), 30u);
    scene->addChild(system);
    // The emission goes on where it stopped: the first 30 are still there and the other 30 are
    // added. The 60 frames are more than it needs, so the emitter must also have ended.
    runner.runFrames(60);
    EXPECT_EQ(system->particleCount(), 60u);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOffItsParent) {
    Scene* scene = start();
    // Removal needs the flag and a finished system. An endless emitter gets there just by being
    // stopped.
    struct Case {
        bool autoRemove;
        bool stop;
        float duration;
        bool removed;
    } cases[] = {{true, false, 0.1f, true},
                 {false, false, 0.1f, false},
                 {true, false, -1.f, false},
                 {true, true, -1.f, true}};
    for (const auto& c : cases) {
        RefPtr<ParticleSystem> system = ParticleSystem::createWithDef(still(60, c.duration, 0.2f));
        system->setAutoRemoveOnFinish(c.autoRemove);
        scene->addChild(system);
        runner.runFrames(10);
        if (c.stop) system->stopSystem();
        // After 10 frames nothing may be removed yet. Emission lasts 0.1 s, about 6 frames, but
        // the particles live 0.2 s, about 12 frames more, and they must be gone first.
        EXPECT_EQ(system->parent(), scene);
        runner.runFrames(20);
        EXPECT_EQ(system->parent() == nullptr, c.removed)
            << c.autoRemove << " " << c.duration << " " << c.stop;
        // The systems that stay are taken off, so the scene is empty for the next row.
        if (system->parent()) system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatEmittedParticlesFollow) {
    // At birth the particle is at (100 + 10, 100 + 20). Then the holder moves by 50 and the
    // emitter by 30 in x: Free ignores both, Relative adds 50 and gives 160, Grouped adds 80 and
    // gives 190.
    struct Case {
        ParticlePositionType type;
        Point expected;  // where the particle is drawn after emitter and holder moved
    } cases[] = {
        {ParticlePositionType::Free, {110, 120}},      // stays where it was emitted
        {ParticlePositionType::Relative, {160, 120}},  // follows the holder, not the emitter
        {ParticlePositionType::Grouped, {190, 120}},   // moves with the emitter
    };
    for (const auto& c : cases) {
        Scene* scene = start();
        Node* holder = Node::create();
        holder->setPosition(100, 100);
        scene->addChild(holder);
        // A duration of one frame makes one particle, so there is one centre to compare.
        ParticleSystem* system = ParticleSystem::createWithDef(still(60, 1.f / 60));
        system->setPositionType(c.type);
        system->setPosition(10, 20);
        holder->addChild(system);
        runner.runFrame();
        ASSERT_EQ(centres(scene), std::vector<Point>{Point(110, 120)});
        system->setPosition(40, 20);
        holder->setPosition(150, 100);
        // No frame runs between the moves and this visit, so the drawing itself has to use the
        // current positions.
        EXPECT_EQ(centres(scene), std::vector<Point>{c.expected}) << int(c.type);
    }
}

TEST_F(ParticleSystemTest, QuadsCarrySizeSpinColourAndTheNodesTint) {
    ParticleDef d = still(60, 1.f / 60);
    d.startSpin = d.endSpin = 90.f;
    d.startColor = d.endColor = Color4F{1, 0.5f, 0, 1};
    RefPtr<Texture> texture = Texture::createWithImage(Image(4, 4, {255, 255, 255, 255}));
    RefPtr<ParticleSystem> system = ParticleSystem::createWithDef(d, texture);
    // One direct step gives birth to the particle. No scene is needed for this.
    system->update(1.f / 60);
    // The node's tint multiplies the particle's colour: alpha 1 with opacity 128 gives 128, while
    // green 0.5 becomes 128 by itself.
    system->setOpacity(128);
    QuadRecorder rec;
    system->visit(rec, DrawState());
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].texture, texture.get());
    const Quad& q = rec.calls[0].quads[0];
    // A quarter turn clockwise: the picture's bottom-left corner goes to the top-left.
    EXPECT_NEAR(q.bl.pos.x, -5.f, 1e-4);
    EXPECT_NEAR(q.bl.pos.y, 5.f, 1e-4);
    EXPECT_NEAR(q.tr.pos.x, 5.f, 1e-4);
    EXPECT_NEAR(q.tr.pos.y, -5.f, 1e-4);
    EXPECT_EQ(q.bl.color, (Color4B{255, 128, 0, 128}));
    // The texture coordinates stay with their corner when the quad turns. The bottom-left corner
    // still has u 0 and v 1, as v grows downwards in the picture.
    EXPECT_EQ(q.bl.u, 0.f);
    EXPECT_EQ(q.bl.v, 1.f);
}

TEST_F(ParticleSystemTest, BlendFollowsTheDescriptionAndTheTexturesAlpha) {
    // In a premultiplied picture the colour already contains the alpha. Multiplying by source
    // alpha again would darken it, so the source factor becomes one, and a factor that is already
    // one stays.
    struct Case {
        int src, dst;
        bool premultiplied;
        BlendFunc drawn;
    } cases[] = {
        {kBlendSrcAlpha, kBlendOne, true, {1, 1}},  // additive on a premultiplied picture
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, true, BlendFunc::premultiplied()},
        {kBlendSrcAlpha, kBlendOne, false, BlendFunc::additive()},
        {kBlendOne, kBlendOne, true, {1, 1}},
    };
    for (const auto& c : cases) {
        ParticleDef d = still(60, 1.f / 60);
        d.blendSource = c.src, d.blendDestination = c.dst;
        RefPtr<Texture> texture = Texture::createWithImage(Image(2, 2, {255, 255, 255, 255}));
        texture->setPremultipliedAlpha(c.premultiplied);
        RefPtr<ParticleSystem> system = ParticleSystem::createWithDef(d, texture);
        // The getter gives the factors of the description. The change for premultiplied alpha
        // shows up just in what is drawn.
        EXPECT_EQ(system->blendFunc(), (BlendFunc{uint32_t(c.src), uint32_t(c.dst)}));
        system->update(1.f / 60);
        QuadRecorder rec;
        system->visit(rec, DrawState());
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].blend, c.drawn) << c.src << " " << c.dst << " " << c.premultiplied;
    }
}

TEST_F(ParticleSystemTest, CloneCopiesEverySettingButNotTheParticles) {
    RefPtr<Texture> texture = Texture::createWithImage(Image(2, 2));
    RefPtr<ParticleSystem> source = ParticleSystem::createWithDef(everyKey(), texture);
    source->setPosition(5, 6);
    // The source needs living particles here, or a copy with none would prove nothing.
    for (int i = 0; i < 20; ++i) source->update(1.f / 60);
    ASSERT_GT(source->particleCount(), 0u);

    RefPtr<ParticleSystem> copy = source->clone();
    // The whole description is compared, so a setting that the copy loses or swaps shows up here.
    EXPECT_EQ(copy->settings(), everyKey());
    EXPECT_EQ(copy->texture(), texture.get());
    EXPECT_EQ(copy->position(), Point(5, 6));
    EXPECT_EQ(copy->particleCount(), 0u);
    EXPECT_TRUE(copy->isActive());

    // Clones are independent: their own draws of the random variances.
    RefPtr<ParticleSystem> other = source->clone();
    // Both clones take the same steps, and the rate has no variance, so their counts agree and the
    // first particles can be compared.
    for (int i = 0; i < 20; ++i) copy->update(1.f / 60), other->update(1.f / 60);
    ASSERT_EQ(copy->particleCount(), other->particleCount());
    // The life has a variance of 0.5. Clones that shared one random state would draw equal lives
    // and look alike.
    EXPECT_NE(copy->simulation().particles()[0].life, other->simulation().particles()[0].life);

    // The framework's field-by-field copy starts from a bare system of the same size.
    RefPtr<ParticleSystem> bare = ParticleSystem::createWithTotalParticles(77);
    EXPECT_EQ(bare->totalParticles(), 77);
    // Settings are changed on a copy and handed back as a whole.
    ParticleDef d = bare->settings();
    d.radiusMode = source->settings().radiusMode;
    bare->setSettings(d);
    EXPECT_EQ(bare->settings().radiusMode, everyKey().radiusMode);
}

TEST_F(ParticleSystemTest, SteadyFramesAllocateNothing) {
    // Adds up the quads without storing them. A recorder that keeps them would allocate memory
    // itself and spoil the count.
    struct Counter : RenderContext {
        size_t quads = 0;
        void drawQuads(const Texture*, BlendFunc, const Quad*, size_t n) override { quads += n; }
    } ctx;
    ParticleDef d = still(600, -1, 0.5f);
    d.maxParticles = 1000;
    d.angleVariance = 180.f;
    d.gravityMode.speed = 100.f;
    RefPtr<ParticleSystem> system = ParticleSystem::createWithDef(d);
    // Counting starts after the system is built, so its pool and other setup are not included.
    // From here on update and visit must work within the memory they have.
    heap_counter::CountAllocations allocations;
    for (int frame = 0; frame < 120; ++frame) {
        system->update(1.f / 60);
        system->visit(ctx, DrawState());
    }
    EXPECT_EQ(allocations.count(), 0u);
    // 600 per second with a life of 0.5 s settles at 300. The 120 frames cover both the growth to
    // that number and the steady state after it.
    EXPECT_EQ(system->particleCount(), 300u);
}

}  // namespace
}  // namespace glint::test
