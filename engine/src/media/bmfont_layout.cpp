/*
 * Lays out text in a bitmap font as a list of quads. The text is decoded, breakLines() places its
 * glyphs using metrics taken from the font, and glyphs with a visible area become quads. Decoded
 * text and lines are kept in the output object beside the quads, so reserve() can size them all
 * beforehand.
 */
#include "glint/bmfont_layout.h"

#include <algorithm>

namespace glint {
namespace {

class BMFontMetrics final : public TextMetrics {
  public:
    explicit BMFontMetrics(const BMFontConfig& font) : font_(font) {}

    GlyphMetrics glyphMetrics(char32_t c) const override {
        const BMFontGlyph* g = font_.glyph(c);
        if (!g) return {};
        // The last value is the right edge of the image measured from the pen, which can differ
        // from the advance.
        return {true, float(g->xAdvance), float(g->xOffset) + g->rect.size.width};
    }
    float kerning(char32_t left, char32_t right) const override {
        return font_.kernings.empty() ? 0.f : float(font_.kerning(left, right));
    }

  private:
    const BMFontConfig& font_;
};

}  // namespace

void BMFontLayout::reserve(size_t characters) {
    quads.reserve(characters);
    decoded.reserve(characters);
    lines.reserve(characters);
}

void layoutBMFontText(const BMFontConfig& font, std::string_view utf8, const BMFontLayoutDef& def,
                      BMFontLayout& out) {
    decodeUtf8(utf8, out.decoded);
    BMFontMetrics metrics(font);
    breakLines(out.decoded, metrics, def.maxWidth, out.lines);

    const TextLines& lines = out.lines;
    const float lineHeight = float(font.lineHeight);
    // Without a width limit, lines are aligned within the widest one.
    const float boxWidth = def.maxWidth > 0.f ? def.maxWidth : lines.widestLine;
    const float boxHeight = float(lines.lines.size()) * lineHeight;
    out.size = Size(boxWidth, boxHeight);
    out.lineCount = static_cast<uint32_t>(lines.lines.size());
    out.characterCount = static_cast<uint32_t>(out.decoded.size());
    out.missingGlyphs = lines.missingGlyphs;
    out.firstMissing = lines.firstMissing;

    out.quads.clear();
    for (const TextLine& line : lines.lines) {
        float dx = alignOffset(def.align, line.width, boxWidth);
        for (uint32_t k = line.first; k < line.first + line.count; ++k) {
            const PlacedGlyph& pg = lines.glyphs[k];
            const BMFontGlyph* g = font.glyph(pg.codepoint);
            // Glyphs without area, such as a typical space, need no quad.
            if (!g || g->rect.size.width <= 0.f || g->rect.size.height <= 0.f) continue;
            float top = float(pg.line) * lineHeight + float(g->yOffset);
            Rect dest(dx + pg.penX + float(g->xOffset) + def.imageOffset.x,
                      boxHeight - top - g->rect.size.height + def.imageOffset.y, g->rect.size.width,
                      g->rect.size.height);
            out.quads.push_back({pg.textIndex, g->page, g->rect, dest});
        }
    }
}

}  // namespace glint
