// Screen geometry on real view measures: the automatic content rect, the pos area on windows of
// several shapes, the nine-point families, the scale functions, the banner strip and the fatal
// set-up errors.
#include <string>
#include <vector>

#include "glint/label_ttf.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using glint::Point;
using glint::Rect;
using glint::Size;

// Checks the screen geometry by choosing a window shape, letting the framework fill its measures,
// and comparing them with numbers worked out from the design size. Settings that count at fill
// time go through useWindowWith(), which resets the geometry, runs the caller's setters and fills
// again, in that order. The parameterised classes draw their windows, designs, point families and
// failures from case tables, while the test bodies hold the arithmetic. The view, the geometry and
// the recorded message boxes are shared state, so a test that depends on a window shape puts it in
// place before it measures.
class GeometryTest : public WidgetsTest {
  protected:
    // Like useWindow, with a chance to call setters before the geometry is filled.
    template <class Before>
    void useWindowWith(Window window, Size design, Before before) {
        useWindow(window);
        glint::View::shared().setDesignResolution(design, glint::ResolutionPolicy::NoBorder);
        // The reset must come before the setters. A content rect other than four times -1 counts
        // as set and survives the fill, so a rect left by an earlier fill would pass for one
        // chosen by the caller.
        __kx_geometry_reset();
        before();
        // The fill comes last because it reads what the setters left: the old-rect flag, a content
        // rect set by hand or a maximum pos size.
        kx_content_size_pos_init();
    }
};

// What each window shows of the 768 x 1280 design with the default content rect.
struct WindowCase {
    const char* what;
    Window window;
    // The part of the design canvas that the window shows, in design points rather than window
    // pixels.
    Size visible;
    // The lower left corner of that visible part on the canvas; it is not zero on the side where
    // the window crops the design.
    Point origin;
};
KX_PRINT_CASE(WindowCase)

class WindowTest : public GeometryTest, public ::testing::WithParamInterface<WindowCase> {};

// With no maximum set, the pos area is the whole visible view. The expected values are written
// from the case's own numbers, so the same formulas must hold for the three windows.
TEST_P(WindowTest, DefaultContentRectAndAPosAreaEqualToTheView) {
    const WindowCase& c = GetParam();
    useWindow(c.window);
    EXPECT_EQ(kx_get_content_rect(), Rect(24.f, 0.f, 720.f, 1024.f));
    EXPECT_EQ(kx_view_size(), c.visible);
    EXPECT_EQ(kx_view_origin(), c.origin);
    EXPECT_EQ(kx_pos_size(), kx_view_size());
    EXPECT_EQ(kx_pos_origin(), kx_view_origin());

    const Point mm = kx_pos_mm(0, 0);
    EXPECT_EQ(mm, Point(c.origin.x + c.visible.width * 0.5f, c.origin.y + c.visible.height * 0.5f));
    // An offset given to kx_pos_mm is scaled by visible height over design height. On tablet34 the
    // centre is y 128 + 512 = 640, and 100 becomes 1024 * 100 / 1280 = 80, giving 720. The sum is
    // made in double and narrowed once, because the comparison is exact.
    EXPECT_EQ(kx_pos_mm(0, 100),
              Point(mm.x, float(double(c.visible.height) * 100 / 1280 + double(mm.y))));
    // The relate form adds the offset unscaled: on tablet34 it gives y 740 where the scaled form
    // gives 720.
    EXPECT_EQ(kx_pos_mm_relate(0, 100), Point(mm.x, mm.y + 100.f));
    // The corners of the content rect map to the corners of the pos area. The upper right one,
    // (744, 1024), lands on (744, 1280) on phone916 and on (768, 1152) on tablet34.
    EXPECT_EQ(kx_pos(24 + 720, 0 + 1024),
              Point(c.origin.x + c.visible.width, c.origin.y + c.visible.height));
    EXPECT_EQ(kx_pos(24, 0), c.origin);
    // kx_pos_at takes fractions of the area instead of design coordinates: on tablet34, 0.3 of the
    // height is 307.2 + 128 = 435.2.
    EXPECT_EQ(kx_pos_at(0.5, 0.3), Point(float(double(c.visible.width) * 0.5 + c.origin.x),
                                         float(double(c.visible.height) * 0.3 + c.origin.y)));
}

