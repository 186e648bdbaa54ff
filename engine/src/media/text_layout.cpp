/*
 * Decodes UTF-8 and breaks the resulting characters into positioned lines. The line breaker asks
 * the metrics for each glyph, places glyphs from left to right and remembers the last place where
 * a cut is allowed, so that an overflowing word can move down whole. Glyph positions are relative
 * to the start of their line; the align helpers give the shift that places a line or block in its
 * box.
 */
#include "glint/text_layout.h"

#include <algorithm>

namespace glint {

float alignOffset(TextHAlign align, float lineWidth, float boxWidth) {
    switch (align) {
        case TextHAlign::Left: return 0.f;
        // Negative when the line is wider than the box: 120 in 100 gives -10, so it sticks out
        // equally on both sides.
        case TextHAlign::Center: return (boxWidth - lineWidth) * 0.5f;
        case TextHAlign::Right: return boxWidth - lineWidth;
    }
    return 0.f;
}

float alignOffset(TextVAlign align, float textHeight, float boxHeight) {
    switch (align) {
        case TextVAlign::Top: return 0.f;
        case TextVAlign::Center: return (boxHeight - textHeight) * 0.5f;
        // Offsets count from the top: text 30 high in a box of 100 starts at 70 here and at 35
        // when centered.
        case TextVAlign::Bottom: return boxHeight - textHeight;
    }
    return 0.f;
}

// Bad input never stops the decoding; it yields replacement characters instead.
void decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra;
        char32_t cp, minimum;
        // The lead byte tells how many bytes follow, and minimum is the smallest code point that
        // needs that length. E2 82 AC starts with cp 2, becomes 0x82 and ends as 0x20AC.
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < n && j <= i + static_cast<size_t>(extra) && (s[j] & 0xC0) == 0x80; ++j)
            cp = (cp << 6) | (s[j] & 0x3F);
        if (j != i + 1 + static_cast<size_t>(extra)) {
            // Truncated sequence: replace what was read and resynchronise on the next byte.
            out.push_back(kReplacementCharacter);
            // j is at least i + 1, so the loop advances even after a lone lead byte. E2 82 41
            // gives one replacement and then the letter A.
            i = j;
            continue;
        }
        // Rejects overlong forms (C0 80 would give 0), surrogates and values beyond Unicode. The
        // whole sequence becomes one replacement.
        bool valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacementCharacter);
        i = j;
    }
}

bool isWrappableCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

// Punctuation that must stay with the character before it.
bool isClosingPunctuation(char32_t c) {
    // The curly quotes and the ellipsis lie outside the CJK ranges but are listed because they may
    // follow a CJK character.
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0xFF3D:
        case 0xFF5D:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3009:
        case 0x300B:
        case 0x201D:
        case 0x2019:
        case 0x2026:
        case 0x30FC: return true;
        default: return false;
    }
}

// Punctuation that must stay with the character after it.
bool isOpeningPunctuation(char32_t c) {
    switch (c) {
        case 0xFF08:
        case 0xFF3B:
        case 0xFF5B:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3008:
        case 0x300A:
        case 0x201C:
        case 0x2018: return true;
        default: return false;
    }
}

bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

}  // namespace

// The vectors keep their capacity, so one object can be filled repeatedly with few allocations.
void TextLines::clear() {
    glyphs.clear();
    lines.clear();
    widestLine = 0.f;
    missingGlyphs = 0;
    firstMissing = 0;
}

void TextLines::reserve(size_t characters) {
    glyphs.reserve(characters);
    lines.reserve(1);
}

// A maxWidth of 0 or less turns wrapping off, and only newlines then end a line. Empty text gives
// no lines at all.
void breakLines(std::u32string_view text, const TextMetrics& metrics, float maxWidth,
                TextLines& out) {
    out.clear();
    if (text.empty()) return;
    const bool wrapping = maxWidth > 0.f;
    const size_t n = text.size();
    size_t i = 0;
    bool wrappedHere = false;  // the line being started continues a wrapped one

    for (;;) {
        const auto line = static_cast<uint32_t>(out.lines.size());
        const size_t lineFirst = out.glyphs.size();
        // Only after a wrap: spaces that follow a newline are kept as indentation.
        if (wrappedHere)
            while (i < n && (isSpace(text[i]) || text[i] == U'\t')) ++i;

        float pen = 0.f;
        float width = 0.f;  // right edge of the last non-space glyph
        char32_t prev = 0;
        bool prevSpace = false;
        size_t breakGlyph = 0, breakText = 0;  // where a wrap may cut (0: nowhere yet)
        float widthAtBreak = 0.f;
        bool endedByNewline = false;
        wrappedHere = false;

        for (; i < n; ++i) {
            char32_t c = text[i];
            if (c == U'\n') {
                ++i;
                endedByNewline = true;
                break;
            }
            if (c == U'\t') c = U' ';
            // Other control characters are dropped without counting as missing glyphs.
            if (c < 0x20 || c == 0x7F) continue;
            GlyphMetrics m = metrics.glyphMetrics(c);
            if (!m.present) {
                if (out.missingGlyphs++ == 0) out.firstMissing = c;
                continue;
            }
            bool space = isSpace(c);
            float x = prev ? pen + metrics.kerning(prev, c) : pen;
            // Ink may reach past the advance, so the larger value decides whether the glyph fits.
            float right = x + std::max(m.advance, m.inkRight);
            bool lineHasGlyphs = out.glyphs.size() > lineFirst;
            bool breakBefore =
                lineHasGlyphs && !space &&
                (prevSpace || (isWrappableCjk(c) && !isClosingPunctuation(c)) ||
                 (isWrappableCjk(prev) && !isOpeningPunctuation(prev) && !isClosingPunctuation(c)));
            // The first glyph of a line is placed even if it is too wide. Without that, a narrow
            // box would produce empty lines forever. Spaces do not cause a wrap either.
            if (wrapping && !space && lineHasGlyphs && right > maxWidth) {
                // Wrap here when allowed, else at the last opportunity, else inside the word.
                if (!breakBefore && breakGlyph > lineFirst) {
                    // Goes back to the last allowed cut. With glyphs 10 wide and a limit of 50,
                    // the second b of "aaa bbb" would end at 60: four glyphs stay, width returns
                    // to 30, and i returns to 4, the first b. The space is trimmed below.
                    out.glyphs.resize(breakGlyph);
                    width = widthAtBreak;
                    i = breakText;
                }
                wrappedHere = true;
                break;
            }
            if (breakBefore) {
                // Taken before the glyph is stored, so this is the number of glyphs that stay on
                // the line if it is cut here.
                breakGlyph = out.glyphs.size();
                breakText = i;
                widthAtBreak = width;
            }
            out.glyphs.push_back({c, static_cast<uint32_t>(i), line, x});
            if (!space) width = std::max(width, right);
            pen = x + m.advance;
            prev = c;
            prevSpace = space;
        }

        // Spaces where a line wraps are not drawn on either line.
        if (wrappedHere)
            while (out.glyphs.size() > lineFirst && isSpace(out.glyphs.back().codepoint))
                out.glyphs.pop_back();
        out.lines.push_back({static_cast<uint32_t>(lineFirst),
                             static_cast<uint32_t>(out.glyphs.size() - lineFirst), width});
        out.widestLine = std::max(out.widestLine, width);
        // After a newline the loop runs once more even at the end of the text, so "a\n" gives two
        // lines, the second one empty.
        if (!endedByNewline && !wrappedHere) break;
    }
}

}  // namespace glint
