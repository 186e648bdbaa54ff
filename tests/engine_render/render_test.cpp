// Real pixels: scenes drawn by the GL renderer into an offscreen surface and read back.
#include "render_fixture.h"

#include "glint/color_layer.h"
#include "glint/sprite.h"

namespace glint::test {
namespace {

// Centres a sprite of the image on a point: a 40 x 40 picture at (50, 150) covers x 30 to 70 and y
// 130 to 170, y counted upwards.
Sprite* spriteOf(const Image& img, Point at, PixelFormat format = PixelFormat::RGBA8888) {
    Sprite* s = Sprite::createWithTexture(Texture::createWithImage(img, format, "test"));
    s->setPosition(at);
    return s;
}

// The picture turned 90 degrees clockwise, the way sheets store rotated frames.
Image rotatedClockwise(const Image& p) {
    // Width and height swap, and the old top row becomes the right column: in a 40 x 20 picture,
    // pixel (0, 0) lands on (19, 0) and (39, 0) on (19, 39).
    Image r(p.height, p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) r.setPixel(p.height - 1 - y, x, p.pixel(x, y));
    return r;
}

// Blended values are source times alpha plus what lies beneath times the rest: white at opacity
// 128 over blue gives 128 in red and green and keeps blue at 255, while the red veil at alpha 128
// leaves 127 of the blue.
TEST_F(RenderTest, ColourLayerSpritesBlendingAndAClippedLayer) {
    open(Size(200, 200), Size(200, 200));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlue), -1);
    scene->addChild(spriteOf(quadrantImage(40, 40, kRed, kGreen, kWhite, kYellow), Point(50, 150)));
    Sprite* faded = spriteOf(solidImage(40, 40, kWhite), Point(150, 150));
    faded->setOpacity(128);
    scene->addChild(faded);
    ColorLayer* veil = ColorLayer::create(Color4B{255, 0, 0, 128}, 40, 40);
    veil->setPosition(Point(20, 60));
    scene->addChild(veil);
    // The layer inside sits at -100 within a clip placed at 100, so it spans x 0 to 200 and y 0 to
    // 100 of the scene. The probes at (50, 25) and (150, 75) lie on it but outside the clip.
    ClipNode* clip = ClipNode::create(Size(100, 50));
    clip->setPosition(Point(100, 0));
    ColorLayer* inside = ColorLayer::create(kGreen, 200, 100);
    inside->setPosition(Point(-100, 0));  // covers the whole bottom band; only the clip shows
    clip->addChild(inside);
    scene->addChild(clip);

    Image img = draw(scene);
    ASSERT_EQ(img.width, 200);
    expectPixels(img, {
                          {{5, 195}, kBlue, "background"},
                          {{40, 160}, kRed, "sprite, top-left quadrant"},
                          {{60, 160}, kGreen, "sprite, top-right quadrant"},
                          {{40, 140}, kWhite, "sprite, bottom-left quadrant"},
                          {{60, 140}, kYellow, "sprite, bottom-right quadrant"},
                          {{150, 150}, {128, 128, 255, 255}, "half-transparent sprite over blue"},
                          {{40, 80}, {128, 0, 127, 255}, "half-transparent colour layer over blue"},
                          {{150, 25}, kGreen, "inside the clip"},
                          {{50, 25}, kBlue, "left of the clip"},
                          {{150, 75}, kBlue, "above the clip"},
                      });
    EXPECT_EQ(renderer->scissorDepth(), 0u);
}

