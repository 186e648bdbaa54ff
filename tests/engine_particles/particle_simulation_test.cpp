/*
 * Drives the particle simulation by hand, without scene, renderer or clock, so that each result
 * follows from the number of steps and their length. A test builds a description, makes a
 * simulation from it, calls update a known number of times and reads the particle pool directly. A
 * particle is born in one step with age 0 and first ages and moves in the next, which is why many
 * step counts have one extra. Tests that need exact values use no variances, and the variance test
 * fixes the random seeds.
 */
#include "glint/particle_simulation.h"

#include "plain_def.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using glint::Color4F;
using glint::EmitterMode;
using glint::Particle;
using glint::ParticleDef;
using glint::ParticleSimulation;
using glint::Vec2;

namespace {

// One step of the 60 frames per second that the expected numbers assume.
constexpr float kDt = 1.f / 60.f;

// The default life of 100 seconds is longer than these runs, so no particle dies and the count
// equals the number emitted.
ParticleDef plain(float rate, float duration, int max = 1000, float life = 100.f) {
    return glint_test::plainDef(rate, duration, max, life);
}

// The emitter stays at the origin. Tests that move it call update themselves.
void run(ParticleSimulation& sim, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) sim.update(dt, Vec2());
}

TEST(ParticleSimulation, EmitsRateTimesDurationWhateverTheFrameRate) {
    // The expected count is rate times duration, held down by the pool: 100 per second for 0.15 s
    // gives 15. With steps of 0.5 s, two steps use up the one second and the third adds nothing.
    // Duration 0 still gives one step: 120 / 60 = 2.
    struct Case {
        float rate, duration;
        int max, frames;
        float dt;
        size_t expected;
        bool activeAfter;
    } cases[] = {
        {30, 1.f, 1000, 60, kDt, 30, false},
        {30, 1.f, 1000, 240, kDt, 30, false},      // nothing after the duration
        {30, 1.f, 1000, 20, 1.f / 20, 30, false},  // other frame rate, same count
        {30, 1.f, 1000, 3, 0.5f, 30, false},       // steps longer than what is left of the duration
        {100, 0.15f, 1000, 20, kDt, 15, false},
        {60, -1.f, 1000, 120, kDt, 120, true},  // forever
        {60, -1.f, 50, 120, kDt, 50, true},     // the pool is the limit
        {120, 0.f, 1000, 10, kDt, 2, false},    // duration 0: one step's worth
        {0, -1.f, 1000, 60, kDt, 0, true},
    };
    for (const auto& c : cases) {
        ParticleSimulation sim(plain(c.rate, c.duration, c.max));
        run(sim, c.frames, c.dt);
        EXPECT_EQ(sim.particleCount(), c.expected)
            << c.rate << "/s for " << c.duration << " s, " << c.frames << " frames";
        // Active means still emitting, not that particles are alive. The first row ends inactive
        // with 30 living particles, and a full pool does not make an endless emitter inactive.
        EXPECT_EQ(sim.isActive(), c.activeAfter) << c.rate << " " << c.duration;
    }
}

TEST(ParticleSimulation, ParticlesLiveExactlyTheirLifeInFrames) {
    // 60 per second for one step of 1/60 s emits exactly one particle.
    ParticleSimulation sim(plain(60, kDt, 10, 0.5f));  // one particle, half a second
    std::vector<size_t> counts;
    for (int f = 1; f <= 32; ++f) {
        sim.update(kDt, Vec2());
        // Frame f is stored at index f - 1, so index 29 is frame 30.
        counts.push_back(sim.particleCount());
    }
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[29], 1u);  // frame 30: age 29/60
    EXPECT_EQ(counts[30], 0u);  // frame 31: age 30/60 = life
    // Finished needs both: emission is over and the pool is empty.
    EXPECT_TRUE(sim.isFinished());

    // A steady stream settles at rate x life particles.
    ParticleSimulation stream(plain(60, -1, 1000, 0.5f));
    // 300 frames are five seconds, ten times the life, so births and deaths have long been in
    // balance: 60 x 0.5 = 30.
    run(stream, 300);
    EXPECT_EQ(stream.particleCount(), 30u);

    // Particles whose drawn life is 0 are never shown.
    ParticleDef dead = plain(60, -1);
    // Such a particle must be dropped at birth. Otherwise one would be visible after each step
    // until the next step removed it.
    dead.life = 0.f;
    ParticleSimulation none(dead);
    run(none, 10);
    EXPECT_EQ(none.particleCount(), 0u);
}

