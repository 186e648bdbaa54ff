/*
 * Renders short strings through FontLibrary and judges the resulting pixels: image size, ink
 * position, wrapping, alignment, fallback faces and glyph caching. The def helper packs the
 * settings, render turns them into an image and reports a failure, and inkOf reduces that image to
 * the box its visible pixels fill, so the checks can allow a few pixels of tolerance instead of
 * comparing with stored pictures. The tests share one library, except the cache test, which builds
 * its own. The expected file names need those fonts installed on the machine.
 */
#include "glint/font_face.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

using glint::FontLibrary;
using glint::Image;
using glint::Size;
using glint::TextHAlign;
using glint::TextRenderDef;
using glint::TextVAlign;

namespace {

// Bounding box of the pixels with any coverage; (0, 0, 0, 0) when there is none.
struct Ink {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    long pixels = 0;
};

Ink inkOf(const Image& img) {
    // The minimums start past the last column and row and the maximums at -1, so the first covered
    // pixel sets all four. The bounds are inclusive: a single pixel at (3, 5) gives 3, 5, 3, 5.
    Ink ink{img.width, img.height, -1, -1, 0};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y).a > 0) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ++ink.pixels;
            }
    if (ink.pixels == 0) return {};
    return ink;
}

TextRenderDef def(const char* font, float size, Size dimensions = {},
                  TextHAlign h = TextHAlign::Center, TextVAlign v = TextVAlign::Top) {
    return {font, size, dimensions, h, v};
}

// A failed render is recorded as a test failure but still returns an empty image, so the caller
// carries on instead of dereferencing nothing.
Image render(const std::string& text, TextRenderDef def = {}) {
    std::string error;
    auto img = FontLibrary::shared().renderText(text, def, &error);
    EXPECT_TRUE(img) << error;
    return img ? *img : Image();
}

TEST(FontLibrary, ResolvesGameFontNamesToInstalledFiles) {
    auto& lib = FontLibrary::shared();
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},
        {"arial", "LiberationSans-Regular.ttf"},
        {"Helvetica-Bold", "LiberationSans-Bold.ttf"},
        {"Courier New", "LiberationMono-Regular.ttf"},
        {"SimHei", "wqy-microhei.ttc"},
        {"\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91", "wqy-microhei.ttc"},  // 微软雅黑
        {"DejaVuSans.ttf", "DejaVuSans.ttf"},
        {"No Such Font", "LiberationSans-Regular.ttf"},
        {"missing.ttf", "LiberationSans-Regular.ttf"},
    };
    for (const auto& c : cases) {
        std::string path = lib.resolveFontFile(c.name);
        // The leading slash makes the whole file name match while leaving the directory free to
        // differ between machines.
        EXPECT_TRUE(path.ends_with(std::string("/") + c.file)) << c.name << " -> " << path;
    }
}

