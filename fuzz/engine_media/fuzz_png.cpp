// PNG decoder: a decoded image must be exactly as large as it says, and encode again.
#include "glint/image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = glint::decodePng(data, size);
    if (image) {
        if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
            std::abort();
        if (image->width * image->height <= 4096 && glint::encodePng(*image).empty()) std::abort();
    }
    return 0;
}
