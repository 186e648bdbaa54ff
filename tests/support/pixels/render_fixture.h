// Shared fixture of the renderer tests: a real GL context on an offscreen surface, a GL
// renderer attached to a fresh director, and helpers to draw a scene and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glint/backends/headless_runner.h"
#include "glint/glint.h"
#include "glint/offscreen_surface.h"
#include "glint/renderer.h"

namespace glint::test {

// A solid-colour image, or one whose four quadrants have their own colours (tl, tr, bl, br):
// enough to tell every orientation of a drawn picture apart.
inline Image solidImage(int w, int h, Color4B c) { return Image(w, h, c); }
inline Image quadrantImage(int w, int h, Color4B tl, Color4B tr, Color4B bl, Color4B br) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br));
    return img;
}

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};

// Colours read back match within `tolerance` per channel (rounding of blends and formats).
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

// Clips its children to its own content box, as a clipping layer of the framework would.
class ClipNode : public Node {
  public:
    static ClipNode* create(Size size) {
        ClipNode* n = createNode<ClipNode>();
        n->setContentSize(size);
        return n;
    }
    void visit(RenderContext& ctx, const DrawState& parent) override {
        auto* r = dynamic_cast<Renderer*>(&ctx);
        DrawState self = drawStateFrom(parent);
        r->pushScissor(self.world.applyRect(Rect(Point(), contentSize())));
        Node::visit(ctx, parent);
        r->popScissor();
    }
};

// What one design point of a drawn image must show.
struct PixelCase {
    Point p;
    Color4B expected;
    const char* what;
};

class RenderTest : public ::testing::Test {
  protected:
    // The window is `frame` pixels; the canvas `design` points under `policy`.
    void open(Size frame, Size design, ResolutionPolicy policy = ResolutionPolicy::ShowAll) {
        std::string error;
        surface = OffscreenSurface::create(int(frame.width), int(frame.height), &error);
        ASSERT_TRUE(surface) << error;
        renderer = createGLRenderer(&OffscreenSurface::procAddress, &error);
        ASSERT_TRUE(renderer) << error;
        Director& d = Director::instance();
        d.view().setFrameSize(frame);
        d.view().setDesignResolution(design, policy);
        d.setRenderContext(renderer.get());
    }
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override {
        Director::instance().reset();
        renderer.reset();
        surface.reset();
    }

    // Runs one frame with `scene` running and returns the window's pixels.
    Image draw(Scene* scene) {
        Director& d = Director::instance();
        if (d.sceneCount() == 0) d.runWithScene(scene);
        else if (d.runningScene() != scene) d.replaceScene(scene);
        runner.runFrame();
        std::optional<Image> img = renderer->readPixels();
        EXPECT_TRUE(img.has_value());
        return img ? *img : Image();
    }

    // The pixel under the design point `p` (y up) of an image of the window.
    static Color4B at(const Image& img, Point p) {
        Vec2 w = View::shared().pointToWindow(p);
        return img.pixel(int(w.x), int(w.y));
    }
    // Checks every case of a table against an image of the window.
    static void expectPixels(const Image& img, std::initializer_list<PixelCase> cases) {
        for (const PixelCase& c : cases) EXPECT_TRUE(near(at(img, c.p), c.expected)) << c.what;
    }

    std::unique_ptr<OffscreenSurface> surface;
    std::unique_ptr<Renderer> renderer;
    HeadlessRunner runner;
};

}  // namespace glint::test
