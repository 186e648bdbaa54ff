// Real pixels: framework widgets drawn by the GL renderer into an offscreen surface.
#include "render_fixture.h"

#include "KXEdgeLayout.h"
#include "KXLayerRect.h"
#include "KXRenderTexture.h"
#include "KXScissorStack.h"
#include "glint/color_layer.h"
#include "kx_geometry.h"
#include "kx_screen_capture.h"

namespace {

using namespace glint;
using glint::test::kBlue;
using glint::test::kGreen;
using glint::test::kRed;

// Draws framework widgets into an offscreen window and judges them by the colours that come out.
// In the drawing tests, open sets the window and design sizes, a scene is built from plain red,
// green and blue areas, draw returns its image, and chosen pixels are compared with a tolerance.
// Each colour stands for one source, so a wrong pixel tells which part was drawn in the wrong
// place. The last test skips open, to show what screen capture returns when there is no renderer.
class WidgetPixelsTest : public glint::test::RenderTest {};

TEST_F(WidgetPixelsTest, ClippedLayerDrawsNothingOutsideItsRectangleWhereverItIs) {
    // Half a pixel per design point, so the clip edges land between pixels.
    open(Size(384, 640), Size(768, 1280));
    Scene* scene = Scene::create();
    // Blue lies behind everything, so a blue pixel means that the clip kept the layers out.
    scene->addChild(ColorLayer::create(kBlue), -1);
    KXLayerRect* layer = KXLayerRect::create(10, 20, 300, 400);
    layer->addChild(ColorLayer::create(kGreen));
    // A second clip inside the first: only the overlap shows red.
    KXLayerRect* inner = KXLayerRect::create(250, 350, 200, 200);
    // The outer clip covers x 10 to 310 and y 20 to 420, the inner one x 250 to 450 and y 350 to
    // 550. Red may therefore show only in x 250 to 310 and y 350 to 420.
    inner->addChild(ColorLayer::create(kRed));
    layer->addChild(inner);
    scene->addChild(layer);

    // The second position proves that the clip moves with the layer instead of staying at fixed
    // window coordinates.
    for (Point moved : {Point(0, 0), Point(200, 500)}) {
        layer->setPosition(moved);
        Image img = draw(scene);
        ASSERT_EQ(img.width, 384);
        struct {
            Point p;  // design point, relative to the layer
            Color4B expected;
            const char* what;
        } cases[] = {
            {{14, 24}, kGreen, "just inside the bottom-left corner"},
            {{306, 416}, kRed, "just inside the top-right corner, in the inner clip"},
            {{200, 300}, kGreen, "middle"},
            {{300, 400}, kRed, "overlap of both clips"},
            {{6, 200}, kBlue, "left of the clip"},
            {{200, 16}, kBlue, "below the clip"},
            {{314, 200}, kBlue, "right of the clip"},
            {{200, 424}, kBlue, "above the clip"},
            {{400, 400}, kBlue, "inner clip outside the outer one"},
        };
        for (const auto& c : cases)
            EXPECT_TRUE(glint::test::near(at(img, c.p + moved), c.expected))
                << c.what << " moved " << moved.x;
        // Every clip that was pushed must be popped by the end of the drawing; one left behind
        // would cut off whatever is drawn next.
        EXPECT_EQ(renderer->scissorDepth(), 0u);
        EXPECT_EQ(KXScissorStack::shareKXScissorStack()->count(), 0u);
    }
}

TEST_F(WidgetPixelsTest, ScreenCaptureShowsTheWindowAndItsSpriteCoversTheView) {
    // A 9:16 phone: the no-border view shows 720 of the 768 design points across.
    open(Size(270, 480), Size(768, 1280), ResolutionPolicy::NoBorder);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlue), -1);
    ColorLayer* red = ColorLayer::create(kRed, 200, 200);
    red->setPosition(Point(100, 100));
    scene->addChild(red);
    ColorLayer* green = ColorLayer::create(kGreen, 150, 150);
    green->setPosition(Point(500, 900));
    scene->addChild(green);
    // Red is low on the left and green high on the right, so a capture that is flipped or mirrored
    // cannot match this image.
    Image shown = draw(scene);

    Image captured = kx_screen_image();
    ASSERT_EQ(captured.width, 270);
    ASSERT_EQ(captured.height, 480);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x)
            differing += !glint::test::near(captured.pixel(x, y), shown.pixel(x, y));
    EXPECT_EQ(differing, 0) << "the capture is the window, row 0 at the top";
    EXPECT_TRUE(glint::test::near(at(captured, Point(200, 200)), kRed));
    EXPECT_TRUE(glint::test::near(at(captured, Point(575, 975)), kGreen));

    Sprite* frozen = kx_screen_sprite();
    ASSERT_NE(frozen, nullptr);
    // The sprite's texture is 270 pixels wide and has to span the 720 visible points, a factor of
    // about 2.67. It is centred on the design canvas, whose middle is also the middle of the view.
    EXPECT_FLOAT_EQ(frozen->scale(), 720.f / 270.f);
    EXPECT_EQ(frozen->position(), Point(384, 640));
    Scene* over = Scene::create();
    over->addChild(frozen);
    Image again = draw(over);
    // The last two points lie near the left and right limits of the view, which runs from x 24 to
    // 744, so a sprite that is too small would show there.
    for (Point p : {Point(200, 200), Point(575, 975), Point(50, 1200), Point(700, 30)})
        EXPECT_TRUE(glint::test::near(at(again, p), at(shown, p))) << p.x << "," << p.y;
}

