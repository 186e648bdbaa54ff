/*
 * Simulates a particle emitter over a fixed pool whose first count_ entries are alive. Each update
 * ages and moves the living, replaces the dead with the last living one, and then emits new
 * particles from a fractional counter fed by the emission rate. Random values come from the
 * simulation's own generator in a fixed order, so the same seed, definition and steps give the
 * same particles. Definition and run state are separate: setDef does not restart the emitter and
 * reset does not touch the definition.
 */
#include "glint/particle_simulation.h"

#include <algorithm>
#include <cmath>

namespace glint {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ParticleRandom

void ParticleRandom::reseed(uint64_t seed) {
    // The usual PCG32 seeding: a step before and after adding the seed mixes it into the state, so
    // that neighbouring seeds do not start with related numbers.
    state_ = 0;
    next();
    state_ += seed;
    next();
}

// PCG32 step: the state advances linearly and the output is made from the old state, with its top
// five bits choosing a rotation of 0 to 31. The mask on the left shift matters for rotation 0,
// where a shift by 32 would be undefined.
uint32_t ParticleRandom::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// ---------------------------------------------------------------------------------------------
// Particle

Color4F Particle::color() const {
    float t = progress();
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
            lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
}

// The direction is negated because atan2 counts counter-clockwise: a velocity of (0, 1) gives -90.
// A particle at rest has no direction and falls back to its spin.
float Particle::rotation(bool followsDirection) const {
    if (followsDirection && (velocity.x != 0.f || velocity.y != 0.f))
        return -std::atan2(velocity.y, velocity.x) / kDegToRad;
    return lerp(startRotation, endRotation, progress());
}

// ---------------------------------------------------------------------------------------------
// ParticleSimulation

void ParticleSimulation::setDef(const ParticleDef& def) {
    def_ = def;
    def_.maxParticles = std::clamp(def_.maxParticles, 1, kMaxParticles);
    if (pool_.size() != static_cast<size_t>(def_.maxParticles)) {
        pool_.assign(static_cast<size_t>(def_.maxParticles), Particle{});
        pool_.shrink_to_fit();
        count_ = 0;
    }
}

// Old pool entries need no clearing, since only the first count_ are alive. The random generator
// is not reseeded, so a restarted run differs from the last one.
void ParticleSimulation::reset() {
    count_ = 0;
    emitCounter_ = 0.0;
    elapsed_ = 0.0;
    active_ = true;
}

void ParticleSimulation::update(float dt, Vec2 origin) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Fills the gap with the last living particle and does not advance i, so that particle
            // is aged and moved in this same step. The order of the pool is not kept.
            p = pool_[--count_];
            continue;
        }
        move(p, dt);
        ++i;
    }

    if (active_) {
        // Only the part of the step that lies within the duration emits. With duration 1, 0.95
        // elapsed and dt 0.1, the window is 0.05, so a rate of 100 yields 5 particles and not 10.
        // A duration of 0 emits for one whole step, and a negative one does not end.
        double window = dt;
        if (def_.duration >= 0.f) {
            double left = double(def_.duration) - elapsed_;
            window = def_.duration == 0.f && elapsed_ == 0.0 ? double(dt)
                                                             : std::clamp(left, 0.0, double(dt));
        }
        // The fraction carries over: a rate of 25 with dt 0.1 adds 2.5, so two particles appear
        // now and three in the next step. While the pool is full nothing is added, so no backlog
        // builds up.
        if (count_ < pool_.size() && def_.emissionRate > 0.f)
            emitCounter_ += window * double(def_.emissionRate);
        // The tolerance keeps rounding from losing a particle when rate x dt is a whole number.
        // Particles drawn without a life take no room, so they are counted too: after a pool's
        // worth of them the step's remaining emissions are dropped (an absurd rate would
        // otherwise spin here for ever; at 1e36 even "-= 1" changes nothing).
        size_t lifeless = 0;
        while (count_ < pool_.size() && emitCounter_ >= 1.0 - 1e-6) {
            emitCounter_ -= 1.0;
            if (!emit(origin) && ++lifeless >= pool_.size()) {
                emitCounter_ = 0.0;
                break;
            }
        }
        // The tolerance can leave a tiny negative rest, such as 0.9999995 - 1, which would delay
        // the next particle.
        if (emitCounter_ < 0.0) emitCounter_ = 0.0;
        elapsed_ += dt;
        if (def_.duration >= 0.f && elapsed_ + 1e-6 >= double(def_.duration)) active_ = false;
    }
}

