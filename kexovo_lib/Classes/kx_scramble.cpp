/*
 * Masks byte buffers with a repeating eight-byte key. The in-place calls transform the payload
 * alone, while __kx_encrypt_new returns a copy behind the four-byte mark that __kx_is_encrypted
 * looks for.
 */
#include <cstring>

#include "kx_data.h"

namespace {

// Part of the "kxk!" file format: every build must use these eight values.
constexpr unsigned char kScrambleKey[8] = {19, 5, 43, 14, 33, 9, 55, 26};
constexpr char kMagic[4] = {'k', 'x', 'k', '!'};

// Applying it twice restores the input: with key byte 19, 65 becomes 171, and 171 becomes 65
// again.
void scramble(unsigned char* p, int length) {
    for (int i = 0; i < length; ++i)
        p[i] = static_cast<unsigned char>(~(p[i] + kScrambleKey[i & 7]));
}

}  // namespace

bool __kx_is_encrypted(const void* buffer, int length) {
    return buffer && length > 3 && std::memcmp(buffer, kMagic, 4) == 0;
}

void* __kx_encrypt(void* buffer, int length) {
    if (buffer) scramble(static_cast<unsigned char*>(buffer), length);
    return buffer;
}

void* __kx_decrypt(void* buffer, int length) { return __kx_encrypt(buffer, length); }

// The caller frees the length + 4 bytes with delete[].
unsigned char* __kx_encrypt_new(const void* bytes, int length) {
    if (length < 0 || !bytes) length = 0;
    unsigned char* out = new unsigned char[static_cast<size_t>(length) + 4];
    std::memcpy(out, kMagic, 4);
    if (length > 0) std::memcpy(out + 4, bytes, static_cast<size_t>(length));
    scramble(out + 4, length);
    return out;
}