TEST(ParticleSimulation, GravityModeIntegratesSpeedGravityAndAccelerations) {
    ParticleDef d = plain(60, kDt, 1);
    d.angle = 0.f;
    d.gravityMode.speed = 100.f;
    d.gravityMode.gravity = Vec2(0, -100);
    ParticleSimulation sim(d);
    // The first step just creates the particle. Its position is relative to the emission point, so
    // it is zero, while the emitter's place is kept apart as the origin.
    sim.update(kDt, Vec2(7, 8));
    ASSERT_EQ(sim.particleCount(), 1u);
    EXPECT_EQ(sim.particles()[0].pos, Vec2());
    EXPECT_EQ(sim.particles()[0].origin, Vec2(7, 8));
    const int steps = 30;
    run(sim, steps);
    const Particle& p = sim.particles()[0];
    double y = 0;
    // The sum copies the stepwise integration. For 30 steps it gives -100 x 465 / 3600, about
    // -12.92, while the closed formula for half a second gives -12.5, so the order of the two
    // updates matters.
    for (int k = 1; k <= steps; ++k) y += -100.0 * k * kDt * kDt;  // velocity first, then position
    EXPECT_NEAR(p.pos.x, 100.0 * steps * kDt, 1e-3);
    EXPECT_NEAR(p.pos.y, y, 1e-3);
    EXPECT_NEAR(p.velocity.y, -100.0 * steps * kDt, 1e-3);

    // Radial acceleration pushes away from the emission point, tangential turns counter-clockwise.
    struct Case {
        // The source lies at (10, 0), so outward is +x and a counter-clockwise turn starts along
        // +y.
        float radial, tangential;
        Vec2 direction;
    } cases[] = {{50, 0, {1, 0}}, {-50, 0, {-1, 0}}, {0, 50, {0, 1}}};
    for (const auto& c : cases) {
        ParticleDef a = plain(60, kDt, 1);
        a.sourcePosition = Vec2(10, 0);
        a.gravityMode.radialAccel = c.radial;
        a.gravityMode.tangentialAccel = c.tangential;
        ParticleSimulation s(a);
        // One step for the birth and ten that move. An acceleration of 50 gives a path of about
        // 0.76 units, short enough that the direction hardly turns.
        run(s, 11);
        Vec2 moved = s.particles()[0].pos - Vec2(10, 0);
        // Dividing by the length leaves the direction alone. The wide tolerance allows for the
        // slight bend of the tangential path.
        EXPECT_NEAR(moved.x / moved.length(), c.direction.x, 0.05)
            << c.radial << " " << c.tangential;
        EXPECT_NEAR(moved.y / moved.length(), c.direction.y, 0.05)
            << c.radial << " " << c.tangential;
    }
}

