// kexovo particle cache: one particle system per description file, loaded once and copied for
// every use, so an effect shown on every cleared cell reads its file only the first time.
//
// Depends on: the engine's particle system; kx_runtime.h (the exit hook that empties the cache).
//
// A description that cannot be loaded is logged and not cached; its clones are systems that
// emit nothing and remove themselves when started, so an effect is missing rather than its
// caller failing. Main thread only.
#pragma once

namespace glint {
class ParticleSystem;
}

// Loads the description into the cache unless it is there.
void kx_particle_add(const char* name);
// A fresh copy (autoreleased) of the cached system for the description, loading it first.
glint::ParticleSystem* kx_particle_clone(const char* name);
// A fresh system (autoreleased) with the same particle count, both emitter modes' parameters,
// texture, angles, duration, blend, colours, sizes, spins, life, emission rate, emitter mode,
// position and position variance as system.
glint::ParticleSystem* kx_particle_clone(glint::ParticleSystem* system);