TEST_F(RenderTest, RotatedAndFlippedFramesShowThePictureUpright) {
    open(Size(100, 100), Size(100, 100));
    Image picture = quadrantImage(40, 20, kRed, kGreen, kWhite, kYellow);
    // The sheet: the picture stored turned, at (8, 4) of a larger transparent texture.
    Image sheet(64, 64, Color4B{0, 0, 0, 0});
    Image turned = rotatedClockwise(picture);
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x) sheet.setPixel(8 + x, 4 + y, turned.pixel(x, y));
    RefPtr<Texture> texture = Texture::createWithImage(sheet, PixelFormat::RGBA8888, "sheet");

    // Corners as seen on screen. Flips apply to the upright picture, not to the turned one in the
    // sheet, so flipX swaps left and right and leaves top and bottom alone.
    struct {
        bool flipX, flipY;
        Color4B tl, tr, bl, br;
    } cases[] = {
        {false, false, kRed, kGreen, kWhite, kYellow},
        {true, false, kGreen, kRed, kYellow, kWhite},
        {false, true, kWhite, kYellow, kRed, kGreen},
        {true, true, kYellow, kWhite, kGreen, kRed},
    };
    for (const auto& c : cases) {
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(kBlack), -1);
        // The rectangle has the corner in the sheet but the size of the upright picture, 40 x 20,
        // although the sheet holds it as 20 x 40. On screen it covers x 30 to 70 and y 40 to 60,
        // so (50, 65) must show the background.
        Sprite* s =
            Sprite::createWithFrame(SpriteFrame::create(texture.get(), Rect(8, 4, 40, 20), true));
        s->setPosition(Point(50, 50));
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        scene->addChild(s);
        Image img = draw(scene);
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        EXPECT_TRUE(near(at(img, {40, 55}), c.tl));
        EXPECT_TRUE(near(at(img, {60, 55}), c.tr));
        EXPECT_TRUE(near(at(img, {40, 45}), c.bl));
        EXPECT_TRUE(near(at(img, {60, 45}), c.br));
        EXPECT_TRUE(near(at(img, {50, 65}), kBlack)) << "the frame is 20 points high, not 40";
    }
}

TEST_F(RenderTest, EveryPixelFormatUploadsAndDraws) {
    open(Size(60, 60), Size(60, 60));
    // The sources survive the loss of bits exactly: 136 is 8 times 17, a four-bit step, and the
    // channels of RGB5A1 and RGB565 hold just 0 or 255. In the RGBA4444 row the alpha then scales
    // 255 to 136 over black.
    struct {
        PixelFormat format;
        Color4B source;
        Color3B tint;
        Color4B expected;  // over black
    } cases[] = {
        {PixelFormat::RGBA8888, {200, 100, 50, 255}, kWhite3B, {200, 100, 50, 255}},
        {PixelFormat::RGB888, {200, 100, 50, 0}, kWhite3B, {200, 100, 50, 255}},  // alpha dropped
        {PixelFormat::RGBA4444, {255, 0, 255, 136}, kWhite3B, {136, 0, 136, 255}},
        {PixelFormat::RGB5A1, {255, 255, 0, 255}, kWhite3B, {255, 255, 0, 255}},
        {PixelFormat::RGB565, {0, 255, 255, 255}, kWhite3B, {0, 255, 255, 255}},
        {PixelFormat::A8,
         {9, 9, 9, 255},
         Color3B{0, 0, 255},
         {0, 0, 255, 255}},  // colour from the sprite
    };
    for (const auto& c : cases) {
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(kBlack), -1);
        Sprite* s = spriteOf(solidImage(20, 20, c.source), Point(30, 30), c.format);
        // An A8 texture keeps alpha alone, so the source's 9, 9, 9 must not show and the tint
        // supplies the colour; for the other formats the white tint changes nothing.
        s->setColor(c.tint);
        scene->addChild(s);
        Image img = draw(scene);
        EXPECT_TRUE(near(at(img, {30, 30}), c.expected)) << pixelFormatName(c.format);
        EXPECT_EQ(s->texture()->pixelData().size(), size_t(20 * 20 * bytesPerPixel(c.format)));
    }
}

TEST_F(RenderTest, ScissorInPointsFollowsTheViewPolicy) {
    // 100 x 100 points on a 200 x 100 window, covering it: scale 2, 25 points cropped top and
    // bottom.
    open(Size(200, 100), Size(100, 100), ResolutionPolicy::NoBorder);
    ClipNode* clip = ClipNode::create(Size(20, 20));
    clip->setPosition(Point(10, 30));
    clip->addChild(ColorLayer::create(kRed, 100, 100));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    Node* holder = Node::create();
    holder->addChild(clip);
    scene->addChild(holder);

    Image img = draw(scene);
    EXPECT_TRUE(near(at(img, {20, 40}), kRed));
    EXPECT_TRUE(near(at(img, {5, 40}), kBlack));
    EXPECT_TRUE(near(at(img, {35, 40}), kBlack));
    EXPECT_TRUE(near(at(img, {20, 55}), kBlack));
    // The clip's pixel rectangle is the view's rounding of the points rectangle.
    renderer->beginFrame();
    // In pixels, x is 10 times 2, y is 30 less the 25 cropped points, times 2, which makes 10 from
    // the bottom of the window, and each side is 40.
    renderer->pushScissor(Rect(10, 30, 20, 20));
    EXPECT_EQ(renderer->scissorPixels(), (PixelRect{20, 10, 40, 40}));
    // The outer clip spans x 10 to 30 and y 30 to 50, the new one x 20 to 120 and y 0 to 45.
    renderer->pushScissor(Rect(20, 0, 100, 45));
    EXPECT_EQ(renderer->scissorRect(), Rect(20, 30, 10, 15));  // nested clips intersect
    renderer->popScissor();
    EXPECT_EQ(renderer->scissorRect(), Rect(10, 30, 20, 20));  // and pop back
    // The render context's clip hook replaces the clip until it is cleared; the stack resumes.
    Rect wide(0, 0, 100, 100);
    // This rectangle is larger than the clip on the stack, so getting it back whole shows that the
    // hook replaces the clip and does not intersect with it.
    static_cast<RenderContext&>(*renderer).setClipRect(&wide);
    EXPECT_EQ(renderer->scissorRect(), wide);
    static_cast<RenderContext&>(*renderer).setClipRect(nullptr);
    EXPECT_EQ(renderer->scissorRect(), Rect(10, 30, 20, 20));
    renderer->popScissor();
    EXPECT_FALSE(renderer->scissorRect());
    renderer->endFrame();
}

