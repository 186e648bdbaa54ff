// BMFont text parser.
#include "glint/bmfont.h"

#include <cstdlib>

// Parses arbitrary bytes as a font description and aborts if any resulting glyph refers to a page
// the font lacks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = glint::parseBMFont(std::string_view(reinterpret_cast<const char*>(data), size));
    if (font) {
        for (const auto& [id, g] : font->glyphs)
            if (g.page < 0 || static_cast<size_t>(g.page) >= font->pages.size()) std::abort();
    }
    return 0;
}