// NoBorder fills the window and crops the longer side evenly. The 9:16 window keeps the full
// height and shows 1280 * 9 / 16 = 720 of the width, so x starts at (768 - 720) / 2 = 24. The 3:4
// window keeps the width and shows 1024 of the height, so y starts at 128.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTest,
    ::testing::Values(WindowCase{"reference", kReference, Size(768, 1280), Point(0, 0)},
                      WindowCase{"phone916", kPhone916, Size(720, 1280), Point(24, 0)},
                      WindowCase{"tablet34", kTablet34, Size(768, 1024), Point(0, 128)}),
    [](const auto& info) { return std::string(info.param.what); });

// The automatic content rect by design size and flags, and rects set before start-up.
struct ContentCase {
    const char* what;
    Size design;
    // Whether kx_use_old_pos_rect() is called before the fill; it makes the automatic rect lower
    // but not narrower.
    bool oldRect;
    Rect setBefore;  // (-1, -1, -1, -1): none
    Rect expected;
};
KX_PRINT_CASE(ContentCase)

class ContentRectTest : public GeometryTest, public ::testing::WithParamInterface<ContentCase> {};

// The window stays the same while the design changes, so differences between the automatic rects
// come from the design size and the flag.
TEST_P(ContentRectTest, AutomaticUnlessSetBefore) {
    const ContentCase& c = GetParam();
    useWindowWith(kReference, c.design, [&] {
        if (c.oldRect) kx_use_old_pos_rect();
        const Rect& r = c.setBefore;
        // Four times -1 means that the setter is not called at all, which leaves the choice to the
        // automatic rule.
        if (r != Rect(-1, -1, -1, -1))
            kx_set_content_rect(r.origin.x, r.origin.y, r.size.width, r.size.height);
    });
    EXPECT_EQ(kx_get_content_rect(), c.expected);
}

// The automatic rect is centred across the design and stands on its bottom edge: (768 - 720) / 2 =
// 24 upright and (1280 - 1024) / 2 = 128 lying. A design of another size gets itself as its rect,
// even with the old flag on. In the last case a single field that differs from -1 is enough for
// the whole rect to be kept as given, its three -1 included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRectTest,
    ::testing::Values(ContentCase{"portrait", Size(768, 1280), false, Rect(-1, -1, -1, -1),
                                  Rect(24, 0, 720, 1024)},
                      ContentCase{"portraitOld", Size(768, 1280), true, Rect(-1, -1, -1, -1),
                                  Rect(24, 0, 720, 934)},
                      ContentCase{"landscape", Size(1280, 768), false, Rect(-1, -1, -1, -1),
                                  Rect(128, 0, 1024, 720)},
                      ContentCase{"landscapeOld", Size(1280, 768), true, Rect(-1, -1, -1, -1),
                                  Rect(128, 0, 1024, 620)},
                      ContentCase{"otherDesign", Size(640, 960), true, Rect(-1, -1, -1, -1),
                                  Rect(0, 0, 640, 960)},
                      ContentCase{"setSurvives", Size(768, 1280), false, Rect(0, 0, 768, 1280),
                                  Rect(0, 0, 768, 1280)},
                      ContentCase{"oneFieldCountsAsSet", Size(768, 1280), false,
                                  Rect(-1, -1, -1, 5), Rect(-1, -1, -1, 5)}),
    [](const auto& info) { return std::string(info.param.what); });

// The margins left by the maximum are shared evenly: (768 - 720) / 2 = 24 and (1100 - 1024) / 2 =
// 38. Added to the view's origin (0, 90), they put the pos area at (24, 128).
TEST_F(GeometryTest, AMaximumPosSizeCentresThePosAreaInTheView) {
    // A 768 x 1100 window shows 768 x 1100 of the canvas, from (0, 90).
    useWindowWith(Window{768, 1100}, Size(768, 1280), [] { kx_set_max_pos_size(720, 1024); });
    ASSERT_EQ(kx_view_size(), Size(768, 1100));
    EXPECT_EQ(kx_pos_size(), Size(720, 1024));
    EXPECT_EQ(kx_pos_origin(), kx_view_origin() + Point(24, 38));
    // The maximum no longer follows the view.
    kx_set_auto_max_pos_size();
    EXPECT_EQ(kx_pos_size(), Size(720, 1024));
}

