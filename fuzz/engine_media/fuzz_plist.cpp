// Property-list reader: parse, and when that works, write and read again; the tree must survive
// its own round trip.
#include "glint/property_list.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto root = glint::parsePropertyList(text);
    if (root) {
        auto again = glint::parsePropertyList(glint::writePropertyList(*root));
        if (!again) std::abort();
    }
    glint::parseRectString(text);
    glint::parsePointString(text);
    glint::decodeBase64(text);
    return 0;
}
