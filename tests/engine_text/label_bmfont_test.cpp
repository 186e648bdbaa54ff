/*
 * Checks LabelBMFont by visiting labels with recording or counting render contexts and comparing
 * the quads they receive with positions worked out by hand. Most layout, colour and allocation
 * tests take a tiny font built in memory, while the file tests go through BMFontCache and
 * TextureCache, which outlive a test and are emptied after each. Changing the string, the width or
 * a tint shows in the next visit, so tests alternate between setting and drawing. Log messages are
 * checked through the warnings and errors lists of the base fixture.
 */
#include "glint/label_bmfont.h"
#include "glint/texture_cache.h"

#include "engine_test.h"
#include "heap_counter.h"
#include "quad_recorder.h"
#include "temp_dir.h"
#include "tiny_font.h"

using glint_test::QuadRecorder;

namespace glint::test {
namespace {

// The glyphs A and B each advance 10 points on a 20-point line, which is where the sizes and
// positions expected below come from.
class LabelBMFontTest : public EngineTest {
  protected:
    // The tiny font with its page, or with two pages where "B" lives on the second.
    std::shared_ptr<const BMFont> font(bool twoPages = false) {
        auto f = std::make_shared<BMFont>();
        f->file = "tiny.fnt";
        f->config = glint_test::tinyFont();
        f->pages.push_back(Texture::createWithImage(glint_test::tinyFontPage(), "tiny.png"));
        if (twoPages) {
            f->config.pages.push_back("tiny2.png");
            // A glyph's page is an index into the pages, so the names in config and the textures
            // in f must be added in the same order. Both pages hold the same picture; only the
            // texture object tells them apart.
            f->config.glyphs['B'].page = 1;
            f->pages.push_back(Texture::createWithImage(glint_test::tinyFontPage(), "tiny2.png"));
        }
        return f;
    }

    // The default draw state adds no parent transform, so the positions are the node's own
    // placement. Quads from several draw calls come back as one list.
    static std::vector<Quad> drawn(Node* node) {
        QuadRecorder rec;
        node->visit(rec, DrawState());
        return rec.allQuads();
    }
};

TEST_F(LabelBMFontTest, PlacesGlyphQuadsAroundItsAnchorWithTextureCoordinates) {
    RefPtr<LabelBMFont> label = LabelBMFont::createWithFont("AB", font());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->contentSize(), Size(20, 20));
    EXPECT_EQ(label->anchorPoint(), Point(0.5f, 0.5f));
    // Half of the 20 x 20 size is taken off the position, so the label's lower left corner lands
    // at (90, 40).
    label->setPosition(100, 50);
    auto quads = drawn(label);
    ASSERT_EQ(quads.size(), 2u);
    // "A": 10 x 14, 2 below the top of a 20-high line, so its bottom is 4 above the label's.
    EXPECT_EQ(quads[0].bl.pos, Point(90, 44));
    EXPECT_EQ(quads[0].tr.pos, Point(100, 58));
    EXPECT_EQ(quads[1].bl.pos, Point(100, 44));
    // Texture v runs down from the top of the 64-pixel page, so the bottom of the glyph has the
    // larger v, 14 / 64, and the top has 0.
    EXPECT_FLOAT_EQ(quads[0].bl.u, 0.f);
    EXPECT_FLOAT_EQ(quads[0].bl.v, 14.f / 64);
    EXPECT_FLOAT_EQ(quads[0].tr.u, 10.f / 64);
    EXPECT_FLOAT_EQ(quads[0].tr.v, 0.f);
    EXPECT_FLOAT_EQ(quads[1].bl.u, 10.f / 64);

    label->setScale(2.f);
    quads = drawn(label);
    // The corner was (-10, -6) from the anchor at (100, 50). Doubled, that is (-20, -12), which
    // gives (80, 38).
    EXPECT_EQ(quads[0].bl.pos, Point(80, 38));  // scaled around the anchor

