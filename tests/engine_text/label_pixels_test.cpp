// Real pixels: both kinds of label drawn by the GL renderer into an offscreen surface.
#include "render_fixture.h"

#include "glint/color_layer.h"
#include "glint/label_bmfont.h"
#include "glint/label_ttf.h"
#include "tiny_font.h"

namespace glint::test {
namespace {

TEST_F(RenderTest, BitmapAndSystemFontLabelsDrawInTheirColours) {
    open(Size(200, 100), Size(200, 100));
    Scene* scene = Scene::create();
    // Depth -1 puts the blue layer behind both labels, so a sampled point where no glyph is drawn
    // reads kBlue.
    scene->addChild(ColorLayer::create(kBlue), -1);

    auto font = std::make_shared<BMFont>();
    font->config = glint_test::tinyFont();
    font->pages.push_back(Texture::createWithImage(glint_test::tinyFontPage(), "tiny.png"));
    LabelBMFont* bitmap = LabelBMFont::createWithFont("A B", font);  // 25 x 20, centred on (50, 50)
    bitmap->setPosition(50, 50);
    bitmap->setColor({255, 255, 0});
    // The index counts characters of the string, space included: A is 0, the space 1 and B 2.
    bitmap->setCharacterColor(2, {0, 255, 0});
    scene->addChild(bitmap);

    LabelTTF* system = LabelTTF::create("\xe2\x96\x88", "Arial", 40);  // a full block
    ASSERT_TRUE(system);
    system->setPosition(150, 50);
    system->setColor({255, 0, 0});
    scene->addChild(system);

    Image img = draw(scene);
    // The bitmap line spans y 40 to 60, and the tiny font's 14-high glyph starts 2 below its top,
    // so it covers 44 to 58. The point at 59.5 is therefore inside the line yet above the glyph.
    expectPixels(img, {{{42, 49}, kYellow, "A, tinted yellow"},
                       {{53, 49}, kGreen, "B, green on top of yellow"},
                       {{47, 49}, kBlue, "the space"},
                       {{42, 59.5f}, kBlue, "above the glyph, inside the line"},
                       {{150, 50}, kRed, "the system-font block"},
                       {{150, 95}, kBlue, "above the system-font label"}});
}

}  // namespace
}  // namespace glint::test
