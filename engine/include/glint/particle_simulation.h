// Glint particle simulation: the emitter and its particles as plain data, advanced by an
// explicit time step. The particle-system node drives it from the scheduler and draws it; tests
// and tools can run it without a scene.
//
// Depends on: particle_def.h, geometry.h.
//
// Design decisions:
// - The pool holds maxParticles particles, allocated once when the settings are applied: a
//   running simulation never allocates. A dead particle's slot is refilled by the last live
//   particle, so live particles are always the first particleCount() entries.
// - Each step first ages and moves the particles already alive (those whose age reaches their
//   life die), then emits. A new particle starts at age 0 in its initial state and is first
//   moved by the next step, so a particle of life L is seen for ceil(L / dt) frames.
// - Emission is counted in particles: every step adds rate x (the part of the step that lies
//   within the emitter's duration) to a counter, and each whole unit emits one particle while
//   the pool has room. So a duration of D seconds emits D x rate particles whatever the frame
//   rate. A duration of exactly 0 emits one step's worth; a negative duration never stops.
// - Colour, size and spin are interpolated from each particle's drawn start and end values by
//   its age, so they are exact at any step size; gravity-mode motion is integrated step by step
//   (the accelerations depend on where the particle is), radius-mode motion is computed from the
//   age.
// - Gravity mode: the particle leaves at `angle` (degrees, counter-clockwise from +x) with
//   `speed`; gravity, a radial acceleration (away from the emission point) and a tangential
//   one (counter-clockwise around it) act on it. With rotationIsDir its drawn rotation follows
//   its direction of flight. Radius mode: the particle circles the emission point starting at
//   `angle`, turning rotatePerSecond degrees per second counter-clockwise, its radius going from
//   the start radius to the end radius over its life (-1 as end radius keeps the start radius,
//   like -1 as end size).
// - Random draws come from the simulation's own generator, seeded explicitly, in a fixed order
//   per particle: the same seed and the same steps give the same particles on every run.
#pragma once

#include "glint/geometry.h"
#include "glint/particle_def.h"

#include <cstdint>
#include <vector>

namespace glint {

// A small, fast, reproducible generator (PCG32).
class ParticleRandom {
  public:
    explicit ParticleRandom(uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }
    // Restarts the sequence from `seed`.
    void reseed(uint64_t seed);
    // The next 32 random bits.
    uint32_t next();
    // Uniform in [-1, 1).
    float minusOneToOne() { return float(next() >> 8) * (2.f / 16777216.f) - 1.f; }

  private:
    uint64_t state_ = 0;
};

// One live particle.
struct Particle {
    Vec2 pos;     // from the emission origin, in the emitter's own coordinates
    Vec2 origin;  // where the emitter was when it emitted, in the space its position type uses
    float age = 0.f, life = 0.f;
    Color4F startColor, endColor;
    float startSize = 0.f, endSize = 0.f;
    float startRotation = 0.f, endRotation = 0.f;  // degrees, clockwise
    // gravity mode
    Vec2 velocity;
    float radialAccel = 0.f, tangentialAccel = 0.f;
    // radius mode
    Vec2 offset;  // emission offset the circle is centred on
    float angle = 0.f, degreesPerSecond = 0.f;
    float startRadius = 0.f, endRadius = 0.f;

    // Fraction of the life spent, 0..1.
    float progress() const { return life > 0.f ? age / life : 1.f; }
    // Colour now.
    Color4F color() const;
    // Size now.
    float size() const { return startSize + (endSize - startSize) * progress(); }
    // Rotation now, in degrees clockwise (the flight direction with rotationIsDir).
    float rotation(bool followsDirection) const;
};

// An emitter and its pool.
class ParticleSimulation {
  public:
    ParticleSimulation() = default;
    explicit ParticleSimulation(const ParticleDef& def) { setDef(def); }

    // Applies settings; the pool is reallocated (and emptied) only when maxParticles changes.
    // A particle count outside 1..kMaxParticles is clamped into it.
    void setDef(const ParticleDef& def);
    // The settings in force.
    const ParticleDef& def() const { return def_; }

    // Advances by `dt` seconds; particles emitted now take `origin` as their origin. A step that
    // is not a positive finite number changes nothing.
    void update(float dt, Vec2 origin);

    // Stops emitting; live particles run out their lives.
    void stop() { active_ = false; }
    // Kills every particle and starts emitting again from time 0.
    void reset();
    // Whether the emitter still emits.
    bool isActive() const { return active_; }
    // Whether the emitter has stopped and every particle is gone.
    bool isFinished() const { return !active_ && count_ == 0; }
    // Seconds since the emitter started (or was reset).
    double elapsed() const { return elapsed_; }

    // Live particles: the first particleCount() entries of particles().
    size_t particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }
    size_t capacity() const { return pool_.size(); }

    // The generator the emitter draws from.
    ParticleRandom& random() { return random_; }

  private:
    // Draws one particle; false when it has no life (and so takes no room in the pool).
    bool emit(Vec2 origin);
    void move(Particle& p, float dt) const;

    ParticleDef def_;
    std::vector<Particle> pool_;
    size_t count_ = 0;
    double emitCounter_ = 0.0;
    double elapsed_ = 0.0;
    bool active_ = true;
    ParticleRandom random_;
};

}  // namespace glint
