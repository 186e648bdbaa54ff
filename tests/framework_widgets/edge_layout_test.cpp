// The window's edges on windows of every shape (the view's Expand policy, as the game sets it):
// the edge rect, nodes pinned against it, placements and veils that follow a resized window, and
// the copies that carry a backdrop on to the window's edges.
#include "KXEdgeLayout.h"
#include "widgets_fixture.h"

#include "glint/color_layer.h"
#include "glint/sprite.h"
#include "glint/texture.h"

namespace widgets_test {
namespace {

using glint::Point;
using glint::Rect;
using glint::Size;

// The game's range of window shapes its edges follow.
constexpr float kNarrowest = 9.f / 21.f, kWidest = 3.f / 4.f;

class EdgeLayoutTest : public WidgetsTest {
  protected:
    // The game's view on a window of this size: the whole canvas, the room around it shown.
    void useExpandedWindow(Size frame, bool bounded = true) {
        useWindow(Window{frame.width, frame.height});
        glint::View::shared().setDesignResolution(Size(768.f, 1280.f),
                                                  glint::ResolutionPolicy::Expand);
        __kx_geometry_reset();
        kx_set_max_pos_size(768.f, 1280.f);
        if (bounded) kx_set_edge_aspects(kNarrowest, kWidest);
        kx_content_size_pos_init();
    }
    // The window changes shape under a running screen (the geometry record stays).
    void resize(Size frame) { glint::View::shared().setFrameSize(frame); }