    label->setString("A\nAB");
    EXPECT_EQ(label->contentSize(), Size(20, 40));
    // "AB" needs 20 and no longer fits, so it breaks between the letters and makes three lines of
    // 20. The reported width is then the limit of 15, not the 10 of the widest line.
    label->setMaxWidth(15);
    EXPECT_EQ(label->contentSize(), Size(15, 60));
    EXPECT_EQ(label->layout().lineCount, 3u);
}

TEST_F(LabelBMFontTest, LabelAndCharacterColoursMultiply) {
    RefPtr<LabelBMFont> label = LabelBMFont::createWithFont("AB", font());
    label->setColor({255, 255, 0});
    label->setOpacity(200);
    label->setCharacterColor(1, {0, 255, 255});
    label->setCharacterOpacity(0, 0);
    label->setCharacterColor(99, {0, 0, 0});  // out of range: ignored
    auto quads = drawn(label);
    // An opacity of 0 leaves the colour bytes alone, so the vertex colour is not premultiplied.
    EXPECT_EQ(quads[0].bl.color, (Color4B{255, 255, 0, 0}));
    // Channel by channel, (255, 255, 0) times (0, 255, 255) is (0, 255, 0), and the opacity is 200
    // times a full 255.
    EXPECT_EQ(quads[1].tr.color, (Color4B{0, 255, 0, 200}));
    EXPECT_EQ(label->characterColor(1), (Color3B{0, 255, 255}));

    label->setString("AB");  // unchanged: the tints stay
    EXPECT_EQ(label->characterOpacity(0), 0);
    label->setString("BA");  // a new text starts plain
    EXPECT_EQ(label->characterOpacity(0), 255);
    // Only the character tints went with the old text; the label's own colour and opacity still
    // apply.
    EXPECT_EQ(drawn(label)[1].bl.color, (Color4B{255, 255, 0, 200}));
}

TEST_F(LabelBMFontTest, DrawsOneBatchPerPageAndWarnsOnceAboutMissingGlyphs) {
    RefPtr<LabelBMFont> label = LabelBMFont::createWithFont("ABAB?", font(true));
    QuadRecorder rec;
    label->visit(rec, DrawState());
    // The letters alternate between pages, yet each page is drawn once with its two quads. The
    // missing "?" adds no quad.
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].texture, label->font()->pages[0].get());
    EXPECT_EQ(rec.calls[0].quads.size(), 2u);
    EXPECT_EQ(rec.calls[1].texture, label->font()->pages[1].get());
    EXPECT_EQ(rec.calls[0].blend, BlendFunc::premultiplied());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("U+003F"), std::string::npos);
    label->setString("??");
    // The same missing character in a new text does not warn again.
    EXPECT_EQ(warnings.size(), 1u);

    EXPECT_EQ(LabelBMFont::createWithFont("A", nullptr), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LabelBMFontTest, ChangingTheTextEveryFrameAllocatesNothing) {
    // This context only adds up numbers. A recorder that stores quads would allocate by itself and
    // spoil the count.
    struct Counter : RenderContext {
        size_t quads = 0;
        void drawQuads(const Texture*, BlendFunc, const Quad*, size_t n) override { quads += n; }
    } ctx;
    // The longest text comes first and is drawn once before counting starts, so the buffers have
    // already reached their largest size.
    RefPtr<LabelBMFont> label =
        LabelBMFont::createWithFont("AB AB AB AB\nAB", font(), 40, TextHAlign::Center);
    label->visit(ctx, DrawState());
    const char* texts[] = {"A", "BA", "AB AB", "V", "AB AB AB AB\nAB"};
    std::string text;
    // Room for every text is taken here, so the assignments inside the loop do not allocate
    // either.
    text.reserve(64);
    heap_counter::CountAllocations allocations;
    for (int frame = 0; frame < 50; ++frame) {
        text = texts[frame % 5];
        label->setString(text);
        label->visit(ctx, DrawState());
    }
    EXPECT_EQ(allocations.count(), 0u);
    // The first visit drew 10 quads. Fifty frames show each of the five texts ten times, and
    // spaces and line breaks draw nothing, so the total is 10 + 10 * 18 = 190.
    EXPECT_EQ(ctx.quads, 10u + 10 * (1 + 2 + 4 + 1 + 10));
}

// A counter starts empty and gains a digit now and then: the room reserved up front holds every
// text it grows to, and a text beyond that room still shows whole.
TEST_F(LabelBMFontTest, ACounterGainingDigitsWithinItsReservedRoomAllocatesNothing) {
    struct Counter : RenderContext {
        size_t quads = 0;
        void drawQuads(const Texture*, BlendFunc, const Quad*, size_t n) override { quads += n; }
    } ctx;
    RefPtr<LabelBMFont> label = LabelBMFont::createWithFont("", font());
    // Must come before counting starts, since the reservation is where the memory is meant to be
    // taken.
    label->reserveCharacters(12);
    std::string text;
    text.reserve(64);
    heap_counter::CountAllocations allocations;
    for (int digits = 1; digits <= 12; ++digits) {
        text.assign(static_cast<size_t>(digits), 'A');
        label->setString(text);
        label->visit(ctx, DrawState());
    }
    EXPECT_EQ(allocations.count(), 0u);
    // One quad per letter over texts of 1 to 12 letters: 1 + 2 + ... + 12 = 78.
    EXPECT_EQ(ctx.quads, 12u * 13 / 2);
    // Twenty letters exceed the reserved 12. Allocating is allowed now, as the count was already
    // checked; only the number of quads matters.
    label->setString("AAAAAAAAAAAAAAAAAAAA");
    ctx.quads = 0;
    label->visit(ctx, DrawState());
    EXPECT_EQ(ctx.quads, 20u);
}

