// Particle descriptions from whatever property list the bytes make, and a few steps of the
// emitter each accepted one describes (every step must end).
#include "glint/particle_def.h"
#include "glint/particle_simulation.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root =
        glint::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;
    if (auto def = glint::parseParticleDef(*root)) {
        if (def->maxParticles < 1 || def->maxParticles > glint::kMaxParticles ||
            !std::isfinite(def->emissionRate))
            std::abort();
        glint::ParticleSimulation sim(*def);
        for (int i = 0; i < 3; ++i) sim.update(1.f / 60.f, glint::Vec2());
        if (sim.particleCount() > sim.capacity()) std::abort();
    }
    return 0;
}
