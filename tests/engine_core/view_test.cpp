#include "glint/view.h"

#include <gtest/gtest.h>

using glint::PixelRect;
using glint::Rect;
using glint::ResolutionPolicy;
using glint::Size;
using glint::Vec2;
using glint::View;

namespace {

TEST(View, PoliciesGiveScaleVisibleAreaAndViewport) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        float sx, sy;
        Size design, visible;
        Vec2 origin;
        PixelRect viewport;
    } cases[] = {
        // The game's set-up: a 9:16 phone crops 24 points off each side of the 768-wide canvas.
        {"no border 9:16",
         {720, 1280},
         ResolutionPolicy::NoBorder,
         1,
         1,
         {768, 1280},
         {720, 1280},
         {24, 0},
         {-24, 0, 768, 1280}},
        {"no border 1080x1920",
         {1080, 1920},
         ResolutionPolicy::NoBorder,
         1.5f,
         1.5f,
         {768, 1280},
         {720, 1280},
         {24, 0},
         {-36, 0, 1152, 1920}},
        // A 3:4 tablet is wider than the canvas: the top and bottom are cropped instead.
        {"no border 3:4",
         {1536, 2048},
         ResolutionPolicy::NoBorder,
         2,
         2,
         {768, 1280},
         {768, 1024},
         {0, 128},
         {0, -256, 1536, 2560}},
        {"show all 3:4",
         {1536, 2048},
         ResolutionPolicy::ShowAll,
         1.6f,
         1.6f,
         {768, 1280},
         {768, 1280},
         {0, 0},
         {154, 0, 1228, 2048}},
        {"exact fit",
         {384, 1280},
         ResolutionPolicy::ExactFit,
         0.5f,
         1,
         {768, 1280},
         {768, 1280},
         {0, 0},
         {0, 0, 384, 1280}},
        {"fixed height",
         {720, 1280},
         ResolutionPolicy::FixedHeight,
         1,
         1,
         {720, 1280},
         {720, 1280},
         {0, 0},
         {0, 0, 720, 1280}},
        {"fixed width",
         {1536, 2048},
         ResolutionPolicy::FixedWidth,
         2,
         2,
         {768, 1024},
         {768, 1024},
         {0, 0},
         {0, 0, 1536, 2048}},
        // The game's set-up: nothing of the canvas is cropped; a window of another shape adds
        // room on its longer side, centred on the canvas.
        {"expand 9:21",
         {900, 2100},
         ResolutionPolicy::Expand,
         1.171875f,
         1.171875f,
         {768, 1280},
         {768, 1792},
         {0, -256},
         {0, 300, 900, 1500}},
        {"expand 3:4",
         {1536, 2048},
         ResolutionPolicy::Expand,
         1.6f,
         1.6f,
         {768, 1280},
         {960, 1280},
         {-96, 0},
         {154, 0, 1228, 2048}},
        {"expand at the canvas's own shape",
         {384, 640},
         ResolutionPolicy::Expand,
         0.5f,
         0.5f,
         {768, 1280},
         {768, 1280},
         {0, 0},
         {0, 0, 384, 640}},
        {"frame not set yet",
         {0, 0},
         ResolutionPolicy::NoBorder,
         1,
         1,
         {768, 1280},
         {768, 1280},
         {0, 0},
         {0, 0, 768, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        view.setFrameSize(c.frame);
        view.setDesignResolution({768, 1280}, c.policy);
        EXPECT_FLOAT_EQ(view.scaleX(), c.sx);
        EXPECT_FLOAT_EQ(view.scaleY(), c.sy);
        EXPECT_EQ(view.designResolution(), c.design);
        EXPECT_EQ(view.visibleSize(), c.visible);
        EXPECT_EQ(view.visibleOrigin(), c.origin);
        EXPECT_EQ(view.viewport(), c.viewport);
    }
}

// Under Expand the window draws the canvas and the room around it; the other policies draw the
// canvas only (ShowAll's bars stay empty).
TEST(View, DrawnAreaIsTheVisibleRectangleOnlyUnderExpand) {
    View view;
    view.setFrameSize({1280, 720});
    view.setDesignResolution({768, 1280}, ResolutionPolicy::Expand);
    EXPECT_FLOAT_EQ(view.visibleSize().width, 1280.f / 0.5625f);
    EXPECT_EQ(view.drawnArea(), view.visibleRect());
    EXPECT_EQ(view.drawnViewport(), (PixelRect{0, 0, 1280, 720}));
    // The window's corners are the visible rectangle's, the canvas stands in the middle.
    EXPECT_NEAR(view.windowToPoint({0, 0}).x, view.visibleOrigin().x, 1e-3f);
    EXPECT_NEAR(view.windowToPoint({0, 0}).y, 1280.f, 1e-3f);
    EXPECT_NEAR(view.pointToWindow({384, 640}).x, 640.f, 1e-3f);
    EXPECT_EQ(view.viewport(), (PixelRect{424, 0, 432, 720}));

    view.setDesignResolution({768, 1280}, ResolutionPolicy::ShowAll);
    EXPECT_EQ(view.drawnArea(), Rect(0, 0, 768, 1280));
    EXPECT_EQ(view.drawnViewport(), view.viewport());
}

TEST(View, WindowPixelsToPointsAndBack) {
    View view;
    view.setDesignResolution({768, 1280}, ResolutionPolicy::NoBorder);
    view.setFrameSize({1080, 1920});  // order of the two calls does not matter
    // The window's top-left pixel is the visible area's top-left point.
    EXPECT_EQ(view.windowToPoint({0, 0}), Vec2(24, 1280));
    // The bottom-right pixel maps to x = 1080 / 1.5 + 24 = 744 and to y = 0, since y is flipped.
    EXPECT_EQ(view.windowToPoint({1080, 1920}), Vec2(744, 0));
    EXPECT_EQ(view.windowToPoint({540, 960}), Vec2(384, 640));
    // The first and last points lie in the cropped strips, so the conversion must not clamp to the
    // visible area: x = 0 corresponds to window x = -36.
    for (Vec2 p : {Vec2(0, 0), Vec2(100, 33), Vec2(767, 1279)}) {
        Vec2 back = view.windowToPoint(view.pointToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(View, ScissorRectanglesInPixels) {
    View view;
    view.setFrameSize({1080, 1920});
    view.setDesignResolution({768, 1280}, ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.scissorPixels(Rect(24, 0, 720, 1280)), (PixelRect{0, 0, 1080, 1920}));
    // Offset by the visible origin, then scaled: (100 - 24) * 1.5 = 114, 200 * 1.5 = 300, and the
    // size becomes 75x60.
    EXPECT_EQ(view.scissorPixels(Rect(100, 200, 50, 40)), (PixelRect{114, 300, 75, 60}));
    // Neighbours at fractional pixels share their edge exactly.
    PixelRect left = view.scissorPixels(Rect(100.3f, 0, 10.1f, 10));
    // The common edge falls at (110.4 - 24) * 1.5 = 129.6. Rounding x and width separately would
    // end the left one at 114 + 15 = 129 while the right one starts at 130, leaving a gap of one
    // pixel.
    PixelRect right = view.scissorPixels(Rect(110.4f, 0, 10, 10));
    EXPECT_EQ(left.x + left.width, right.x);
    // Degenerate input gives an empty rectangle, not a negative or garbage one.
    EXPECT_EQ(view.scissorPixels(Rect(10, 10, -5, -5)).width, 0);
    EXPECT_EQ(view.scissorPixels(Rect(NAN, 0, 10, 10)).x, 0);
}

}  // namespace
