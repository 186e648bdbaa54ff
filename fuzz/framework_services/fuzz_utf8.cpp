// UTF-8 decoding and checking on arbitrary bytes: total, BMP-only output, stable re-encoding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kexovo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    kx_isutf8(in.c_str());
    std::wstring wide = kx_utf8_to_wchar(in);
    for (wchar_t u : wide)
        if (u < 0 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) std::abort();
    std::string utf8 = kx_wchar_to_utf8(wide);
    if (kx_utf8_to_wchar(utf8) != wide) std::abort();
    // Arbitrary 32-bit elements, lone and paired surrogates included.
    std::wstring units;
    for (size_t i = 0; i + 4 <= size; i += 4)
        units.push_back(static_cast<wchar_t>(uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 |
                                             uint32_t(data[i + 2]) << 16 |
                                             uint32_t(data[i + 3]) << 24));
    std::string encoded = kx_wchar_to_utf8(units);
    // Lone surrogates and elements beyond 0xFFFF come out as U+FFFD, pairs as one character.
    for (wchar_t u : kx_utf8_to_wchar(encoded))
        if (u < 0 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) std::abort();
    return 0;
}
