// Particle descriptions from whatever property list the bytes make.
#include "glint/particle_def.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = glint::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;
    if (auto def = glint::parseParticleDef(*root)) {
        if (def->maxParticles < 1 || def->maxParticles > glint::kMaxParticles || !std::isfinite(def->emissionRate))
            std::abort();
    }
    return 0;
}