TEST_F(RenderTest, ExpandDrawsTheRoomBesideTheCanvasAndCapturesItToo) {
    // 100 x 100 points on a 300 x 100 window: scale 1, the canvas in the middle and 100 points
    // of room on either side, which the scene draws into.
    open(Size(300, 100), Size(100, 100), ResolutionPolicy::Expand);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlue), -1);
    ColorLayer* left = ColorLayer::create(kRed, 100, 100);
    left->setPosition(Point(-100, 0));
    scene->addChild(left);
    ColorLayer* right = ColorLayer::create(kGreen, 100, 100);
    right->setPosition(Point(100, 0));
    scene->addChild(right);

    // The probes below use window pixels, not points: pixel 5 is point -95, 150 is point 50 and
    // 295 is point 195, because the canvas begins 100 pixels in.
    const Image img = draw(scene);
    ASSERT_EQ(img.width, 300);
    EXPECT_TRUE(near(img.pixel(5, 50), kRed)) << "the room on the left";
    EXPECT_TRUE(near(img.pixel(150, 50), kBlue)) << "the canvas";
    EXPECT_TRUE(near(img.pixel(295, 50), kGreen)) << "the room on the right";
    // A capture shows the window as it is, room included.
    std::optional<Image> shot = renderer->captureScreen(scene);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(shot->pixel(5, 50), kRed));
    EXPECT_TRUE(near(shot->pixel(295, 50), kGreen));
}

TEST_F(RenderTest, RenderTargetsDrawUprightAndReadBack) {
    open(Size(100, 100), Size(100, 100));
    RefPtr<Texture> target = Texture::createRenderTarget(40, 40);
    ASSERT_TRUE(target);
    // Centred on (20, 20), the picture fills the 40 x 40 target exactly. It has no parent, so the
    // RefPtr holds it while it is drawn.
    RefPtr<Sprite> picture =
        spriteOf(quadrantImage(40, 40, kRed, kGreen, kWhite, kYellow), Point(20, 20));
    ASSERT_TRUE(renderer->beginTarget(target.get()));
    renderer->drawNode(*picture);
    // Read before endTarget, while the target is still the surface being drawn to.
    std::optional<Image> inside = renderer->readPixels();
    renderer->endTarget();
    ASSERT_TRUE(inside);
    EXPECT_TRUE(near(inside->pixel(5, 5), kRed)) << "row 0 of a read-back is the top";
    EXPECT_TRUE(near(inside->pixel(35, 35), kYellow));

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    // Now the target serves as an ordinary texture. GL counts rows from the bottom, so sampling it
    // without regard to that would swap red with white and green with yellow.
    Sprite* shown = Sprite::createWithTexture(target.get());
    shown->setPosition(Point(50, 50));
    scene->addChild(shown);
    Image img = draw(scene);
    EXPECT_TRUE(near(at(img, {40, 60}), kRed));
    EXPECT_TRUE(near(at(img, {60, 60}), kGreen));
    EXPECT_TRUE(near(at(img, {40, 40}), kWhite));
    EXPECT_TRUE(near(at(img, {60, 40}), kYellow));

    // The screen capture redraws the scene, so it matches what the window shows.
    std::optional<Image> captured = renderer->captureScreen(scene);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->pixels, img.pixels);
}