// The strip takes its height off the top before the pos area is centred. Without it, y is (1280 -
// 1024) / 2 = 128; with it, (1213.33 - 1024) / 2 = 94.67. The x stays at 24, where the view itself
// begins.
TEST_F(GeometryTest, TheBannerStripLowersTheCentredPosArea) {
    useWindowWith(kPhone916, Size(768, 1280), [] { kx_set_max_pos_size(720, 1024); });
    EXPECT_EQ(kx_pos_origin(), Point(24, 128));
    kx_key_tips_set_show();
    ASSERT_TRUE(kx_key_tips_is_showing());
    // 100 window pixels of 1920 are 66.67 points of 1280.
    const float vh = 1280.f - 100.f / 1920.f * 1280.f;
    EXPECT_EQ(kx_pos_origin(), Point(24, (vh - 1024.f) * 0.5f));
    // Disabling the ads also takes the tips down, and the pos area goes back up without a new
    // fill.
    kx_ad_disable();
    EXPECT_FALSE(kx_key_tips_is_showing());
    EXPECT_EQ(kx_pos_origin(), Point(24, 128));
}

// kx_key_tips_request() brings a scene into line with the flag: it adds the strip when the tips
// are on, removes it when they are off, and may be called repeatedly.
TEST_F(GeometryTest, TheBannerPlaceholderFollowsTheTipsFlag) {
    useWindow(kPhone916);
    glint::RefPtr<glint::Scene> scene = glint::Scene::create();
    kx_key_tips_request(scene);
    EXPECT_EQ(scene->childByTag(kKXKeyTipsTag), nullptr);

    kx_key_tips_set_show();
    kx_key_tips_request(scene);
    // The second request must find the strip by its tag and add nothing, otherwise strips would
    // pile up on the scene.
    kx_key_tips_request(scene);
    EXPECT_EQ(scene->childCount(), 1u);
    glint::Node* strip = scene->childByTag(kKXKeyTipsTag);
    ASSERT_NE(strip, nullptr);
    const float h = 100.f / 1920.f * 1280.f;  // the default banner height, in points
    EXPECT_EQ(strip->contentSize(), Size(720, h));
    // The strip spans the visible width and ends at the view's top edge: y is 1280 - 66.67 =
    // 1213.33.
    EXPECT_EQ(strip->position(), Point(24, 1280 - h));
    ASSERT_EQ(strip->childCount(), 1u);
    auto* label = dynamic_cast<glint::LabelTTF*>(strip->children().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "CTRL+A,S,D,F,G,H,R,M");
    // The text takes three fifths of the strip's height, here 40 points, and sits in the strip's
    // middle.
    EXPECT_FLOAT_EQ(label->fontSize(), h * 3.f / 5.f);
    EXPECT_EQ(label->position(), Point(360, h * 0.5f));

    kx_key_tips_set_hide();
    // Hiding sets the flag; this request then takes the existing strip off the scene.
    kx_key_tips_request(scene);
    EXPECT_EQ(scene->childByTag(kKXKeyTipsTag), nullptr);
}

// Of these heights, 1024 gives 90 and the other three give 100. They are out of order, so a
// default kept from the window before would show.
TEST_F(GeometryTest, BannerHeightDefaultsByFrameHeight) {
    // The first element spells out std::pair, which fixes the element type of the list; the plain
    // braces after it rely on that.
    for (auto [height, expected] :
         {std::pair{1024.f, 90.f}, {960.f, 100.f}, {1136.f, 100.f}, {800.f, 100.f}}) {
        useWindow(Window{640, height});
        EXPECT_EQ(__kx_ad_get_height_in_win_size(), expected) << height;
    }
    // A height set by hand replaces the default, although the window is still 800 high.
    __kx_ad_set_height_in_win_size(50);
    EXPECT_EQ(__kx_ad_get_height_in_win_size(), 50.f);
}

// Every member of the nine-point families, against its fractions.
struct NinePoint {
    const char* what;
    // Fractions of the width from the left and of the height from the bottom, so a top point has
    // fy 1.
    float fx, fy;
    // Offsets are scaled from design size to pos area size.
    Point (*pos)(double, double);
    // Offsets are added unscaled to the point in the pos area.
    Point (*posRelate)(double, double);
    // Like posRelate, but measured on the visible view, which a maximum pos size does not shrink.
    Point (*viewRelate)(double, double);
    // The point within a box of the given size and origin, with the offset unscaled; it does not
    // depend on the window.
    Point (*layer)(const Size&, double, double, const Point&);
    void (*anchor)(glint::Node*);
};
KX_PRINT_CASE(NinePoint)

#define KX_NINE(s, fx, fy)                                                               \
    NinePoint {                                                                          \
#s, fx, fy, kx_pos_##s, kx_pos_##s##_relate, kx_view_##s##_relate, kx_layer_##s, \
            kx_anchor_##s                                                                \
    }

