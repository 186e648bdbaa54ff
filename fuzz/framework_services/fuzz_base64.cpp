// Base64 decoding of arbitrary text into a buffer of exactly kx_base64_decode_len bytes (the
// sanitizer catches any overrun), and encode/decode round trips of the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kexovo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated by c_str()
    // The size is worked out from the C string, so it covers the text up to its first NUL, the
    // same stretch the decoder is given.
    int room = kx_base64_decode_len(text.c_str());
    std::unique_ptr<unsigned char[]> out(new unsigned char[static_cast<size_t>(room)]);
    int n = kx_base64_decode(out.get(), text.c_str());
    if (n < 0 || n > room) std::abort();

    int length = static_cast<int>(size);
    for (bool lines : {false, true}) {
        std::unique_ptr<char[]> encoded(
            new char[static_cast<size_t>(kx_base64_encode_len(length))]);
        int written = kx_base64_encode(encoded.get(), data, length, lines);
        // Even empty input must write at least one char, because the decoder below reads this
        // buffer as a NUL-terminated string.
        if (written < 1 || written > kx_base64_encode_len(length)) std::abort();
        std::unique_ptr<unsigned char[]> back(
            new unsigned char[static_cast<size_t>(kx_base64_decode_len(encoded.get()))]);
        // The length is compared first, so memcmp runs only when the decoder reports exactly size
        // bytes in back.
        if (kx_base64_decode(back.get(), encoded.get()) != length ||
            std::memcmp(back.get(), data, size) != 0)
            std::abort();
    }

    if (kxBase64DecodeV2(kxBase64EncodeV2(data, length)) != text) std::abort();
    // This pair is expected to return 0xFF bytes as 0, unlike the V2 pair above: 41 FF 42 comes
    // back as 41 00 42.
    std::string folded = text;
    for (char& c : folded)
        if (static_cast<unsigned char>(c) == 0xFF) c = 0;
    if (kxBase64Decode(kxBase64Encode(data, length)) != folded) std::abort();
    kxBase64Decode(text);
    kxBase64DecodeV2(text);
    return 0;
}