TEST_F(WidgetPixelsTest, ABackdropCarriesOnToAWiderWindowWithoutASeam) {
    // 100 x 100 points on a 300 x 100 window: the canvas in the middle, 100 points of room at
    // each side. The picture is the middle of a texture whose neighbours are green (another
    // frame of a sheet): left half red, right half blue.
    open(Size(300, 100), Size(100, 100), ResolutionPolicy::Expand);
    __kx_geometry_reset();
    kx_content_size_pos_init();
    Image sheet(64, 32, kGreen);
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 48; ++x) sheet.setPixel(x, y, x < 32 ? kRed : kBlue);
    Texture* texture = Texture::createWithImage(sheet, PixelFormat::RGBA8888, "backdrop");
    Scene* scene = Scene::create();
    // Only columns 16 to 47 belong to the picture; the green on both sides is what a lookup past
    // its edge would pick up.
    Sprite* picture = Sprite::createWithTexture(texture, Rect(16, 0, 32, 32));
    // 32 texture pixels are stretched to 100 points, which at one pixel per point fill window
    // columns 100 to 199.
    picture->setScale(100.f / 32.f);
    picture->setPosition(50, 50);
    scene->addChild(picture);
    KXEdgeLayout* edges = KXEdgeLayout::create(scene);
    edges->continueBackdrop(picture);
    Image img = draw(scene);
    // Mirrored: red continues left of the picture's red edge, blue right of its blue edge, and
    // the far ends of the copies show the picture's other half.
    struct {
        // A window column, not a design coordinate. The mirrored left copy is blue in columns 0 to
        // 49 and red in 50 to 99; the right copy is blue in 200 to 249 and red in 250 to 299.
        int x;
        Color4B expected;
        const char* what;
    } cases[] = {
        {5, kBlue, "far left"},
        {98, kRed, "just left of the picture"},
        {101, kRed, "the picture's left edge"},
        {199, kBlue, "the picture's right edge"},
        {202, kBlue, "just right of the picture"},
        {295, kRed, "far right"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(glint::test::near(img.pixel(c.x, 50), c.expected)) << c.what;
    // No column where the copies meet the picture blends in the sheet's green.
    for (int x = 95; x < 106; ++x) EXPECT_LT(img.pixel(x, 50).g, 8) << x;
    // One texture pixel covers about three columns here, so eleven columns around each join
    // include all that could be blended at the edge.
    for (int x = 195; x < 206; ++x) EXPECT_LT(img.pixel(x, 50).g, 8) << x;
}

TEST_F(WidgetPixelsTest, RenderTextureIsAlwaysFullColourAndKeepsWhatIsDrawnIntoIt) {
    open(Size(200, 200), Size(200, 200));
    struct Case {
        int w, h;
        PixelFormat format;
        bool depthStencil;
        bool made;
    };
    // A width of zero and a side one above the limit must both give null; the other rows differ in
    // the format asked for.
    const Case cases[] = {
        {64, 32, PixelFormat::RGBA8888, false, true},
        {64, 32, PixelFormat::RGBA4444, false, true},
        {16, 16, PixelFormat::RGB565, true, true},
        {0, 10, PixelFormat::RGBA8888, false, false},
        {10, kMaxImageSide + 1, PixelFormat::RGBA8888, false, false},
    };
    for (const Case& c : cases) {
        // The short call is used where no depth buffer is wanted, so the default of the last
        // argument is covered too.
        RefPtr<KXRenderTexture> rt = c.depthStencil
                                         ? KXRenderTexture::create(c.w, c.h, c.format, true)
                                         : KXRenderTexture::create(c.w, c.h, c.format);
        ASSERT_EQ(rt != nullptr, c.made) << c.w << "x" << c.h;
        if (!rt) continue;
        // The requested format is not kept: the RGBA4444 and RGB565 rows also end up with 8 bits
        // per channel.
        EXPECT_EQ(rt->texture()->pixelFormat(), PixelFormat::RGBA8888);
        EXPECT_EQ(rt->texture()->pixelsWide(), c.w);
        EXPECT_EQ(rt->texture()->wantsDepthStencil(), c.depthStencil);
        // Red covers the left half over a blue clear colour, so the two corner pixels show that
        // both the clear and the drawn node were kept.
        ColorLayer* half = ColorLayer::create(kRed, float(c.w) / 2, float(c.h));
        ASSERT_TRUE(rt->beginWithClear({0, 0, 1, 1}));
        rt->drawNode(*half);
        rt->end();
        std::optional<Image> img = rt->newImage();
        ASSERT_TRUE(img.has_value());
        EXPECT_TRUE(glint::test::near(img->pixel(1, 1), kRed));
        EXPECT_TRUE(glint::test::near(img->pixel(c.w - 2, c.h - 2), kBlue));
    }
    EXPECT_NE(KXRenderTexture::create(8, 8), nullptr);
}

TEST_F(WidgetPixelsTest, WithoutARendererTheCaptureIsEmptyAndTheSpriteStillCoversTheView) {
    Director& d = Director::instance();
    d.view().setFrameSize(Size(1080, 1920));
    d.view().setDesignResolution(Size(768, 1280), ResolutionPolicy::NoBorder);
    d.runWithScene(Scene::create());
    runner.runFrame();
    EXPECT_TRUE(kx_screen_image().empty());
    Sprite* frozen = kx_screen_sprite();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->texture(), nullptr);
    // Without an image the scale is still worked out from the window: 1080 pixels across for the
    // 720 visible points.
    EXPECT_FLOAT_EQ(frozen->scale(), 720.f / 1080.f);
    EXPECT_EQ(frozen->position(), Point(384, 640));
}

}  // namespace