class NinePointTest : public GeometryTest, public ::testing::WithParamInterface<NinePoint> {};

// The maximum of 700 x 1000 makes the pos area differ from the 768 x 1024 view, so a function that
// used the wrong one would be caught. At lb the two give (34, 140) and (0, 128); at mm both give
// (384, 640), so that case alone could not tell them apart.
TEST_P(NinePointTest, EachFamilyMemberUsesItsFractions) {
    const NinePoint& c = GetParam();
    useWindowWith(kTablet34, Size(768, 1280), [] { kx_set_max_pos_size(700, 1000); });
    const Size s = kx_pos_size();
    const Point o = kx_pos_origin();
    ASSERT_EQ(s, Size(700, 1000));
    ASSERT_EQ(o, Point(34, 140));
    const Point named(s.width * c.fx + o.x, s.height * c.fy + o.y);
    EXPECT_EQ(c.pos(0, 0), named);
    // The offsets come out round: 700 * 76.8 / 768 = 70 and 1000 * 128 / 1280 = 100.
    EXPECT_EQ(c.pos(76.8, 128),
              Point(float(700.0 * 76.8 / 768 + named.x), float(1000.0 * 128 / 1280 + named.y)));
    EXPECT_EQ(c.posRelate(5, 7), named + Point(5, 7));
    EXPECT_EQ(c.viewRelate(5, 7), Point(768 * c.fx + 5, 128 + 1024 * c.fy + 7));
    EXPECT_EQ(c.layer(Size(100, 200), 5, 7, Point(10, 20)),
              Point(10 + 100 * c.fx + 5, 20 + 200 * c.fy + 7));
    glint::RefPtr<glint::Node> node = glint::Node::create();
    // Switched off first, so that the last check proves the anchor function turns it on.
    node->setPositionRelativeToAnchor(false);
    c.anchor(node);
    EXPECT_EQ(node->anchorPoint(), Point(c.fx, c.fy));
    EXPECT_TRUE(node->isPositionRelativeToAnchor());
}

// The suffix gives the case its name and is pasted into the five function names, so a new row
// needs the whole family to exist.
INSTANTIATE_TEST_SUITE_P(Suffixes, NinePointTest,
                         ::testing::Values(KX_NINE(lt, 0.f, 1.f), KX_NINE(lm, 0.f, 0.5f),
                                           KX_NINE(lb, 0.f, 0.f), KX_NINE(mt, 0.5f, 1.f),
                                           KX_NINE(mm, 0.5f, 0.5f), KX_NINE(mb, 0.5f, 0.f),
                                           KX_NINE(rt, 1.f, 1.f), KX_NINE(rm, 1.f, 0.5f),
                                           KX_NINE(rb, 1.f, 0.f)),
                         [](const auto& info) { return std::string(info.param.what); });

// The second argument belongs to 4:3 and the first to 1.775:1, whichever side is longer. A
// straight line through both gives about 0.60 at 2:1, well below the smaller argument.
TEST_F(GeometryTest, AutoScaleInterpolatesByAspectWithoutClamping) {
    for (Window w : {Window{1024, 768}, Window{768, 1024}}) {
        useWindow(w);
        EXPECT_FLOAT_EQ(kx_get_node_auto_scale(0.8f, 1.2f), 1.2f);
    }
    useWindow(Window{1136, 640});
    EXPECT_FLOAT_EQ(kx_get_node_auto_scale(0.8f, 1.2f), 0.8f);
    useWindow(Window{640, 1280});  // 2:1 lies beyond 1.775: extrapolated
    EXPECT_LT(kx_get_node_auto_scale(0.8f, 1.2f), 0.8f);
}