TEST(FontLibrary, UnknownFontWarnsOnceAndStillRenders) {
    glint_test::LogCapture log;
    Image a = render("Hi", def("Papyrus Deluxe", 20));
    // The same shared library serves both renders, so it has to remember that the name was already
    // reported.
    Image b = render("Hi", def("Papyrus Deluxe", 20));
    EXPECT_GT(inkOf(a).pixels, 0);
    int warnings = 0;
    for (const auto& e : log.entries)
        warnings += e.text.find("Papyrus Deluxe") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(FontLibrary, RendersLatinAsWhiteCoverageOnOneLine) {
    auto metrics = FontLibrary::shared().lineMetrics("Arial", 32);
    ASSERT_GT(metrics.lineHeight, 30.f);
    Image img = render("Loading...", def("Arial", 32));
    // The line height is fractional, and the image takes the next whole pixel so the line is not
    // cut.
    EXPECT_EQ(img.height, int(std::ceil(metrics.lineHeight)));
    EXPECT_GT(img.width, 100);
    EXPECT_LT(img.width, 200);
    Ink ink = inkOf(img);
    EXPECT_GT(ink.pixels, 300);
    EXPECT_LE(ink.maxX, img.width - 1);
    Image caps = render("LOADING", def("Arial", 32));
    EXPECT_NEAR(inkOf(caps).maxY, metrics.ascender, 2);  // capitals stand on the baseline
    // Four bytes make a pixel. The AND of the three colour bytes is 255 only if each one is, so
    // even uncovered pixels must be white and the glyph shape lives in alpha alone.
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        ASSERT_EQ(img.pixels[i] & img.pixels[i + 1] & img.pixels[i + 2], 255);
}

TEST(FontLibrary, ChineseFallsBackToTheCjkFaceNotTheMissingBox) {
    Image chinese = render("\xe4\xbd\xa0\xe5\xa5\xbd", def("Arial", 40));  // 你好
    Image boxes = render("\xf4\x8f\xbf\xbd\xf4\x8f\xbf\xbd",
                         def("Arial", 40));  // two U+10FFFD: no face has them
    Ink ci = inkOf(chinese), bi = inkOf(boxes);
    ASSERT_GT(ci.pixels, 200);
    // Without a fallback face both strings would draw the same two missing boxes and the pixels
    // would be equal.
    EXPECT_NE(chinese.pixels, boxes.pixels);
    // The CJK face's taller metrics set the line; both glyphs fit inside it.
    EXPECT_GE(chinese.height, int(FontLibrary::shared().lineMetrics("Arial", 40).lineHeight));
    // An empty row above and below the ink shows that neither edge clipped the glyphs.
    EXPECT_GT(ci.minY, 0);
    EXPECT_LT(ci.maxY, chinese.height - 1);
    EXPECT_GT(bi.pixels, 0);
}

TEST(FontLibrary, AlignsTextInsideGivenDimensions) {
    struct Case {
        TextHAlign h;
        TextVAlign v;
        int expectX;  // where the ink's centre should be, +-8
        int expectY;
    } cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 12, 14},
        {TextHAlign::Center, TextVAlign::Center, 100, 50},
        {TextHAlign::Right, TextVAlign::Bottom, 188, 86},
    };
    // The corner cases mirror each other: 188 is 200 - 12 and 86 is 100 - 14. With the tolerance
    // of 8, left accepts 4 to 20 and right 180 to 196, so one alignment cannot pass for another.
    for (const auto& c : cases) {
        Image img = render("II", def("Arial", 24, Size(200, 100), c.h, c.v));
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 100);
        Ink ink = inkOf(img);
        EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectX, 8) << int(c.h);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, c.expectY, 8) << int(c.v);
    }
}

TEST(FontLibrary, WrapsToTheGivenWidth) {
    float line = FontLibrary::shared().lineMetrics("Arial", 20).lineHeight;
    Image one = render("word word word", def("Arial", 20));
    // A height of 0 leaves the image free to grow with the lines. At 60 pixels wide each word gets
    // its own line.
    Image wrapped = render("word word word", def("Arial", 20, Size(60, 0), TextHAlign::Left));
    EXPECT_EQ(one.height, int(std::ceil(line)));
    EXPECT_EQ(wrapped.width, 60);
    // Rounding happens once, on the sum. With a line height of 22.4, three lines take 68 pixels,
    // not 3 * 23 = 69.
    EXPECT_EQ(wrapped.height, int(std::ceil(3 * line)));
    EXPECT_LE(inkOf(wrapped).maxX, 59);
}

TEST(FontLibrary, RefusesUnusableSizesAndHandlesEmptyText) {
    auto& lib = FontLibrary::shared();
    std::string error;
    for (TextRenderDef def : {def("Arial", 0), def("Arial", NAN), def("Arial", 5000),
                              def("Arial", 20, Size(-1, 0)), def("Arial", 20, Size(0, INFINITY))}) {
        // Cleared for each case, or a message left by the previous one would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(lib.renderText("x", def, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(lib.renderText(std::string(3000, 'W'), def("Arial", 200), &error));
    EXPECT_NE(error.find("more than"), std::string::npos);

    // Empty text is a success, not an error. With no dimensions the image has no pixels; with
    // dimensions, as below, it is a blank image of that size.
    EXPECT_TRUE(render("", def("Arial", 20)).empty());
    Image box = render("", def("Arial", 20, Size(30, 10)));
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(inkOf(box).pixels, 0);
}

TEST(FontLibrary, CachesGlyphsAcrossRendersUntilPurged) {
    // A library of its own starts with an empty cache, so glyphs drawn by other tests cannot
    // disturb the counts.
    FontLibrary lib;
    ASSERT_TRUE(lib.renderText("cache me", def("Arial", 18)));
    size_t cached = lib.cachedGlyphCount();
    // Six distinct characters: c, a, h, e, m and the space. The second text reorders the same
    // ones, so it must add nothing.
    EXPECT_GE(cached, 6u);
    ASSERT_TRUE(lib.renderText("me cache", def("Arial", 18)));
    EXPECT_EQ(lib.cachedGlyphCount(), cached);
    lib.purge();
    EXPECT_EQ(lib.cachedGlyphCount(), 0u);
    EXPECT_TRUE(lib.renderText("again", def("Arial", 18)));
}

}  // namespace
