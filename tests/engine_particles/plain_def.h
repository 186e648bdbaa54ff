// The emitter most particle tests start from: no variance, white, size 10, not moving.
#pragma once

#include "glint/particle_def.h"

namespace glint_test {

inline glint::ParticleDef plainDef(float rate, float duration, int max = 1000, float life = 100.f) {
    glint::ParticleDef d;
    d.maxParticles = max;
    d.emissionRate = rate;
    d.duration = duration;
    d.life = life;
    d.startColor = d.endColor = glint::Color4F{1, 1, 1, 1};
    d.startSize = d.endSize = 10.f;
    return d;
}

}  // namespace glint_test
