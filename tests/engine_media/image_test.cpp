/*
 * Checks PNG writing and reading, the size lookup that needs only the header, and the texture
 * cache that loads PNG files. The decoder tests build a file in memory, cut it or change chosen
 * bytes, then compare pixels or look for a word in the error text. After a header edit, chunkCrc
 * can supply a matching checksum, so the check under test answers instead of the checksum's. The
 * offsets rely on the header chunk following the 8-byte signature: type at 12, width at 16, height
 * at 20, checksum at 29. The cache tests use one shared cache and empty it when they finish.
 */
#include "glint/image.h"
#include "glint/file_utils.h"
#include "glint/texture_cache.h"

#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

using glint::Color4B;
using glint::Image;

namespace {

// Writes a PNG of an arbitrary colour type with libpng directly, so the reader's expansion of
// formats our own encoder never produces is covered.
std::vector<uint8_t> rawPng(int w, int h, int colorType, int depth,
                            const std::vector<std::vector<uint8_t>>& rows,
                            const std::vector<png_color>& palette = {},
                            const std::vector<png_byte>& trns = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng passes each piece of output to this callback, which reaches `out` through the io
    // pointer and appends to it, so `out` has to stay alive until png_write_end is done.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Both tables must be set before png_write_info, which writes the chunks that come ahead of
    // the image data. In a palette image, tRNS byte i is the alpha of palette entry i, and entries
    // beyond its end count as opaque.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // Rows must already be packed as the file stores them: 1-bit pixels fill a byte from its top
    // bit down, and 16-bit channels have their high byte first.
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The chunk checksum PNG uses (CRC-32, reflected, polynomial 0xEDB88320).
uint32_t chunkCrc(const uint8_t* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        // When the low bit is set, 0u - 1u is all ones and the polynomial is mixed in; otherwise
        // the mask is 0 and this is a plain shift.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

TEST(Image, EncodeDecodeRoundTripKeepsEveryPixel) {
    Image img(3, 2, {10, 20, 30, 40});
    img.setPixel(0, 0, {255, 0, 0, 255});
    // Blue under an alpha of 0 must survive too, so a codec that multiplies colour by alpha, or
    // clears hidden pixels, would fail the comparison below.
    img.setPixel(2, 1, {0, 0, 255, 0});
    auto png = glint::encodePng(img);
    std::string error;
    auto back = glint::decodePng(png.data(), png.size(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, img.pixels);
    EXPECT_EQ(back->pixel(0, 0), (Color4B{255, 0, 0, 255}));
    // Reading outside the 3 x 2 picture gives clear black instead of touching memory beyond the
    // pixels.
    EXPECT_EQ(back->pixel(5, 5), (Color4B{0, 0, 0, 0}));

    // The two rows swap: red moves from (0, 0) to (0, 1) and the clear blue from (2, 1) to (2, 0).
    // Because `back` is now upside down, the file loaded below is compared with `img`.
    back->flipVertically();
    EXPECT_EQ(back->pixel(0, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(back->pixel(2, 0), (Color4B{0, 0, 255, 0}));

    glint_test::TempDir dir;
    ASSERT_TRUE(glint::savePngFile(img, dir.file("out.png"), &error)) << error;
    auto loaded = glint::loadPngFile(dir.file("out.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels, img.pixels);
    EXPECT_FALSE(glint::savePngFile(Image(), dir.file("empty.png"), &error));
}

// Expected colours follow from the packed bytes. Grey 0x40 is binary 01 and padding, so black then
// white; the 16-bit channel 0x8000 becomes 128. The palette row {1, 0} shows entry 1 first, opaque
// because the one tRNS byte covers entry 0 only.
TEST(Image, OtherColourTypesExpandToRgba) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        Color4B first, second;
    } cases[] = {
        {"grey 1-bit",
         rawPng(2, 1, PNG_COLOR_TYPE_GRAY, 1, {{0x40}}),
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {"grey+alpha",
         rawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{100, 50, 200, 255}}),
         {100, 100, 100, 50},
         {200, 200, 200, 255}},
        {"rgb 16-bit",
         rawPng(2, 1, PNG_COLOR_TYPE_RGB, 16, {{0xff, 0xff, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}}),
         {255, 0, 128, 255},
         {0, 0, 0, 255}},
        {"palette with transparency",
         rawPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}, {{9, 8, 7}, {1, 2, 3}}, {0}),
         {1, 2, 3, 255},
         {9, 8, 7, 0}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto img = glint::decodePng(c.png.data(), c.png.size(), &error);
        ASSERT_TRUE(img) << c.name << ": " << error;
        EXPECT_EQ(img->pixel(0, 0), c.first) << c.name;
        EXPECT_EQ(img->pixel(1, 0), c.second) << c.name;
    }
}

TEST(Image, MalformedPngsAreRefusedWithAReason) {
    Image img(16, 16, {1, 2, 3, 4});
    // Red varies from pixel to pixel, wrapping at 256: pixel 37 gets 259 - 256 = 3.
    for (int i = 0; i < 256; ++i)
        img.pixels[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i * 7);
    auto png = glint::encodePng(img);

    std::string error;
    EXPECT_FALSE(glint::decodePng(nullptr, 0, &error));
    EXPECT_NE(error.find("signature"), std::string::npos);
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(glint::decodePng(text.data(), text.size(), &error));

    // The cuts leave the signature alone (8), part of the header chunk (20), the signature and
    // whole header (33), half the file, and a file without its 12-byte IEND chunk and one byte
    // before that.
    for (size_t cut : {size_t{8}, size_t{20}, size_t{33}, png.size() / 2, png.size() - 13}) {
        EXPECT_FALSE(glint::decodePng(png.data(), cut, &error)) << cut;
        EXPECT_NE(error.find("malformed PNG"), std::string::npos) << cut << ": " << error;
    }
    auto scribbled = png;
    scribbled[scribbled.size() / 2] ^= 0x5a;  // breaks the image data's checksum
    EXPECT_FALSE(glint::decodePng(scribbled.data(), scribbled.size(), &error));

    // A header that claims 16000 x 16000 pixels over a few bytes of data is refused up front.
    auto huge = rawPng(1, 1, PNG_COLOR_TYPE_RGBA, 8, {{0, 0, 0, 0}});
    // PNG stores integers with the high byte first, so 16000 (0x3E80) is written as 00 00 3E 80.
    auto setBE = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            huge[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
    };
    setBE(16, 16000);
    setBE(20, 16000);
    // The checksum covers the chunk's 4 type bytes and 13 data bytes, not its length field.
    // Without this update the header would be refused for its checksum and the size check would
    // not be reached.
    setBE(29, chunkCrc(huge.data() + 12, 17));
    EXPECT_FALSE(glint::decodePng(huge.data(), huge.size(), &error));
    EXPECT_NE(error.find("too short"), std::string::npos) << error;

    glint_test::LogCapture log;
    EXPECT_FALSE(glint::loadPngFile("/no/such/file.png", &error));
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, "/no/such/file.png"));
}

TEST(Image, APngSizeIsReadFromItsHeaderAloneAndABadHeaderIsRefused) {
    Image img(5, 3, {9, 8, 7, 255});
    const std::vector<uint8_t> png = glint::encodePng(img);
    std::string error;
    std::optional<glint::Size> size = glint::decodePngSize(png.data(), png.size(), &error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(*size, glint::Size(5, 3));
    // The header is all it reads: a body cut off after it still gives the size.
    EXPECT_TRUE(glint::decodePngSize(png.data(), 33, &error));

    // Returns a copy of the good file with one byte changed. `fixCrc` decides which check is met:
    // a matching checksum lets the bad value itself be judged, a stale one tests the checksum.
    auto with = [&](size_t at, uint8_t value, bool fixCrc) {
        std::vector<uint8_t> p = png;
        p[at] = value;
        if (fixCrc) {
            const uint32_t crc = chunkCrc(p.data() + 12, 17);
            for (int k = 0; k < 4; ++k) p[29 + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        }
        return p;
    };
    // Byte 18 set to 9 turns width 5 into 9 * 256 + 5 = 2309 under the old checksum. Byte 23 is
    // the low byte of the height, so 3 becomes 0. Byte 16 is the top byte of the width, giving
    // 0x7f000005.
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } bad[] = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}, "signature"},
        {"cut inside the header", std::vector<uint8_t>(png.begin(), png.begin() + 30), "truncated"},
        {"another chunk first", with(12, 'X', true), "IHDR"},
        {"a width its checksum does not match", with(18, 9, false), "checksum"},
        {"no rows", with(23, 0, true), "out of range"},
        {"wider than any picture", with(16, 0x7f, true), "out of range"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(glint::decodePngSize(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Image, AFuzzerCanTurnTheChecksumsOffAndReachTheDecoderBehindThem) {
    Image img(8, 8, {10, 20, 30, 255});
    auto png = glint::encodePng(img);
    // The header chunk's CRC (bytes 29-32) spoiled: refused as damaged, unless checks are off.
    auto spoiled = png;
    // Only the stored checksum is damaged, so with checks off the decoded pixels must equal the
    // original's.
    spoiled[29] ^= 0xff;
    std::string error;
    EXPECT_FALSE(glint::decodePng(spoiled.data(), spoiled.size(), &error));
    glint::PngChecks off;
    off.checksums = false;
    std::optional<Image> decoded = glint::decodePng(spoiled.data(), spoiled.size(), off, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->pixels, img.pixels);
}

}  // namespace

TEST(TextureCache, WithoutDecodingOnLoadAFileIsDecodedTheFirstTimeItsPixelsAreRead) {
    glint_test::TempDir dir;
    Image img(4, 2, Color4B{255, 0, 0, 255});
    img.setPixel(3, 1, Color4B{0, 0, 255, 255});
    ASSERT_TRUE(glint::savePngFile(img, dir.file("lazy.png")));
    glint::TextureCache& cache = glint::TextureCache::shared();
    // This setting belongs to the shared cache, so it is switched back at the end for the tests
    // that follow.
    cache.setDecodeOnLoad(false);
    glint::Texture* t = cache.addImage(dir.file("lazy.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->contentSize(), glint::Size(4, 2));
    EXPECT_TRUE(t->pixelsReleased()) << "nothing decoded yet";
    EXPECT_EQ(cache.addImage(dir.file("lazy.png")), t);
    // toImage needs the pixels and so triggers the decoding; the size above was already known
    // without it.
    EXPECT_EQ(t->toImage().pixel(3, 1), (Color4B{0, 0, 255, 255}));
    EXPECT_FALSE(t->pixelsReleased());

    // A file that is not a picture is refused at once, as when decoding on load.
    const std::string text = "not a picture";
    ASSERT_TRUE(glint::writeFileAtomically(dir.file("text.png"), text.data(), text.size()));
    glint_test::LogCapture log;
    EXPECT_EQ(cache.addImage(dir.file("text.png")), nullptr);
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, "text.png"));
    cache.setDecodeOnLoad(true);
    cache.removeAllTextures();
}

TEST(TextureCache, APrefetchedFileBecomesTheSameTextureInTheFormatInForceWhenAskedFor) {
    glint_test::TempDir dir;
    Image img(3, 2, Color4B{255, 255, 255, 255});
    img.setPixel(1, 1, Color4B{10, 200, 30, 255});
    ASSERT_TRUE(glint::savePngFile(img, dir.file("pre.png")));
    glint::TextureCache& cache = glint::TextureCache::shared();
    cache.prefetch(dir.file("pre.png"));
    cache.prefetch(dir.file("pre.png"));  // once on its way, not again
    // The format is the one in force when the texture is asked for, not when it was prefetched.
    const glint::PixelFormat before = glint::Texture::defaultPixelFormat();
    // Changed between prefetch and addImage, so a texture whose format had been fixed at prefetch
    // would show the old one. The default is global and is restored right after the call.
    glint::Texture::setDefaultPixelFormat(glint::PixelFormat::RGBA4444);
    glint::Texture* t = cache.addImage(dir.file("pre.png"));
    glint::Texture::setDefaultPixelFormat(before);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 3);
    EXPECT_EQ(t->pixelFormat(), glint::PixelFormat::RGBA4444);
    EXPECT_EQ(cache.addImage(dir.file("pre.png")), t);

    // Capturing starts before the prefetch, so the error counts whether it is logged there or in
    // addImage.
    glint_test::LogCapture log;
    cache.prefetch(dir.file("missing.png"));
    EXPECT_EQ(cache.addImage(dir.file("missing.png")), nullptr);
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, "missing.png"));
    cache.removeAllTextures();
}
