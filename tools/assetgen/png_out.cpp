/*
 * Encodes a picture as an RGBA PNG. write_png converts each row through unpremultiply_row, which
 * divides alpha back out of the colours and, for Dithered4, snaps the channels with quantise4. The
 * pixels are finished before libpng starts to encode, and fixed compression and filter settings
 * keep the output stable.
 */
#include "png_out.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// 4 x 4 Bayer thresholds, centred on zero, in units of one 4-bit step (17 levels of 8-bit).
constexpr int k_bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Takes 0 to 255 and returns a multiple of 17. A value of 100 becomes 85 at (0, 0), where the
// threshold is -8, and 102 at (0, 3), where it is 8. 0 and 255 come out unchanged at every
// position, so clear and solid areas get no pattern.
inline uint8_t quantise4(int value, int x, int y) {
    // Add a threshold in [-8, +7.5] of the 17-step grid, then snap to the nearest multiple of 17.
    int t = (k_bayer[y & 3][x & 3] * 17 + 8) / 16 - 8;
    int v = value + t;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    int level = (v + 8) / 17;
    return static_cast<uint8_t>(level * 17);
}

void unpremultiply_row(const uint32_t* src, uint8_t* dst, int width, int y, Depth depth) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = src[x];
        int a = static_cast<int>(p >> 24);
        int r = 0, g = 0, b = 0;
        if (a > 0) {
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            r = static_cast<int>(((p >> 16) & 255) * 255 + a / 2) / a;
            g = static_cast<int>(((p >> 8) & 255) * 255 + a / 2) / a;
            b = static_cast<int>((p & 255) * 255 + a / 2) / a;
        }
        if (depth == Depth::Dithered4) {
            a = quantise4(a, x, y);
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = quantise4(r, x, y);
                // The shifted positions give green and blue other thresholds than red, so the
                // channels do not all step at the same pixels.
                g = quantise4(g, x + 1, y + 2);
                b = quantise4(b, x + 2, y + 1);
            }
        }
        dst[4 * x + 0] = static_cast<uint8_t>(r > 255 ? 255 : r);
        dst[4 * x + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
        dst[4 * x + 2] = static_cast<uint8_t>(b > 255 ? 255 : b);
        dst[4 * x + 3] = static_cast<uint8_t>(a);
    }
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture, Depth depth) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "orvanta-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int w = picture.width(), h = picture.height();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    const uint8_t* base = picture.data();
    for (int y = 0; y < h; ++y)
        unpremultiply_row(
            reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * picture.stride()),
            pixels.data() + static_cast<size_t>(y) * w * 4, w, y, depth);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;

    // libpng reports errors by jumping back here, so the calls below have no checks of their own.
    // Both vectors are built before this point and are freed by the normal return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "orvanta-assetgen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    // No time, text or gamma chunks: the file depends on the pixels only.
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may be written out only now, so a full disk can show up as a failed close.
    bool ok = std::fclose(file) == 0;
    if (!ok) std::fprintf(stderr, "orvanta-assetgen: cannot finish %s\n", path.c_str());
    return ok;
}

}  // namespace assetgen
