/*
 * Turns bytes into Base64 text and back, with an optional position-dependent shift applied to the
 * bytes before encoding and removed after decoding. The string helpers size a buffer with the
 * matching length function, run the C-style converter, then trim to the count it returns. Encoding
 * and decoding both rest on kAlphabet, since the decode table is built from it at compile time. No
 * state changes at run time.
 */
#include <cstdint>
#include <cstring>

#include "kx_data.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kWhite = -2;  // skipped
constexpr int8_t kEnd = -1;    // ends the text ('=', the terminator and anything foreign)

// The order of the three fills matters: everything starts as kEnd, then the alphabet and the white
// space overwrite their own slots.
struct DecodeTable {
    int8_t v[256];
    constexpr DecodeTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = kEnd;
        for (int i = 0; i < 64; ++i)
            v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
        for (unsigned char c : {9, 10, 13, 32})
            v[c] = kWhite;  // tab, line feed, carriage return, space
    }
};
constexpr DecodeTable kDecode;

// The cast keeps characters above 127 from becoming negative indexes where char is signed.
inline int8_t classOf(char c) { return kDecode.v[static_cast<unsigned char>(c)]; }

// Part of the shifted Base64 format: byte i is shifted by kShiftA * i + kShiftB.
constexpr uint64_t kShiftA = 3;
constexpr uint64_t kShiftB = 17;

// Both versions in closed form (the subtraction loops of the format, without their O(i) cost).
unsigned char shiftUp(unsigned char b, uint64_t i, int version) {
    uint64_t t = kShiftA * i + kShiftB + b;
    if (version == 2) return static_cast<unsigned char>(t & 0xFF);
    // Matches repeated subtraction of 255 while t >= 256, so a reduced value lands in 1 to 255 and
    // never on 0: 256 gives 1, 510 gives 255, 511 gives 1.
    return static_cast<unsigned char>(t < 256 ? t : (t - 1) % 255 + 1);
}

unsigned char shiftDown(unsigned char c, uint64_t i, int version) {
    uint64_t s = kShiftA * i + kShiftB;
    // The unsigned subtraction may wrap, which is harmless because 256 divides 2^64: c = 5 and s =
    // 17 give 244, and 244 + 17 = 261 encodes back to 5.
    if (version == 2) return static_cast<unsigned char>((c - s) & 0xFF);
    if (c >= s) return static_cast<unsigned char>(c - s);
    // c - s is negative: the smallest non-negative value in its class modulo 255.
    uint64_t deficit = (s - c) % 255;
    // For c = 1 at index 0, s is 17 and the deficit 16, giving 239; encoding 239 gives 256, which
    // reduces to 1 again.
    return static_cast<unsigned char>(deficit == 0 ? 0 : 255 - deficit);
}

std::string encodeToString(const unsigned char* p, size_t n) {
    std::string text;
    text.resize(static_cast<size_t>(kx_base64_encode_len(static_cast<int>(n))));
    int written = kx_base64_encode(text.data(), p, static_cast<int>(n), false);
    // The returned count includes the terminator, which std::string keeps for itself. A refused
    // length returns 0 and must not become -1.
    text.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return text;
}

std::string decodeToString(const std::string& text) {
    std::string bytes;
    bytes.resize(static_cast<size_t>(kx_base64_decode_len(text.c_str())));
    // The first resize is an upper bound; this one cuts the string to the bytes really decoded,
    // zero bytes included.
    bytes.resize(static_cast<size_t>(kx_base64_decode(bytes.data(), text.c_str())));
    return bytes;
}

std::string shiftedEncode(const void* bytes, int length, int version) {
    if (!bytes || length <= 0) return std::string();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    std::string shifted(static_cast<size_t>(length), '\0');
    for (int i = 0; i < length; ++i) shifted[i] = static_cast<char>(shiftUp(p[i], i, version));
    return encodeToString(reinterpret_cast<const unsigned char*>(shifted.data()), shifted.size());
}