class LabelBMFontFileTest : public LabelBMFontTest {
  protected:
    // Both caches are shared by the whole process. Anything left in them would upset the font
    // counts of later tests.
    void TearDown() override {
        BMFontCache::shared().purge();
        TextureCache::shared().removeAllTextures();
        EngineTest::TearDown();
    }
    glint_test::TempDir dir;
};

TEST_F(LabelBMFontFileTest, FontFilesAreParsedOnceWithPagesRelativeToThem) {
    glint_test::writeFile(dir.file("font/tiny.fnt"), glint_test::kTinyFont);
    ASSERT_TRUE(savePngFile(glint_test::tinyFontPage(), dir.file("font/tiny.png")));
    RefPtr<LabelBMFont> a = LabelBMFont::create("AB", dir.file("font/tiny.fnt"));
    RefPtr<LabelBMFont> b =
        LabelBMFont::create("BA", dir.file("font/tiny.fnt"), 30, TextHAlign::Right);
    ASSERT_TRUE(a && b);
    // The text, width and alignment belong to the label, so two different labels can point to one
    // parsed font.
    EXPECT_EQ(a->font(), b->font());
    EXPECT_EQ(BMFontCache::shared().count(), 1u);
    // The page sits in the texture cache under its full path, beside the font file, although the
    // font names it only as tiny.png.
    EXPECT_EQ(a->font()->pages[0].get(),
              TextureCache::shared().textureForKey(dir.file("font/tiny.png")));
    // "BA" is 20 wide, but the given width of 30 sets the size so there is room to align right.
    EXPECT_EQ(b->contentSize(), Size(30, 20));
    EXPECT_TRUE(errors.empty());
}

TEST_F(LabelBMFontFileTest, MissingFontsAndPagesGiveNullAndSayWhat) {
    glint_test::writeFile(dir.file("nopage.fnt"),
                          glint_test::kTinyFont);  // its tiny.png is not there
    EXPECT_EQ(LabelBMFont::create("A", dir.file("nopage.fnt")), nullptr);
    EXPECT_EQ(LabelBMFont::create("A", dir.file("absent.fnt")), nullptr);
    // Any of the collected errors may be the one that names the page, so the loop looks through
    // them all.
    bool namedPage = false;
    for (const auto& e : errors)
        namedPage |= e.find("page " + dir.file("tiny.png")) != std::string::npos;
    EXPECT_TRUE(namedPage);
    // A font whose page failed to load must not stay in the cache, or a later request would get it
    // without its texture.
    EXPECT_EQ(BMFontCache::shared().count(), 0u);

    RefPtr<LabelBMFont> label = LabelBMFont::createWithFont("AB", font());
    EXPECT_FALSE(label->initWithString("x", dir.file("absent.fnt")));
    EXPECT_EQ(label->string(), "AB");  // unchanged
}

// The pack's two fonts hold every character the game's labels show.
TEST_F(LabelBMFontFileTest, ThePacksFontsShowEveryGameText) {
    const std::string pack = ORVANTA_ASSET_DIR;
    const char* texts[] = {
        "1234567890", "-01:23", "%d/%d", "successful use!",       "Use Failed", "Try Later!", " x2",
        "X 9",        "--:--",  "----",  "FL T U X acdefilrstuxy"};
    for (const char* font : {"font/d-32.fnt", "font/d-64.fnt"}) {
        for (const char* text : texts) {
            RefPtr<LabelBMFont> label = LabelBMFont::create(text, pack + "/" + font);
            ASSERT_TRUE(label) << font;
            EXPECT_EQ(label->layout().missingGlyphs, 0u) << font << ": " << text;
            // A height of exactly one line shows that no text wrapped.
            EXPECT_EQ(label->contentSize().height, float(label->font()->config.lineHeight));
        }
    }
    // The message after the check is evaluated only when it fails, so warnings[0] is never read
    // from an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
}

}  // namespace
}  // namespace glint::test
