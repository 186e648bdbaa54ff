// Glint text layout: UTF-8 decoding and line breaking shared by the bitmap-font and the
// system-font labels. Pure computation: no fonts are opened here, a metrics source answers
// for them.
//
// Index: alignment · UTF-8 · metrics source · line breaking.
//
// Design decisions:
// - Text arrives as UTF-8 (framework texts are GBK converted on the way). Malformed bytes,
//   overlong forms, surrogates and values above U+10FFFF decode to U+FFFD, so no byte string
//   can make layout fail.
// - Lines break at '\n'. With a maximum width, lines also wrap greedily: after a run of spaces,
//   between CJK characters (never before closing punctuation such as "，" or "。", never after
//   opening punctuation), and, when a single word is wider than the line, between any two
//   characters. Spaces where a line wraps are dropped; spaces never cause a wrap themselves.
// - '\r' and other control characters take no room; '\t' counts as a space. Characters the
//   font lacks take no room either and are counted, so the caller can say so once.
// - A line's width runs from the pen's start to the farther of the last glyph's advance and its
//   ink, trailing spaces excluded: what alignment and content sizes need.
// - Output vectors are reused: laying out again into the same TextLines allocates nothing once
//   its capacity has grown to the text (labels rely on this for setString in a frame loop).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

// ---------------------------------------------------------------------------------------------
// Alignment

// Horizontal placement of each line inside the label's box.
enum class TextHAlign { Left, Center, Right };
// Vertical placement of the block of lines inside a box taller than the text.
enum class TextVAlign { Top, Center, Bottom };

// Offset of a line of `lineWidth` inside a box of `boxWidth` (may be negative when the line is
// wider than the box and not left-aligned).
float alignOffset(TextHAlign align, float lineWidth, float boxWidth);
// Offset from the top of a box of `boxHeight` to the top of a block of `textHeight`.
float alignOffset(TextVAlign align, float textHeight, float boxHeight);

// ---------------------------------------------------------------------------------------------
// UTF-8

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 into `out` (cleared first, capacity kept).
void decodeUtf8(std::string_view text, std::u32string& out);

// ---------------------------------------------------------------------------------------------
// Metrics source

// What layout needs to know about one character of a font.
struct GlyphMetrics {
    bool present = false;  // the font can show the character (absent ones take no room)
    float advance = 0.f;   // pen movement after the character
    float inkRight = 0.f;  // right edge of the drawn picture, from the pen position
};

// Implemented by each font kind; asked once per character laid out.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual GlyphMetrics glyphMetrics(char32_t codepoint) const = 0;
    // Extra pen movement between two neighbours (negative moves them closer).
    virtual float kerning(char32_t left, char32_t right) const = 0;
};

// ---------------------------------------------------------------------------------------------
// Line breaking

// A character placed on a line.
struct PlacedGlyph {
    char32_t codepoint = 0;
    uint32_t textIndex = 0;  // index of the character in the decoded text
    uint32_t line = 0;
    float penX = 0.f;  // pen position from the line's start, kerning applied
};

// One line: a run of glyphs and its width.
struct TextLine {
    uint32_t first = 0;  // index of the first glyph in TextLines::glyphs
    uint32_t count = 0;
    float width = 0.f;
};

// The result of breaking a text into lines.
struct TextLines {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;  // empty for an empty text; "a\n" has two lines
    float widestLine = 0.f;
    uint32_t missingGlyphs = 0;  // characters the font could not show
    char32_t firstMissing = 0;   // the first of them, for a diagnostic

    void clear();
    // Room for a text of `characters` characters on one line.
    void reserve(size_t characters);
};

// Breaks `text` into lines; `maxWidth` <= 0 wraps only at '\n'.
void breakLines(std::u32string_view text, const TextMetrics& metrics, float maxWidth,
                TextLines& out);

// Whether a character lets a line wrap on either side of it (Chinese, Japanese, Korean scripts
// and their full-width forms).
bool isWrappableCjk(char32_t c);

}  // namespace glint