// The factor is the visible size over the content rect's size: false compares widths, 720 / 720 =
// 1, and true compares heights, 1280 / 1024 = 1.25.
TEST_F(GeometryTest, NodeAutoScaleFillsTheViewByWidthOrHeight) {
    useWindow(kPhone916);
    glint::RefPtr<glint::Node> node = glint::Node::create();
    // Needed before scaling, since an anchor away from the centre is fatal.
    node->setAnchorPoint(Point(0.5f, 0.5f));
    kx_set_node_auto_scale(node, false);
    EXPECT_FLOAT_EQ(node->scale(), 720.f / 720.f);
    kx_set_node_auto_scale(node, true);
    EXPECT_FLOAT_EQ(node->scale(), 1280.f / 1024.f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(director().hasEnded());
}

// Missing engine set-up and misuse of the scale: message boxes, then the director ends.
struct FatalCase {
    const char* what;
    void (*provoke)();
    std::vector<std::string> gbkTexts;  // the last one is the fatal box's
    const char* english;                // the fatal box's English line
};
KX_PRINT_CASE(FatalCase)

void zeroFrame() {
    // One zero side is enough to count as a missing window size.
    glint::View::shared().setFrameSize(Size(0, 1280));
    kx_frame_size();
}
void zeroDesign() {
    glint::View::shared().setDesignResolution(Size(0, 0), glint::ResolutionPolicy::NoBorder);
    kx_design_size();
}
void offCentreAnchor() {
    glint::RefPtr<glint::Node> node = glint::Node::create();
    // The x is correct, so the y alone has to trigger the check.
    node->setAnchorPoint(Point(0.5f, 0.6f));
    kx_set_node_auto_scale(node, false);
}
void otherDesignScaled() {
    glint::View::shared().setDesignResolution(Size(640, 960), glint::ResolutionPolicy::NoBorder);
    glint::RefPtr<glint::Node> node = glint::Node::create();
    // The anchor is valid here, which leaves the design size as the reason for the failure.
    node->setAnchorPoint(Point(0.5f, 0.5f));
    kx_set_node_auto_scale(node, false);
}

const char* kNotCalled =
    "\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3\xcf\xc2\xc3\xe6\xd3\xef\xbe\xe4\xa3\xac\xc7\xeb\xcf\xc8\xb5"
    "\xf7\xd3\xc3\xa1\xa3";

class FatalTest : public GeometryTest, public ::testing::WithParamInterface<FatalCase> {};

// The boxes are compared as one list, so their order and number count too. The first expectations
// are plain untitled boxes; the last is replaced by the fatal box with its English line, so a case
// needs at least one text.
TEST_P(FatalTest, ShowsWhatIsMissingAndEndsTheDirector) {
    const FatalCase& c = GetParam();
    c.provoke();
    std::vector<std::string> expected;
    for (const std::string& t : c.gbkTexts) expected.push_back(untitled(t));
    expected.back() = fatalBox(c.gbkTexts.back(), c.english);
    EXPECT_EQ(boxes(), expected);
    // A fatal error does not leave the process: the call returns, and the next frame reports that
    // the director has ended.
    EXPECT_FALSE(runner.runFrame());
    EXPECT_TRUE(director().hasEnded());
}

// Some literals are split right before a digit on purpose. A hex escape takes in the hex digits
// that follow it, so joining "\xd0" and "0.5" would change the byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalTest,
    ::testing::Values(FatalCase{"zeroFrame",
                                zeroFrame,
                                {kNotCalled,
                                 "glint::View::shared().setFrameSize(glint::Size(width, height));",
                                 "\xd2\xb2\xc3\xbb\xd3\xd0\xb5\xf7\xd3\xc3kx_set_landscape(bool)"},
                                "The window has no size yet (neither it nor "
                                "kx_set_landscape(bool) was set up)."},
                      FatalCase{"zeroDesign",
                                zeroDesign,
                                {kNotCalled,
                                 "glint::View::shared().setDesignResolution(glint::Size(768, "
                                 "1280), glint::ResolutionPolicy::NoBorder);"},
                                "The design resolution was not set."},
                      FatalCase{"offCentreAnchor",
                                offCentreAnchor,
                                {"\xc3\xaa\xb5\xe3\xd0\xe8\xd2\xaa\xbe\xd3\xd6\xd0"
                                 "0.5, 0.5\xb4\xa6"},
                                "The anchor point must be the centre (0.5, 0.5)."},
                      FatalCase{"otherDesignScaled",
                                otherDesignScaled,
                                {"\xd6\xbb\xbf\xc9\xd3\xc3\xd3\xda"
                                 "1280*768\xbb\xf2"
                                 "768*1280\xd7\xca\xd4\xb4\xa3\xac\xc6\xe4"
                                 "\xcb\xfb\xd7\xca\xd4\xb4\xb2\xbb\xcd\xa8\xd3\xc3\xa3\xac\xc7\xeb"
                                 "\xca\xd6\xd0\xb4\xcb\xf5\xb7\xc5\xb1\xc8"},
                                "This layout serves only pictures made for 1280 x 768 or 768 x "
                                "1280."}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace widgets_test