std::string shiftedDecode(const std::string& text, int version) {
    std::string bytes = decodeToString(text);
    // The shift depends on the index in the decoded bytes, not in the text, so Base64 has to be
    // undone first.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(shiftDown(static_cast<unsigned char>(bytes[i]), i, version));
    return bytes;
}

}  // namespace

int kx_base64_encode_len(int n) {
    if (n > kx_base64_max_plain_len) return 0;
    if (n < 0) n = 0;
    // For n = 57 this is 76 + 2 + 8 = 86, of which the encoder uses at most 79. At the largest
    // accepted n it is 2052631586, still within an int.
    return (n + 2) / 3 * 4 + (n / 57) * 2 + 8;
}

int kx_base64_encode(char* out, const void* bytes, int length, bool lineBreaks) {
    if (!out || length > kx_base64_max_plain_len) return 0;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Null bytes or a negative length count as empty input: only the terminator is written and 1
    // is returned.
    if (!p || length < 0) length = 0;
    char* o = out;
    int groups = 0;
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
        // 19 groups are 57 bytes. The break also follows a full last line, so 57 bytes end in CR
        // LF before the terminator.
        if (lineBreaks && ++groups % 19 == 0) {
            *o++ = '\r';
            *o++ = '\n';
        }
    }
    if (int rest = length - i) {
        // Absent bytes enter as zero bits and '=' marks them: "M" gives "TQ==" and "Ma" gives
        // "TWE=".
        uint32_t v = uint32_t(p[i]) << 16 | (rest == 2 ? uint32_t(p[i + 1]) << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    *o++ = '\0';
    return static_cast<int>(o - out);
}

// White space is counted although it yields no bytes, so the result is an upper bound. Five
// characters give 6 + 5 = 11; null text gives 5.
int kx_base64_decode_len(const char* text) {
    size_t n = 0;
    if (text)
        while (classOf(text[n]) != kEnd) ++n;
    // Capped so the size stays an int; the decoder never writes more than this.
    size_t size = (n + 3) / 4 * 3 + 5;
    return size > 0x7FFFFFF0 ? 0x7FFFFFF0 : static_cast<int>(size);
}

int kx_base64_decode(void* out, const char* text) {
    if (!out || !text) return 0;
    unsigned char* o = static_cast<unsigned char*>(out);
    const unsigned char* const start = o;
    // Full groups stay below the size without its 5 spare bytes, which leaves room for the one or
    // two tail bytes. This bound matters once the length has been capped.
    const size_t limit = static_cast<size_t>(kx_base64_decode_len(text)) - 5;
    uint32_t acc = 0;
    int have = 0;
    for (const char* c = text;; ++c) {
        int8_t v = classOf(*c);
        if (v == kEnd) break;
        if (v == kWhite) continue;
        acc = acc << 6 | static_cast<uint32_t>(v);
        if (++have == 4) {
            if (static_cast<size_t>(o - start) + 3 > limit) break;
            *o++ = static_cast<unsigned char>(acc >> 16);
            *o++ = static_cast<unsigned char>(acc >> 8);
            *o++ = static_cast<unsigned char>(acc);
            acc = 0;
            have = 0;
        }
    }
    // Two characters carry 12 bits, of which the low 4 are padding; three carry 18 with 2 of
    // padding. "TWE" thus gives back "Ma". Leaving the loop at the limit has have == 4, so neither
    // branch runs.
    if (have == 2) {
        *o++ = static_cast<unsigned char>(acc >> 4);
    } else if (have == 3) {
        *o++ = static_cast<unsigned char>(acc >> 10);
        *o++ = static_cast<unsigned char>(acc >> 2);
    }
    return static_cast<int>(o - start);
}

std::string kxBase64Encode(const void* bytes, int length) {
    return shiftedEncode(bytes, length, 1);
}

std::string kxBase64EncodeV2(const void* bytes, int length) {
    return shiftedEncode(bytes, length, 2);
}

std::string kxBase64Decode(const std::string& text) { return shiftedDecode(text, 1); }

std::string kxBase64DecodeV2(const std::string& text) { return shiftedDecode(text, 2); }

int kx_zip(const void*, int, void*, int) { return 0; }

int kx_unzip(const void*, int, void*, int) { return 0; }
