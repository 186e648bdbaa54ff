// Real pixels: framework widgets drawn by the GL renderer into an offscreen surface.
#include "render_fixture.h"

#include "KXLayerRect.h"
#include "KXScissorStack.h"
#include "glint/color_layer.h"

namespace {

using namespace glint;
using glint::test::kBlue;
using glint::test::kGreen;
using glint::test::kRed;

class WidgetPixelsTest : public glint::test::RenderTest {};

TEST_F(WidgetPixelsTest, ClippedLayerDrawsNothingOutsideItsRectangleWhereverItIs) {
    // Half a pixel per design point, so the clip edges land between pixels.
    open(Size(384, 640), Size(768, 1280));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(kBlue), -1);
    KXLayerRect* layer = KXLayerRect::create(10, 20, 300, 400);
    layer->addChild(ColorLayer::create(kGreen));
    // A second clip inside the first: only the overlap shows red.
    KXLayerRect* inner = KXLayerRect::create(250, 350, 200, 200);
    inner->addChild(ColorLayer::create(kRed));
    layer->addChild(inner);
    scene->addChild(layer);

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
            EXPECT_TRUE(glint::test::near(at(img, c.p + moved), c.expected)) << c.what << " moved " << moved.x;
        EXPECT_EQ(renderer->scissorDepth(), 0u);
        EXPECT_EQ(KXScissorStack::shareKXScissorStack()->count(), 0u);
    }
}

}  // namespace
