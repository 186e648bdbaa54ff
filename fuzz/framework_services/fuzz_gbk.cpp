// GBK decoding and encoding on arbitrary bytes: total, and every decoded unit encodes back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kexovo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    std::wstring wide = kx_gbk_to_wchar(in);
    if (wide.size() > size) std::abort();
    // U+0000 is the one decoded value without a code: it encodes as '?'.
    std::wstring expected = wide;
    for (wchar_t& u : expected)
        if (u == 0) u = L'?';
    if (kx_gbk_to_wchar(kx_wchar_to_gbk(wide)) != expected) std::abort();
    kx_gbk_to_utf8(in);
    kx_utf8_to_gbk(in);
    kx_string_replace_all(wide, in.substr(0, size / 4), in.substr(size / 4, size / 4));
    return 0;
}
