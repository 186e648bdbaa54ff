// Glint particle textures: the picture a particle description embeds in textureImageData.
//
// Depends on: zlib (behind this header), image.h, property_list.h (Base64).
//
// The text is Base64 (line breaks and spaces allowed) of a gzip- or zlib-compressed PNG; an
// uncompressed PNG is taken as it is. Inflated data is capped at kMaxEmbeddedImageBytes so a
// small hostile text cannot expand into gigabytes. Every failure is an error text, never a crash.
#pragma once

#include "glint/image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

inline constexpr size_t kMaxEmbeddedImageBytes = 32u << 20;

// Inflates gzip or zlib data of at most `maxBytes` decompressed bytes.
std::optional<std::vector<uint8_t>> inflateBytes(const uint8_t* data, size_t size, size_t maxBytes,
                                                 std::string* error = nullptr);
// Decodes a textureImageData text into an image.
std::optional<Image> decodeParticleImageData(std::string_view base64, std::string* error = nullptr);

}  // namespace glint