// Needs a free slot, which the caller checks. Returns false if the particle drew no life and was
// not stored.
bool ParticleSimulation::emit(Vec2 origin) {
    const ParticleDef& d = def_;
    auto vary = [this](float base, float variance) {
        return base + variance * random_.minusOneToOne();
    };
    auto varyColor = [&](const Color4F& base, const Color4F& variance) {
        float r = clamp01(vary(base.r, variance.r));
        float g = clamp01(vary(base.g, variance.g));
        float b = clamp01(vary(base.b, variance.b));
        return Color4F{r, g, b, clamp01(vary(base.a, variance.a))};
    };

    float life = std::max(0.f, vary(d.life, d.lifeVariance));
    Particle p;
    p.life = life;
    // Drawn into locals first because the order in which constructor arguments are evaluated is
    // unspecified, and the sequence has to be x, then y.
    float ox = vary(d.sourcePosition.x, d.sourcePositionVariance.x);
    float oy = vary(d.sourcePosition.y, d.sourcePositionVariance.y);
    p.offset = Vec2(ox, oy);
    p.origin = origin;
    p.startColor = varyColor(d.startColor, d.startColorVariance);
    p.endColor = varyColor(d.endColor, d.endColorVariance);
    p.startSize = std::max(0.f, vary(d.startSize, d.startSizeVariance));
    // The end size is drawn even when it goes unused, to keep the random sequence the same. A base
    // value of exactly -1 means that the particle keeps its start size; the end radius below
    // follows the same rule.
    float endSize = vary(d.endSize, d.endSizeVariance);
    p.endSize = d.endSize == -1.f ? p.startSize : std::max(0.f, endSize);
    p.startRotation = vary(d.startSpin, d.startSpinVariance);
    p.endRotation = vary(d.endSpin, d.endSpinVariance);
    float angle = vary(d.angle, d.angleVariance);

    if (d.mode == EmitterMode::Gravity) {
        const auto& g = d.gravityMode;
        float speed = vary(g.speed, g.speedVariance);
        p.velocity = Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * speed;
        p.radialAccel = vary(g.radialAccel, g.radialAccelVariance);
        p.tangentialAccel = vary(g.tangentialAccel, g.tangentialAccelVariance);
        p.pos = p.offset;
    } else {
        const auto& r = d.radiusMode;
        p.angle = angle;
        p.startRadius = vary(r.startRadius, r.startRadiusVariance);
        float endRadius = vary(r.endRadius, r.endRadiusVariance);
        p.endRadius = r.endRadius == -1.f ? p.startRadius : endRadius;
        p.degreesPerSecond = vary(r.rotatePerSecond, r.rotatePerSecondVariance);
        p.pos = p.offset +
                Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * p.startRadius;
    }
    // A particle without a life is drawn never; its random draws still happen, so the sequence
    // of the particles after it does not depend on it.
    if (!(life > 0.f)) return false;
    pool_[count_++] = p;
    return true;
}

// Gravity mode integrates step by step. Radius mode computes the position anew from the age, so it
// gathers no error but relies on update having raised the age first.
void ParticleSimulation::move(Particle& p, float dt) const {
    if (def_.mode == EmitterMode::Gravity) {
        Vec2 rel = p.pos;
        float len = rel.length();
        // Directions are taken from the point (0, 0), not from where the particle started. Exactly
        // on that point there is no direction, and the zero vector avoids dividing by zero.
        Vec2 radial = len > 0.f ? rel / len : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel =
            radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravityMode.gravity;
        // Velocity changes before position, so the new acceleration already counts in this step.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
    } else {
        // With a start angle of 0 and 90 degrees per second, a particle of age 1 stands at 90
        // degrees. If its radius runs from 100 to 0 and its progress is 0.5, it is 50 above its
        // offset.
        float a = (p.angle + p.degreesPerSecond * p.age) * kDegToRad;
        float radius = lerp(p.startRadius, p.endRadius, p.progress());
        p.pos = p.offset + Vec2(std::cos(a), std::sin(a)) * radius;
    }
}

}  // namespace glint
