/*
 * Feeds the BMFont text parser one good font, a table of broken ones and a pair of file paths. The
 * good text is shared by the parsing test and the file test, so a change to it affects the
 * expectations of both. Refusals are judged by a fragment of the error text, and a failed file
 * load by what reaches the log.
 */
#include "glint/bmfont.h"

#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using glint::Rect;

namespace {

// Mixes line endings, runs of spaces, quoted values containing blanks, an empty quoted value and
// an unknown last line, all of which the parser must accept. The kerning pair names 86, which has
// no glyph here, and must still be kept.
constexpr const char* kFont =
    "info face=\"Deja Vu\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "padding=1,2,3,4 spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"d-32.png\"\n"
    "page id=1 file=\"d-32 b.png\"\n"
    "chars count=3\n"
    "char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0  xadvance=8  page=0 chnl=15\n"
    "char id=65   x=10 y=2  width=20 height=24 xoffset=-1 yoffset=5 xadvance=19 page=0 chnl=15\n"
    "char id=20320 x=100 y=30 width=28 height=34 xoffset=2 yoffset=1 xadvance=32 page=1 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n"
    "something future=1\n";

TEST(BMFont, ReadsMetricsGlyphsAndKerning) {
    std::string error;
    auto font = glint::parseBMFont(kFont, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Deja Vu");
    EXPECT_EQ(font->fontSize, 32);
    EXPECT_EQ(font->lineHeight, 36);
    EXPECT_EQ(font->base, 29);
    EXPECT_EQ(font->scaleW, 128);
    // Padding keeps the order of the text, so index 1 holds the second number of 1,2,3,4.
    EXPECT_EQ(font->padding[1], 2);
    EXPECT_EQ(font->padding[3], 4);
    EXPECT_EQ(font->pages, (std::vector<std::string>{"d-32.png", "d-32 b.png"}));
    ASSERT_EQ(font->glyphs.size(), 3u);
    const auto* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(10, 2, 20, 24));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 5);
    EXPECT_EQ(a->xAdvance, 19);
    // Glyphs are looked up by code point, including ones far beyond the ASCII range.
    EXPECT_EQ(font->glyph(20320)->page, 1);
    EXPECT_EQ(font->glyph('B'), nullptr);
    EXPECT_EQ(font->kerning('A', 'V'), -2);
    // Kerning depends on the order of the pair, and a pair that isn't listed counts as 0.
    EXPECT_EQ(font->kerning('V', 'A'), 0);
}

TEST(BMFont, MalformedFontsAreRefusedNamingTheLine) {
    const std::string common =
        "common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n";
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "no \"common\" line"},
        {"info face=\"x\" size=12\n", "no \"common\" line"},
        {"common lineHeight=0 pages=1\npage id=0 file=\"a.png\"\n", "line height is not positive"},
        {"common lineHeight=abc\n", "line 1: lineHeight=\"abc\" is not an integer"},
        {"common lineHeight=10 pages=99999\n", "more than 256 pages"},
        {"common lineHeight=10 pages=2\npage id=0 file=\"a.png\"\n", "page 1 has no file"},
        {common + "page id=-4 file=\"b.png\"\n", "line 3: page id -4 out of range"},
        {common + "page id=0\n", "page without a file"},
        {common + "char x=1\n", "line 3: \"char\" line without id"},
        {common + "char id=66 x=60 y=0 width=10 height=10 page=0\n",
         "glyph 66 lies outside its page"},
        {common + "char id=66 x=0 y=0 width=-3 height=10 page=0\n", "negative rectangle"},
        {common + "char id=66 x=0 y=0 width=3 height=10 page=3\n", "glyph 66 is on page 3"},
        {common + "char id=1114112\n", "not a code point"},
        {common + "char id=65 xadvance=99999999999\n", "is not an integer"},
        {common + "kerning first=65 amount=1\n", "without second"},
    };
    // 1114112 is 0x110000, one past the last Unicode code point, and 99999999999 is too large for
    // a 32-bit integer.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(glint::parseBMFont(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n -> " << error;
    }
}

TEST(BMFont, LoadsFromFileAndLogsFailures) {
    glint_test::TempDir dir;
    glint_test::writeFile(dir.file("font/d-32.fnt"), kFont);
    auto font = glint::loadBMFontFile(dir.file("font/d-32.fnt"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphs.size(), 3u);
    // Set up only after the good load, so that the error looked for belongs to the missing file.
    glint_test::LogCapture log;
    EXPECT_FALSE(glint::loadBMFontFile(dir.file("font/none.fnt")));
    EXPECT_TRUE(log.contains(glint::LogLevel::Error, "none.fnt"));
}

}  // namespace