// A scene of `count` sprites of `sheet` over a background; every `otherEvery`-th sprite shows
// `other` instead (0: never).
Scene* crowd(Texture* sheet, Texture* other, int count, int otherEvery) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlack), -1);
    for (int i = 0; i < count; ++i) {
        // With otherEvery 500 the foreign sprites are those at 499, 999, 1499 and 1999. The test
        // for zero comes first, as a remainder by zero is undefined.
        bool odd = otherEvery && i % otherEvery == otherEvery - 1;
        Sprite* s = Sprite::createWithTexture(odd ? other : sheet, Rect(float(i % 8) * 8, 0, 8, 8));
        s->setPosition(Point(float(i % 50), float(i / 50 % 50)));
        scene->addChild(s);
    }
    return scene;
}

TEST_F(RenderTest, SpritesOfOneSheetBatchIntoOneDrawCall) {
    open(Size(64, 64), Size(64, 64));
    RefPtr<Texture> sheet = Texture::createWithImage(solidImage(64, 8, kRed), "sheet");
    RefPtr<Texture> other = Texture::createWithImage(solidImage(64, 8, kGreen), "other");
    std::unique_ptr<Renderer> null = createNullRenderer();
    // In the second case the last sprite is itself foreign, so no run follows it: four pairs of
    // runs and the background make 9 calls. In the third, 9001 quads take two flushes, and the cut
    // run costs one call more, 3 in all.
    struct {
        int sprites, otherEvery;
        uint32_t drawCalls, flushes;
    } cases[] = {
        {2000, 0, 2, 1},  // background + one run
        {2000, 500, 9,
         1},  // each foreign sprite breaks the run: 4 of them, 8 runs after the background
        {9000, 0, 3, 2},  // more than one buffer: the run continues after the flush
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprites << " sprites, other every " << c.otherEvery);
        Scene* scene = crowd(sheet.get(), other.get(), c.sprites, c.otherEvery);
        // The null renderer must report the same numbers as the GL one, so the counts do not
        // depend on the backend.
        for (Renderer* r : {renderer.get(), null.get()}) {
            Director::instance().setRenderContext(r);
            draw(scene);
            EXPECT_EQ(r->lastFrameStats().drawCalls, c.drawCalls) << r->backendName();
            EXPECT_EQ(r->lastFrameStats().flushes, c.flushes)
                << r->backendName() << " uploads " << r->lastFrameStats().textureUploads;
            EXPECT_EQ(r->lastFrameStats().quads, uint32_t(c.sprites + 1)) << r->backendName();
        }
    }
    // The Director outlives this test while the null renderer ends with it, so the context must
    // not be left pointing there.
    Director::instance().setRenderContext(renderer.get());
}

TEST_F(RenderTest, MisuseIsReportedAndDrawingGoesOn) {
    open(Size(50, 50), Size(50, 50));
    EXPECT_FALSE(Texture::createWithPixels(nullptr, 4, 4, PixelFormat::RGBA8888));
    EXPECT_FALSE(Texture::createWithImage(Image()));
    EXPECT_FALSE(Texture::createRenderTarget(0, 10));
    EXPECT_FALSE(Texture::createRenderTarget(kMaxImageSide + 1, 10));
    Image lying(4, 4);
    // A 4 x 4 image needs 64 bytes at four per pixel; an upload from 8 would read past the end.
    lying.pixels.resize(8);  // fewer bytes than the size says
    EXPECT_FALSE(Texture::createWithImage(lying));

    renderer->beginFrame();
    RefPtr<Texture> plain = Texture::createWithImage(solidImage(4, 4, kRed));
    // A plain texture is no render target, so beginTarget refuses. The pop and the endTarget that
    // follow have nothing to undo and must leave the frame usable: the green layer drawn
    // afterwards has to reach the window.
    EXPECT_FALSE(renderer->beginTarget(plain.get()));
    renderer->popScissor();
    renderer->endTarget();
    // A stand-in without pixels is skipped, not drawn as garbage.
    RefPtr<Sprite> empty = Sprite::createWithTexture(Texture::create(8, 8, "stand-in"));
    renderer->drawNode(*empty);
    ColorLayer* layer = ColorLayer::create(kGreen);
    renderer->drawNode(*layer);
    renderer->endFrame();
    std::optional<Image> img = renderer->readPixels();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixel(25, 25), kGreen));
}

}  // namespace
}  // namespace glint::test
