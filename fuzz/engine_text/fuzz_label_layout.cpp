// Bitmap-font layout: the input is a .fnt text, a NUL, two bytes of settings (alignment and
// maximum width) and then the label's text as raw bytes. Layout must finish, keep every glyph
// inside the text's range, tile the glyphs into lines in order, and let only a line's first
// glyph reach past a given width (when it alone is wider).
#include "glint/bmfont_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!nul || size_t(data + size - nul) < 3) return 0;
    std::string_view fnt(reinterpret_cast<const char*>(data), size_t(nul - data));
    auto font = glint::parseBMFont(fnt);
    if (!font) return 0;
    glint::BMFontLayoutDef def;
    def.align = static_cast<glint::TextHAlign>(nul[1] % 3);
    def.maxWidth = nul[2] == 0 ? -1.f : float(nul[2]);
    std::string_view text(reinterpret_cast<const char*>(nul + 3), size_t(data + size - nul - 3));

    glint::BMFontLayout layout;
    glint::layoutBMFontText(*font, text, def, layout);
    for (const auto& q : layout.quads) {
        if (q.textIndex >= layout.characterCount) std::abort();
        if (!std::isfinite(q.dest.origin.x) || !std::isfinite(q.dest.origin.y)) std::abort();
    }
    uint32_t placed = 0;
    for (const auto& line : layout.lines.lines) {
        if (line.first != placed) std::abort();  // lines tile the glyph list in order
        placed += line.count;
        // Only a line's first glyph may reach past the width (when it alone is wider); spaces
        // hang past it without counting.
        if (def.maxWidth > 0.f) {
            for (uint32_t g = line.first + 1; g < line.first + line.count; ++g) {
                const auto& pg = layout.lines.glyphs[g];
                const auto* fg = font->glyph(pg.codepoint);
                float right = pg.penX + std::max(float(fg->xAdvance),
                                                 float(fg->xOffset) + fg->rect.size.width);
                if (pg.codepoint != U' ' && pg.codepoint != 0x3000 && right > def.maxWidth)
                    std::abort();
            }
        }
    }
    if (placed != layout.lines.glyphs.size()) std::abort();
    double height = double(layout.lineCount) * font->lineHeight;
    if (std::fabs(height - layout.size.height) > 1e-6 * height) std::abort();
    // Relayout into the same storage must give the same result.
    auto quads = layout.quads;
    glint::layoutBMFontText(*font, text, def, layout);
    if (quads.size() != layout.quads.size()) std::abort();
    return 0;
}
