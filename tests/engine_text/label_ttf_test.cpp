#include "glint/label_ttf.h"

#include "engine_test.h"
#include "quad_recorder.h"

namespace glint::test {
namespace {

using LabelTTFTest = EngineTest;

// An A8 texture has one byte per pixel, so this counts the pixels with any ink, soft edges
// included.
long coverage(const Texture* t) {
    long n = 0;
    for (uint8_t a : t->pixelData()) n += a > 0;
    return n;
}

TEST_F(LabelTTFTest, IsASpriteShowingTheRenderedText) {
    RefPtr<LabelTTF> label = LabelTTF::create("Loading...", "Arial", 60);
    ASSERT_TRUE(label);
    Texture* t = label->texture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelFormat(), PixelFormat::A8);
    auto image = FontLibrary::shared().renderText("Loading...", {"Arial", 60, Size()});
    EXPECT_EQ(t->pixelsWide(), image->width);
    EXPECT_EQ(label->contentSize(), Size(float(image->width), float(image->height)));
    EXPECT_EQ(label->textureRect(), Rect(0, 0, float(image->width), float(image->height)));
    EXPECT_GT(coverage(t), 500);

    label->setColor({255, 0, 0});
    label->setPosition(100, 100);
    glint_test::QuadRecorder rec;
    label->visit(rec, DrawState());
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].texture, t);
    EXPECT_EQ(rec.calls[0].quads[0].bl.color, (Color4B{255, 0, 0, 255}));
    // Within the label's box (the clear margins round the text are not drawn).
    const Point corner(100 - image->width / 2.f, 100 - image->height / 2.f);
    EXPECT_GE(rec.calls[0].quads[0].bl.pos.x, corner.x);
    EXPECT_GE(rec.calls[0].quads[0].bl.pos.y, corner.y);
    EXPECT_LE(rec.calls[0].quads[0].tr.pos.x, corner.x + image->width);
    EXPECT_LE(rec.calls[0].quads[0].tr.pos.y, corner.y + image->height);
}

TEST_F(LabelTTFTest, ChangesRenderIntoNewTexturesAndRepeatsRenderNothing) {
    RefPtr<LabelTTF> label = LabelTTF::create("12", "Arial", 30);
    // Holding a reference keeps the first texture alive after the label drops it, so a new texture
    // cannot get the same address and the pointer comparisons mean something.
    RefPtr<Texture> first = label->texture();
    RefPtr<Sprite> copy = Sprite::createWithTexture(first, label->textureRect());
    label->setString("12");
    label->setFontSize(30);
    EXPECT_EQ(label->texture(), first.get());

    label->setString("12345");
    EXPECT_NE(label->texture(), first.get());
    EXPECT_GT(label->contentSize().width, copy->contentSize().width);  // the copy keeps its text
    float width = label->contentSize().width;
    label->setFontSize(60);
    // Twice the font size should give about twice the width; 1.8 leaves room for rounding.
    EXPECT_GT(label->contentSize().width, width * 1.8f);
    label->setDimensions(Size(400, 100));
    EXPECT_EQ(label->contentSize(), Size(400, 100));
    label->setString("\xe4\xbd\xa0\xe5\xa5\xbd");  // 你好 in the CJK fallback
    EXPECT_GT(coverage(label->texture()), 300);

    // Empty text has no texture, but the fixed 400 x 100 box still sets the content size.
    label->setString("");
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(label->contentSize(), Size(400, 100));
}

TEST_F(LabelTTFTest, RefusedValuesAreLoggedAndChangeNothing) {
    EXPECT_EQ(LabelTTF::create("x", "Arial", 0), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("font size"), std::string::npos);

    RefPtr<LabelTTF> label = LabelTTF::create("ok", "Arial", 20);
    Texture* t = label->texture();
    label->setFontSize(NAN);
    label->setDimensions(Size(-5, 0));
    // One error from the refused create() and one from each refused setter make three.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(label->texture(), t);
    EXPECT_EQ(label->fontSize(), 20.f);
    EXPECT_EQ(label->dimensions(), Size());
}

}  // namespace
}  // namespace glint::test
