#include "glint/particle_texture.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace glint {
namespace {

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, std::string* error) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int held = 0;  // sextets accumulated in `bits`
    bool padded = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padded) {
            if (error) *error = "Base64 text has " + std::string(v < 0 ? "an invalid character" : "data after its padding") +
                                " at offset " + std::to_string(i);
            return std::nullopt;
        }
        bits = (bits << 6) | uint32_t(v);
        if (++held == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            held = 0;
        }
    }
    if (held == 1) {
        if (error) *error = "Base64 text ends in the middle of a byte";
        return std::nullopt;
    }
    if (held == 2) out.push_back(uint8_t(bits >> 4));
    if (held == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

std::optional<std::vector<uint8_t>> inflateBytes(const uint8_t* data, size_t size, size_t maxBytes, std::string* error) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {  // +32: accept both gzip and zlib headers
        if (error) *error = "zlib could not start";
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(size, UINT32_MAX));
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= maxBytes) {
            inflateEnd(&zs);
            if (error) *error = "compressed data expands beyond " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        size_t chunk = std::min<size_t>(std::max<size_t>(size * 4, 64 * 1024), maxBytes - out.size());
        size_t before = out.size();
        out.resize(before + chunk);
        zs.next_out = out.data() + before;
        zs.avail_out = static_cast<uInt>(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + (chunk - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    std::string message = zs.msg ? zs.msg : "zlib error";
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        if (error) *error = rc == Z_BUF_ERROR ? "compressed data is truncated" : "compressed data is damaged (" + message + ")";
        return std::nullopt;
    }
    return out;
}

std::optional<Image> decodeParticleImageData(std::string_view base64, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& what) -> std::optional<Image> {
        if (error) *error = "textureImageData: " + what;
        return std::nullopt;
    };
    auto packed = decodeBase64(base64, &why);
    if (!packed) return fail(why);
    if (packed->empty()) return fail("empty");
    std::optional<std::vector<uint8_t>> png;
    if (isPng(*packed))
        png = std::move(packed);
    else
        png = inflateBytes(packed->data(), packed->size(), kMaxEmbeddedImageBytes, &why);
    if (!png) return fail(why);
    auto image = decodePng(png->data(), png->size(), &why);
    if (!image) return fail(why);
    return image;
}

}  // namespace glint
