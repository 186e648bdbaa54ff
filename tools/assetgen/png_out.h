// Writing pictures as PNG files, byte for byte the same for the same picture.
#pragma once

#include <string>

#include "gfx.h"

namespace assetgen {

enum class Depth {
    Full,       // 8 bits per channel as drawn
    Dithered4,  // ordered dither to 4 bits per channel: the engine keeps textures as RGBA4444, and
                // dithering here keeps its gradients from banding
};

// Writes `picture` as straight-alpha RGBA; false (with a message on stderr) on failure.
bool write_png(const std::string& path, const Picture& picture, Depth depth);

}  // namespace assetgen
