// Helpers that make what description files embed: zlib/gzip streams and Base64 text.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glint_test {

// Three bytes make 24 bits, which are cut into four 6-bit letters. A short last group is filled
// with "=": the bytes 1, 2, 3, 4 give "AQIDBA==".
inline std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
        // Nineteen groups make 76 letters. The line break counts as the 77th character, so the
        // remainder starts again from 0 for the next line.
        if (out.size() % 77 == 76) out += '\n';  // description files wrap their data
    }
    return out;
}

// windowBits 15 + 16 writes a gzip stream, 15 a zlib one.
inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, int windowBits,
                                         int level = 9) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the init call because it depends on the chosen settings. With
    // this much room one call with Z_FINISH writes the whole stream.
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

}  // namespace glint_test
