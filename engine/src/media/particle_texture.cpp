/*
 * Turns the picture text embedded in a particle description into an image. The text is decoded
 * from Base64, inflated unless it is already a PNG, and then decoded as PNG. A failing stage ends
 * the chain, and its reason goes to the caller's optional error string; nothing is logged here.
 */
#include "glint/particle_texture.h"

#include "glint/property_list.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace glint {
namespace {

bool isPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> inflateBytes(const uint8_t* data, size_t size, size_t maxBytes,
                                                 std::string* error) {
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
            if (error)
                *error = "compressed data expands beyond " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        // Four times the input but at least 65536 bytes, cut to what is left of maxBytes: 10000
        // input bytes ask for 65536, 100000 ask for 400000.
        size_t chunk =
            std::min<size_t>(std::max<size_t>(size * 4, 64 * 1024), maxBytes - out.size());
        size_t before = out.size();
        out.resize(before + chunk);
        // Set again on each pass, because resize() may have moved the buffer.
        zs.next_out = out.data() + before;
        zs.avail_out = static_cast<uInt>(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + (chunk - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
        // Input remains, so zlib merely lacked room; the loop goes on with a fresh chunk.
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    std::string message = zs.msg ? zs.msg : "zlib error";
    inflateEnd(&zs);
    // Z_STREAM_END is the sole proof that the stream is complete and its checksum matched, so
    // partial output is dropped.
    if (rc != Z_STREAM_END) {
        if (error)
            *error = rc == Z_BUF_ERROR ? "compressed data is truncated"
                                       : "compressed data is damaged (" + message + ")";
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
    auto packed = decodeBase64(base64);
    if (!packed) return fail("not Base64 text");
    if (packed->empty()) return fail("empty");
    std::optional<std::vector<uint8_t>> png;
    // The signature decides: PNG bytes are moved on untouched, and others must be a gzip or zlib
    // stream. packed must not be read after this.
    if (isPng(*packed)) png = std::move(packed);
    else png = inflateBytes(packed->data(), packed->size(), kMaxEmbeddedImageBytes, &why);
    if (!png) return fail(why);
    auto image = decodePng(png->data(), png->size(), &why);
    if (!image) return fail(why);
    return image;
}

}  // namespace glint
