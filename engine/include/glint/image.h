// Glint images: RGBA8 pixel buffers in memory, read from and written to PNG.
//
// Depends on: libpng (behind this header), file utilities.
//
// Every PNG colour type and bit depth is expanded to 8-bit RGBA (palette, grey, 16-bit, tRNS
// transparency). Rows are stored top to bottom, 4 bytes per pixel, alpha NOT premultiplied.
// A malformed or truncated PNG gives nullopt and an error text, never a crash; images larger
// than kMaxImageSide on a side are refused so a hostile header cannot ask for gigabytes.
#pragma once

#include "glint/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glint {

inline constexpr int kMaxImageSide = 16384;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, row 0 at the top

    Image() = default;
    // A width x height image filled with one colour.
    Image(int w, int h, Color4B fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B pixel(int x,
                  int y) const;  // (0,0) is the top-left; out of range gives transparent black
    void setPixel(int x, int y, Color4B c);
    // Mirrors the rows (framebuffer read-backs arrive bottom row first).
    void flipVertically();
};

// Decodes a PNG held in memory.
std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
// How a PNG is checked while it is decoded.
struct PngChecks {
    // The CRC of every chunk and the Adler-32 of the compressed data (a damaged file is refused).
    // A fuzzer turns them off, as libpng's own does: a mutated byte then reaches the decoder
    // instead of failing a checksum.
    bool checksums = true;
};
std::optional<Image> decodePng(const uint8_t* data, size_t size, const PngChecks& checks,
                               std::string* error = nullptr);
// Reads a PNG through the search paths; failures are logged with the path.
std::optional<Image> loadPngFile(const std::string& name, std::string* error = nullptr);
// Encodes an RGBA image as PNG (8-bit RGBA); an empty result when the image is empty.
std::vector<uint8_t> encodePng(const Image& image);
// Writes an RGBA image as a PNG file (atomically replacing it); false with an error text.
bool savePngFile(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace glint
