/*
 * Checks the round trip from an image through PNG, an optional deflate wrapper and Base64 back to
 * pixels, and the reason given when the text cannot be decoded. Both tests start from the same
 * small sample image, so the expected pixels are simply those of a fresh sample.
 */
#include "glint/particle_texture.h"

#include "embedded_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glint_test::base64;
using glint_test::deflateBytes;

glint::Image sample() {
    glint::Image img(5, 3, {0, 0, 0, 0});
    img.setPixel(0, 0, {255, 0, 0, 255});
    img.setPixel(4, 2, {10, 20, 30, 128});
    return img;
}

TEST(ParticleTexture, DecodesGzipZlibAndPlainPng) {
    std::vector<uint8_t> png = glint::encodePng(sample());
    // For zlib, 15 + 16 window bits ask for a gzip wrapper and 15 for a zlib one. The bare PNG
    // comes last, with no wrapper at all.
    for (auto data : {deflateBytes(png, 15 + 16), deflateBytes(png, 15), png}) {
        std::string error;
        auto img = glint::decodeParticleImageData(base64(data), &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, 5);
        EXPECT_EQ(img->pixels, sample().pixels);
    }
}

TEST(ParticleTexture, RefusesDamagedDataWithAReason) {
    std::vector<uint8_t> gz = deflateBytes(glint::encodePng(sample()), 15 + 16);
    std::vector<uint8_t> truncated(gz.begin(), gz.begin() + gz.size() / 2);
    // This unpacks without trouble, so the refusal has to come from the PNG step after it.
    std::vector<uint8_t> notPng = deflateBytes(std::vector<uint8_t>(100, 7), 15 + 16);
    // Zeros pack very tightly, so a short text unpacks to 1024 bytes more than the limit.
    std::vector<uint8_t> bomb =
        deflateBytes(std::vector<uint8_t>(glint::kMaxEmbeddedImageBytes + 1024, 0), 15 + 16, 1);
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"!!!!", "not Base64"},
        {base64(truncated), "truncated"},
        {base64({1, 2, 3, 4, 5, 6}), "damaged"},
        {base64(notPng), "PNG"},
        {base64(bomb), "expands beyond"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(glint::decodeParticleImageData(c.text, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
