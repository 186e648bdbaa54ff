#include "glint/particle_texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
        if (out.size() % 77 == 76) out += '\n';  // description files wrap their data
    }
    return out;
}

// windowBits 15 + 16 writes a gzip stream, 15 a zlib one.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, int windowBits, int level = 9) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

glint::Image sample() {
    glint::Image img(5, 3, {0, 0, 0, 0});
    img.setPixel(0, 0, {255, 0, 0, 255});
    img.setPixel(4, 2, {10, 20, 30, 128});
    return img;
}

TEST(ParticleTexture, DecodesGzipZlibAndPlainPng) {
    std::vector<uint8_t> png = glint::encodePng(sample());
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
    std::vector<uint8_t> notPng = deflateBytes(std::vector<uint8_t>(100, 7), 15 + 16);
    std::vector<uint8_t> bomb = deflateBytes(std::vector<uint8_t>(glint::kMaxEmbeddedImageBytes + 1024, 0), 15 + 16, 1);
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