    // A screen running on the director, for the layout to live on.
    glint::Layer* runScreen() {
        glint::Scene* scene = glint::Scene::create();
        glint::Layer* screen = glint::Layer::create();
        scene->addChild(screen);
        director().runWithScene(scene);
        frames(1);
        return screen;
    }
};

bool holds(const Rect& outer, const Rect& inner) {
    constexpr float e = 0.01f;
    return inner.minX() >= outer.minX() - e && inner.maxX() <= outer.maxX() + e &&
           inner.minY() >= outer.minY() - e && inner.maxY() <= outer.maxY() + e;
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 0.01f);
    EXPECT_NEAR(actual.minY(), expected.minY(), 0.01f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01f);
}

TEST_F(EdgeLayoutTest, TheEdgesAreTheWindowsWithinTheSupportedShapesAndTheMiddleBeyond) {
    struct Case {
        const char* what;
        Size frame;
        Rect visible, edges;
    } cases[] = {
        {"3:5, the design's own", {768, 1280}, {0, 0, 768, 1280}, {0, 0, 768, 1280}},
        {"9:21", {900, 2100}, {0, -256, 768, 1792}, {0, -256, 768, 1792}},
        {"9:19.5", {540, 1170}, {0, -192, 768, 1664}, {0, -192, 768, 1664}},
        {"9:16", {1080, 1920}, {0, -42.6667f, 768, 1365.333f}, {0, -42.6667f, 768, 1365.333f}},
        {"3:4", {1536, 2048}, {-96, 0, 960, 1280}, {-96, 0, 960, 1280}},
        // Beyond the range the edges stay those of the nearest supported shape, in the middle.
        {"1:3, taller than 9:21", {600, 1800}, {0, -512, 768, 2304}, {0, -256, 768, 1792}},
        {"16:9", {1920, 1080}, {-753.7778f, 0, 2275.5556f, 1280}, {-96, 0, 960, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useExpandedWindow(c.frame);
        expectRect(Rect(kx_view_origin(), kx_view_size()), c.visible);
        expectRect(kx_edge_rect(), c.edges);
        // The layout itself never stretches: the pos area is the canvas.
        EXPECT_EQ(kx_pos_origin(), Point(0, 0));
        EXPECT_EQ(kx_pos_size(), Size(768, 1280));
        EXPECT_NEAR(kx_edge_at(1, 1).x, c.edges.maxX(), 0.01f);
        EXPECT_NEAR(kx_edge_at(0.5, 0).y, c.edges.minY(), 0.01f);
    }
    // Without a range the edges are the window's, whatever its shape; a range out of order is
    // ignored.
    useExpandedWindow({1920, 1080}, false);
    kx_set_edge_aspects(0.75f, 0.5f);
    expectRect(kx_edge_rect(), Rect(kx_view_origin(), kx_view_size()));
}

TEST_F(EdgeLayoutTest, PinnedNodesKeepTheirDesignedDistanceFromTheirEdgeAndFollowAResize) {
    useExpandedWindow({768, 1280});
    glint::Layer* screen = runScreen();
    KXEdgeLayout* edges = KXEdgeLayout::create(screen);
    // A back button 60 in and 55 down from the top-left corner, a help button at the bottom
    // right, a title in the middle of the top, and a label in a moved parent at the bottom.
    glint::Node* back = glint::Node::create();
    back->setPosition(60, 1225);
    glint::Node* help = glint::Node::create();
    help->setPosition(672, 72);
    glint::Node* title = glint::Node::create();
    title->setPosition(384, 1180);
    glint::Node* bar = glint::Node::create();
    bar->setPosition(100, 20);
    glint::Node* label = glint::Node::create();
    label->setPosition(284, 40);  // at (384, 60) on the screen
    bar->addChild(label);
    for (glint::Node* n : {back, help, title, bar}) screen->addChild(n);
    edges->pin(back, 0, 1);
    edges->pin(help, 1, 0);
    edges->pin(title, 0.5f, 1);
    edges->pin(label, 0.5f, 0);
    // On the design's window nothing moves.
    EXPECT_EQ(back->position(), Point(60, 1225));
    EXPECT_EQ(help->position(), Point(672, 72));
    EXPECT_EQ(label->position(), Point(284, 40));

    struct Shape {
        const char* what;
        Size frame;
        Point back, help, title, label;  // on the screen
    } shapes[] = {
        {"9:21", {900, 2100}, {60, 1481}, {672, -184}, {384, 1436}, {384, -196}},
        {"3:4", {1536, 2048}, {-36, 1225}, {768, 72}, {384, 1180}, {384, 60}},
        {"16:9", {1920, 1080}, {-36, 1225}, {768, 72}, {384, 1180}, {384, 60}},
        {"back to 3:5", {768, 1280}, {60, 1225}, {672, 72}, {384, 1180}, {384, 60}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        resize(s.frame);
        frames(1);
        auto near = [](Point a, Point b) {
            EXPECT_NEAR(a.x, b.x, 0.01f);
            EXPECT_NEAR(a.y, b.y, 0.01f);
        };
        near(back->position(), s.back);
        near(help->position(), s.help);
        near(title->position(), s.title);
        near(bar->convertToWorldSpace(label->position()), s.label);
    }
}

TEST_F(EdgeLayoutTest, FollowsRunOnceAChangeAndVeilsCoverTheWholeWindow) {
    useExpandedWindow({900, 2100});
    glint::Layer* screen = runScreen();
    KXEdgeLayout* edges = KXEdgeLayout::create(screen);
    int runs = 0;
    edges->follow([&runs] { ++runs; });
    EXPECT_EQ(runs, 1) << "a follow runs at once";
    glint::ColorLayer* veil = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 128});
    screen->addChild(veil);
    edges->cover(veil);
    // A guard centred on the canvas (anchor in the middle, counting for its position).
    glint::Node* guard = glint::Node::create();
    guard->setContentSize(Size(768, 1280));
    guard->setAnchorPoint(Point(0.5f, 0.5f));
    guard->setPositionRelativeToAnchor(true);
    screen->addChild(guard);
    edges->cover(guard);

    auto covered = [](glint::Node* n) {
        const Rect box = n->nodeToWorldTransform().applyRect(Rect(Point(), n->contentSize()));
        expectRect(box, Rect(kx_view_origin(), kx_view_size()));
    };
    covered(veil);
    covered(guard);
    frames(5);
    EXPECT_EQ(runs, 1) << "nothing changed, nothing runs again";
    for (Size frame : {Size(1920, 1080), Size(1536, 2048)}) {
        resize(frame);
        frames(3);
        covered(veil);
        covered(guard);
    }
    EXPECT_EQ(runs, 3) << "once for each change";
}

// A picture of 40 x 20 texels, shown 80 x 40 (scaled 2) in the middle of the canvas.
glint::Sprite* picture(glint::Node* parent) {
    glint::Image image(40, 20, glint::Color4B{255, 255, 255, 255});
    glint::Texture* texture =
        glint::Texture::createWithImage(image, glint::PixelFormat::RGBA8888, "backdrop");
    glint::Sprite* s = glint::Sprite::createWithTexture(texture);
    s->setScale(2.f);
    s->setPosition(384, 640);
    parent->addChild(s, -5);
    return s;
}

struct Copy {
    Rect box;  // on the screen
    Rect part;
    bool flipX, flipY;
};

std::vector<Copy> copiesBeside(glint::Node* parent, glint::Sprite* original) {
    std::vector<Copy> out;
    for (glint::Node* n : parent->children()) {
        auto* s = dynamic_cast<glint::Sprite*>(n);
        if (!s || s == original) continue;
        EXPECT_EQ(s->zOrder(), original->zOrder());
        out.push_back({s->nodeToWorldTransform().applyRect(Rect(Point(), s->contentSize())),
                       s->textureRect(), s->isFlipX(), s->isFlipY()});
    }
    return out;
}

TEST_F(EdgeLayoutTest, MirroredCopiesCoverTheAreaAndMeetThePictureEdgeToEdge) {
    useExpandedWindow({768, 1280});
    glint::Layer* screen = runScreen();
    KXEdgeLayout* edges = KXEdgeLayout::create(screen);
    glint::Sprite* p = picture(screen);
    const Rect own(344, 620, 80, 40);
    // The area: 100 points left of the picture, 150 right, 30 above, none below.
    const Rect area(344 - 100, 620, 100 + 80 + 150, 40 + 30);
    edges->continueBackdrop(p, [area] { return area; });
    const std::vector<Copy> copies = copiesBeside(screen, p);
    for (const Copy& c : copies) {
        EXPECT_TRUE(holds(area, c.box)) << c.box.minX() << " " << c.box.minY();
        // A copy reaches over the picture's outermost half texel (one point here), no more.
        const Rect over = c.box.intersection(own);
        EXPECT_LE(std::min(over.size.width, over.size.height), 1.01f);
    }
    // Every point of the area shows the picture or a copy.
    for (float y = area.minY() + 0.5f; y < area.maxY(); y += 1.f)
        for (float x = area.minX() + 0.5f; x < area.maxX(); x += 1.f) {
            bool shown = own.contains(Point(x, y));
            for (const Copy& c : copies) shown = shown || c.box.contains(Point(x, y));
            ASSERT_TRUE(shown) << x << ", " << y;
        }
    // Next to the picture each copy is its mirror image, and one further out upright again.
    int mirroredRight = 0, uprightFurther = 0;
    for (const Copy& c : copies) {
        if (std::abs(c.box.minX() - 423) < 0.01f && c.box.minY() == 620)
            mirroredRight += c.flipX && !c.flipY;
        if (std::abs(c.box.minX() - 501) < 0.01f && c.box.minY() == 620) uprightFurther += !c.flipX;
    }
    EXPECT_EQ(mirroredRight, 1);
    EXPECT_EQ(uprightFurther, 1);
    // A change of the window makes them again, not more of them.
    const size_t n = edges->backdropCopies();
    resize({900, 2100});
    frames(1);
    EXPECT_EQ(edges->backdropCopies(), n);
}

TEST_F(EdgeLayoutTest, ABandRepeatsOnlyTheOuterTexelsAndStretchingTakesOneColumnPastTheInset) {
    useExpandedWindow({768, 1280});
    glint::Layer* screen = runScreen();
    KXEdgeLayout* edges = KXEdgeLayout::create(screen);
    glint::Sprite* banded = picture(screen);
    // 5 texels (10 points) of band, 2 texels in: copies of 10 points cover the 30 points left.
    edges->continueBackdrop(
        banded, [] { return Rect(344 - 30, 620, 30 + 80, 40); },
        KXBackdropEdge{.bandX = 5.f, .insetX = 2.f});
    std::vector<Copy> copies = copiesBeside(screen, banded);
    ASSERT_EQ(copies.size(), 4u) << "the first band covers the inset 4 points too";
    float width = 0;
    for (const Copy& c : copies) {
        width += c.box.size.width;
        EXPECT_LE(c.box.size.width, 10.01f);
        EXPECT_GE(c.part.minX(), 2.f);
        EXPECT_LE(c.part.maxX(), 7.f);
    }
    EXPECT_NEAR(width, 34.f, 0.01f);

    // A band from a chosen column: the right side repeats texels 3 to 8 from the left, not its
    // own outer ones.
    glint::Layer* fromLeft = runScreen();
    glint::Sprite* seated = picture(fromLeft);
    KXEdgeLayout::create(fromLeft)->continueBackdrop(
        seated, [] { return Rect(344, 620, 80 + 30, 40); },
        KXBackdropEdge{.bandX = 5.f, .insetX = 2.f, .bandFromX = 3.f});
    copies = copiesBeside(fromLeft, seated);
    ASSERT_EQ(copies.size(), 4u);
    for (const Copy& c : copies) {
        EXPECT_GE(c.box.minX(), 420.f - 0.01f);
        EXPECT_GE(c.part.minX(), 3.f);
        EXPECT_LE(c.part.maxX(), 8.f);
    }

    glint::Layer* second = runScreen();
    glint::Sprite* stretched = picture(second);
    KXEdgeLayout::create(second)->continueBackdrop(
        stretched, [] { return Rect(344 - 30, 620 - 10, 30 + 80, 40 + 10); },
        KXBackdropEdge{.mirror = false, .insetX = 3.f});
    copies = copiesBeside(second, stretched);
    // Left of the picture, below it, and the corner between.
    ASSERT_EQ(copies.size(), 3u);
    for (const Copy& c : copies) {
        EXPECT_TRUE(holds(Rect(314, 610, 110, 50), c.box));
        if (c.box.minY() >= 620) {
            // The left side: one column, 3 texels in, stretched over 30 + 6 points.
            EXPECT_LT(c.part.size.width, 0.1f);
            EXPECT_NEAR(c.part.midX(), 3.5f, 0.01f);
            EXPECT_NEAR(c.box.size.width, 36.f, 0.01f);
        }
    }
}

}  // namespace
}  // namespace widgets_test
