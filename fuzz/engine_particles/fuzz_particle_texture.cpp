// textureImageData of a particle description: any text must decode to an image or give an
// error; a decoded image's buffer must match its size.
#include "glint/particle_texture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto image = glint::decodeParticleImageData(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (image && image->pixels.size() != size_t(image->width) * size_t(image->height) * 4)
        std::abort();
    if (!image && error.empty()) std::abort();
    return 0;
}
