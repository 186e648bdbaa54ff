// URL encoding of GBK bytes and of arbitrary 32-bit elements: only the kept set and %XX escapes.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kexovo.h"

static void checkUrl(const std::string& url) {
    static const char kKept[] = "_!$'()*-.";
    for (size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            // An escape needs two more characters: "%4" stops here (0 + 2 >= 2), while "%41"
            // passes.
            if (i + 2 >= url.size()) std::abort();
            // Zero is tested separately because strchr would match it to the digit list's own
            // terminator. Lowercase hex digits are refused.
            for (int k = 1; k <= 2; ++k)
                if (url[i + k] == 0 || !std::strchr("0123456789ABCDEF", url[i + k])) std::abort();
            i += 2;
        } else if (!std::isalnum(c) && !std::strchr(kKept, c)) {
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    checkUrl(kx_gbk_to_url_utf8(in));
    std::wstring units;
    // Four bytes make one element, lowest byte first: 41 00 00 00 gives 0x41. One to three bytes
    // left at the end are ignored, so 7 bytes give one element.
    for (size_t i = 0; i + 4 <= size; i += 4)
        units.push_back(static_cast<wchar_t>(uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 |
                                             uint32_t(data[i + 2]) << 16 |
                                             uint32_t(data[i + 3]) << 24));
    checkUrl(kx_wchar_to_url_utf8(units));
    return 0;
}
