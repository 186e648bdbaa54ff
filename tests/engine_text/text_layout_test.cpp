#include "glint/text_layout.h"
#include "glint/bmfont_layout.h"

#include "tiny_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using glint::BMFontLayout;
using glint::BMFontLayoutDef;
using glint::Rect;
using glint::Size;
using glint::TextHAlign;

namespace {

const glint::BMFontConfig& font() { return glint_test::tinyFont(); }

BMFontLayout layout(const std::string& text, BMFontLayoutDef def = {}) {
    BMFontLayout out;
    glint::layoutBMFontText(font(), text, def, out);
    return out;
}

// Left edges of the glyph pictures, line by line from the top ("|" between lines).
std::string columns(const BMFontLayout& l) {
    std::string s;
    float lastY = 1e9f;
    for (const auto& q : l.quads) {
        if (!s.empty()) s += q.dest.origin.y < lastY - 5.f ? "|" : " ";
        lastY = q.dest.origin.y;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%g", q.dest.origin.x);
        s += buf;
    }
    return s;
}

TEST(BMFontLayout, PlacesGlyphsByAdvanceKerningAndOffsets) {
    struct Case {
        const char* text;
        BMFontLayoutDef def;
        const char* columns;
        Size size;
    } cases[] = {
        {"AB", {}, "0 10", {20, 20}},
        {"AV", {}, "0 6", {17, 20}},    // kerning -3 and V's own -1 offset
        {"VA", {}, "-1 10", {20, 20}},  // no pair for V-A
        {"A B", {}, "0 15", {25, 20}},  // the space advances but draws nothing
        {"A  ", {}, "0", {10, 20}},     // trailing spaces take no width
        {"AB", {-1, TextHAlign::Left, {3, -4}}, "3 13", {20, 20}},
        {"中，", {}, "0 22", {40, 20}},
    };
    for (const auto& c : cases) {
        auto l = layout(c.text, c.def);
        EXPECT_EQ(columns(l), c.columns) << c.text;
        EXPECT_EQ(l.size, c.size) << c.text;
    }
    auto shifted = layout("A", {-1, TextHAlign::Left, {3, -4}});
    EXPECT_EQ(shifted.quads[0].dest, Rect(3, 20 - 2 - 14 - 4, 10, 14));
}

TEST(BMFontLayout, LinesStackDownwardsFromTheTop) {
    auto l = layout("A\nBB\n");
    EXPECT_EQ(l.lineCount, 3u);  // the final newline opens an empty line
    EXPECT_EQ(l.size, Size(20, 60));
    ASSERT_EQ(l.quads.size(), 3u);
    // First line's top is the block's top: y = height - yoffset - glyph height.
    EXPECT_EQ(l.quads[0].dest, Rect(0, 60 - 2 - 14, 10, 14));
    EXPECT_EQ(l.quads[1].dest, Rect(0, 40 - 2 - 14, 10, 14));
    EXPECT_EQ(l.quads[0].source, Rect(0, 0, 10, 14));
    EXPECT_EQ(l.quads[2].source, Rect(10, 0, 10, 14));
    EXPECT_EQ(l.quads[2].textIndex, 3u);

    auto empty = layout("");
    EXPECT_EQ(empty.lineCount, 0u);
    EXPECT_EQ(empty.size, Size(0, 0));
    EXPECT_TRUE(empty.quads.empty());
}

TEST(BMFontLayout, AlignsLinesInsideTheBox) {
    struct Case {
        TextHAlign align;
        float width;
        const char* columns;
    } cases[] = {
        {TextHAlign::Left, -1, "0 10 20|0"},
        {TextHAlign::Center, -1, "0 10 20|10"},
        {TextHAlign::Right, -1, "0 10 20|20"},
        {TextHAlign::Center, 50, "10 20 30|20"},  // a given width is the box
        {TextHAlign::Right, 50, "20 30 40|40"},
    };
    for (const auto& c : cases) {
        auto l = layout("AAA\nA", {c.width, c.align, {}});
        EXPECT_EQ(columns(l), c.columns) << int(c.align) << " " << c.width;
    }
}

TEST(BMFontLayout, WrapsToTheMaximumWidth) {
    struct Case {
        const char* text;
        float width;
        const char* columns;
    } cases[] = {
        {"AA AA AA", 50, "0 10 25 35|0 10"},  // words move whole; the space at the wrap goes
        {"AA AA AA", 45, "0 10 25 35|0 10"},  // exactly fitting stays on the line
        {"AA AA AA", 44, "0 10|0 10|0 10"},
        {"AAAAAAA", 25, "0 10|0 10|0 10|0"},  // a word wider than the line breaks anywhere
        {"A    AA", 20, "0|0 10"},            // spaces never wrap, and vanish at the wrap
        {"中中中中", 45, "0 20|0 20"},        // CJK wraps between characters
        {"中中，", 45, "0|0 22"},             // ... but never before closing punctuation
        {"AA\nAA AA", 30, "0 10|0 10|0 10"},
        {"AAA", 5, "0|0|0"},  // narrower than one glyph: one per line
    };
    for (const auto& c : cases) {
        auto l = layout(c.text, {c.width, TextHAlign::Left, {}});
        EXPECT_EQ(columns(l), c.columns) << c.text << " in " << c.width;
        EXPECT_EQ(l.size.width, c.width);
    }
}

TEST(BMFontLayout, CountsMissingAndMalformedCharactersWithoutPlacingThem) {
    auto l = layout(
        "A?\xff"
        "B");
    EXPECT_EQ(columns(l), "0 10");
    EXPECT_EQ(l.missingGlyphs, 2u);
    EXPECT_EQ(l.firstMissing, U'?');
    EXPECT_EQ(l.characterCount, 4u);
    EXPECT_EQ(l.quads[1].textIndex, 3u);
}

TEST(BMFontLayout, RelayoutReusesItsStorage) {
    BMFontLayout l;
    glint::layoutBMFontText(font(), "AB AB AB AB\nAB AB", {30, TextHAlign::Center, {}}, l);
    const auto* quads = l.quads.data();
    const auto* glyphs = l.lines.glyphs.data();
    glint::layoutBMFontText(font(), "BA\nBA", {}, l);
    EXPECT_EQ(l.quads.data(), quads);
    EXPECT_EQ(l.lines.glyphs.data(), glyphs);
    EXPECT_EQ(columns(l), "0 10|0 10");
}

TEST(Utf8, DecodesValidTextAndReplacesEveryMalformedSequence) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"Az", U"Az"},
        {"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", U"\u00e9\u4e2d\U0001F600"},
        {"\xc0\xaf", U"\uFFFD"},          // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD"},      // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
        {"\xe4\xb8"
         "A",
         U"\uFFFD"
         "A"},  // truncated, then resynchronised
        {"\x80\xbf"
         "A",
         U"\uFFFD\uFFFD"
         "A"},  // stray continuation bytes
        {"\xf8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    std::u32string out;
    for (const auto& c : cases) {
        glint::decodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.expected) << c.bytes;
    }
}

}  // namespace