TEST(ParticleSimulation, RadiusModeCirclesFromStartToEndRadius) {
    struct Case {
        float endRadius;
        // At 90 degrees per second, half a second turns the particle by 45 degrees, which is
        // 0.7853982 radians. A radius going from 100 to 0 is 50 by then.
        Vec2 atHalfLife;
    } cases[] = {
        {0.f, {50 * std::cos(0.7853982f), 50 * std::sin(0.7853982f)}},
        {-1.f,
         {100 * std::cos(0.7853982f), 100 * std::sin(0.7853982f)}},  // -1 keeps the start radius
    };
    for (const auto& c : cases) {
        ParticleDef d = plain(60, kDt, 1, 1.f);
        d.mode = EmitterMode::Radius;
        d.radiusMode.startRadius = 100.f;
        d.radiusMode.endRadius = c.endRadius;
        d.radiusMode.rotatePerSecond = 90.f;
        ParticleSimulation sim(d);
        sim.update(kDt, Vec2());
        // The newborn particle sits at the start radius on the x axis, before any turn.
        EXPECT_NEAR(sim.particles()[0].pos.x, 100.f, 1e-3);
        run(sim, 30);
        EXPECT_NEAR(sim.particles()[0].pos.x, c.atHalfLife.x, 1e-2) << c.endRadius;
        EXPECT_NEAR(sim.particles()[0].pos.y, c.atHalfLife.y, 1e-2) << c.endRadius;
    }
}

TEST(ParticleSimulation, ColourSizeAndSpinFollowTheParticlesAge) {
    ParticleDef d = plain(60, kDt, 1, 1.f);
    d.startColor = {1, 0, 0, 1};
    d.endColor = {0, 0, 1, 0};
    d.startSize = 10.f;
    d.endSize = -1.f;
    d.endSpin = 90.f;
    ParticleSimulation sim(d);
    // One step for the birth, then 15 of 1/60 s, a quarter of the one second life. Red goes from 1
    // to 0.75, blue from 0 to 0.25, and the spin reaches a quarter of 90 degrees.
    run(sim, 1 + 15);  // age 0.25
    const Particle& p = sim.particles()[0];
    Color4F c = p.color();
    EXPECT_NEAR(c.r, 0.75f, 1e-4);
    EXPECT_NEAR(c.b, 0.25f, 1e-4);
    EXPECT_NEAR(c.a, 0.75f, 1e-4);
    EXPECT_EQ(p.size(), 10.f);  // -1 end size keeps the start size
    EXPECT_NEAR(p.rotation(false), 22.5f, 1e-3);

    ParticleDef dir = plain(60, kDt, 1);
    dir.angle = 90.f;
    dir.gravityMode.speed = 50.f;
    ParticleSimulation flight(dir);
    run(flight, 2);
    // With true, the rotation follows the direction of flight instead of the particle's own spin.
    // Positive angles are clockwise, so flying up gives -90.
    EXPECT_NEAR(flight.particles()[0].rotation(true), -90.f,
                1e-3);  // flying up is a quarter turn anticlockwise
}

TEST(ParticleSimulation, VariancesStayInRangeAndTheSeedDecidesEverything) {
    // 600 per second for 30 frames makes 300 particles, below the pool size of 500. The shortest
    // life is 1 second, so none has died when they are examined.
    ParticleDef d = plain(600, -1, 500, 2.f);
    d.lifeVariance = 1.f;
    d.startColor = {0.9f, 0.5f, 0.1f, 1.f};
    d.startColorVariance = {0.5f, 0.1f, 0.5f, 0.f};
    d.startSize = 5.f;
    d.startSizeVariance = 10.f;
    d.angleVariance = 180.f;
    d.gravityMode.speed = 100.f;
    d.gravityMode.speedVariance = 20.f;
    // All three share one description. Equal seeds must give equal particles, and the third seed
    // shows that the seed has an effect.
    ParticleSimulation a(d), b(d), c(d);
    a.random().reseed(42);
    b.random().reseed(42);
    c.random().reseed(43);
    for (int f = 0; f < 30; ++f) {
        a.update(kDt, Vec2(f, 0));
        b.update(kDt, Vec2(f, 0));
        c.update(kDt, Vec2(f, 0));
    }
    ASSERT_EQ(a.particleCount(), 300u);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // The raw bytes are compared, so a difference in any field is found, even one that no accessor
    // shows.
    EXPECT_EQ(std::memcmp(a.particles(), b.particles(), a.particleCount() * sizeof(Particle)), 0);
    EXPECT_NE(std::memcmp(a.particles(), c.particles(), a.particleCount() * sizeof(Particle)), 0);
    for (size_t i = 0; i < a.particleCount(); ++i) {
        const Particle& p = a.particles()[i];
        ASSERT_GE(p.life, 1.f);
        ASSERT_LE(p.life, 3.f);
        ASSERT_LE(p.startColor.r, 1.f);  // 0.9 + 0.5 is clamped
        ASSERT_GE(p.startColor.r, 0.4f);
        ASSERT_GE(p.startSize, 0.f);  // 5 - 10 is clamped
        ASSERT_LE(p.startSize, 15.f);
        // The speed is drawn from 100 plus or minus 20. The small margin covers rounding when the
        // length is computed from two components.
        float speed = p.velocity.length();
        ASSERT_GE(speed, 80.f - 1e-3f);
        ASSERT_LE(speed, 120.f + 1e-3f);
    }
}

