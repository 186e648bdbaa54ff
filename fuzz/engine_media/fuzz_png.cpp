// PNG decoder: a decoded image must be exactly as large as it says, and encode again. Chunk
// checksums are not checked (as libpng's own fuzzer does): nearly every mutation would otherwise
// stop at the CRC and never reach the decoder.
#include "glint/image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    glint::PngChecks checks;
    checks.checksums = false;
    auto image = glint::decodePng(data, size, checks);
    if (image) {
        if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
            std::abort();
        if (image->width * image->height <= 4096 && glint::encodePng(*image).empty()) std::abort();
    }
    return 0;
}
