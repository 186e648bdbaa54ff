// Glint pixel formats: how a texture keeps its pixels, and the conversions from 8-bit RGBA.
//
// Depends on: nothing but the standard library.
//
// Textures are decoded to 8-bit RGBA and then stored in the format asked for, so memory and
// upload size follow the format (RGBA4444 halves both). 16-bit formats are native-endian
// 16-bit words with red in the high bits, the layout GL's UNSIGNED_SHORT_4_4_4_4, _5_6_5 and
// _5_5_5_1 uploads read. Channels are rounded to the nearest level, not truncated, so 0 and 255
// survive every format exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace glint {

enum class PixelFormat {
    RGBA8888,  // 32 bits, the exact format
    RGB888,    // 24 bits, alpha dropped
    RGBA4444,  // 16 bits, 4 per channel
    RGB5A1,    // 16 bits, 5 per colour, 1 bit of alpha
    RGB565,    // 16 bits, no alpha
    A8,        // 8 bits of alpha only (masks, glyphs)
};

// Bytes one pixel takes in the format.
int bytesPerPixel(PixelFormat format);
// "RGBA8888", "RGBA4444"...
const char* pixelFormatName(PixelFormat format);
// The format of a name as pixelFormatName() writes it; nullopt for anything else.
std::optional<PixelFormat> pixelFormatFromName(std::string_view name);
// Whether the format keeps an alpha channel.
bool pixelFormatHasAlpha(PixelFormat format);

// Multiplies the colour channels of 8-bit RGBA pixels by their alpha, in place.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);
// Converts 8-bit RGBA pixels to `format` (rows packed without padding), multiplying the colour
// channels by alpha on the way when `premultiply` is set (formats without alpha keep colours).
std::vector<uint8_t> convertFromRGBA8(const uint8_t* rgba, size_t pixelCount, PixelFormat format,
                                      bool premultiply = false);
// Expands pixels of `format` back to 8-bit RGBA (missing alpha reads 255, A8 reads white).
std::vector<uint8_t> convertToRGBA8(const uint8_t* data, size_t pixelCount, PixelFormat format);

}  // namespace glint