// A description whose particles are born dead (no life) but that asks for an absurd rate: a
// step tries at most a pool's worth of them and the emitter goes on, instead of spinning on.
TEST(ParticleSimulation, AnAbsurdRateOfLifelessParticlesEndsEachStep) {
    for (float life : {0.f, -5.f}) {
        // The rate is close to the largest float, so one step asks for about 5e36 particles. A
        // plain loop over that number would not end in useful time.
        ParticleSimulation sim(plain(3e38f, -1, 100, life));
        run(sim, 3);
        EXPECT_EQ(sim.particleCount(), 0u) << life;
        EXPECT_TRUE(sim.isActive()) << life;
    }
    // Lives are drawn around zero: the living ones still fill the pool at once.
    ParticleDef mixed = plain(3e38f, -1, 100, 0.f);
    // Lives now run from -1 to 1, so some draws are rejected, but one step must still reach the
    // full 100.
    mixed.lifeVariance = 1.f;
    ParticleSimulation sim(mixed);
    run(sim, 1);
    EXPECT_EQ(sim.particleCount(), 100u);
}

TEST(ParticleSimulation, StopResetAndNewSettingsKeepThePool) {
    ParticleSimulation sim(plain(60, -1, 100, 0.5f));
    // The address of the storage is kept to show later that no new pool was made.
    const Particle* pool = sim.particles();
    run(sim, 20);
    sim.stop();
    run(sim, 5);
    // After 25 frames the oldest particle has an age of 24/60 s, still below its life of 0.5 s.
    EXPECT_EQ(sim.particleCount(), 20u);  // nothing new, the old ones live on
    // The youngest was born in frame 20 and reaches its life in frame 50. This run ends at frame
    // 55, so all are gone.
    run(sim, 30);
    EXPECT_TRUE(sim.isFinished());
    sim.reset();
    EXPECT_TRUE(sim.isActive());
    EXPECT_EQ(sim.elapsed(), 0.0);
    run(sim, 10);
    EXPECT_EQ(sim.particleCount(), 10u);
    EXPECT_EQ(sim.particles(), pool);

    // Zero, negative, NaN and infinite steps are ignored. None of them may emit, age or remove a
    // particle.
    for (float bad : {0.f, -1.f, NAN, INFINITY}) sim.update(bad, Vec2());
    EXPECT_EQ(sim.particleCount(), 10u);

    ParticleDef other = plain(10, -1, 100, 0.5f);
    sim.setDef(other);  // same pool size: particles and storage stay
    EXPECT_EQ(sim.particleCount(), 10u);
    EXPECT_EQ(sim.particles(), pool);
    // Another pool size needs other storage, so the living particles are dropped.
    other.maxParticles = 7;
    sim.setDef(other);
    EXPECT_EQ(sim.capacity(), 7u);
    EXPECT_EQ(sim.particleCount(), 0u);
}

}  // namespace
