// A screen built from the framework's widgets on the generated asset pack, drawn for real on a
// 9:16 phone and a 3:4 tablet window: every button sits where the layout puts it for that
// window, is drawn there and nowhere else, stays inside the visible area, and answers a tap at
// its centre.
#include "render_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "glint/color_layer.h"
#include "glint/file_utils.h"
#include "glint/message_box.h"
#include "kexovo.h"

namespace {

using namespace glint;

struct WindowCase {
    const char* what;
    Size frame;    // pixels
    Size visible;  // what the 768 x 1280 design shows of itself there
    Point origin;
};

struct ScreenCase {
    const char* what;
    std::vector<const char*> buttons;
};

const ScreenCase kTitle{"title", {"p1-03.png1", "p1-04.png1", "p1-05.png1"}};
const ScreenCase kMapFurniture{"map",
                               {"p4-08.png1", "p4-01.png1", "p4-02.png1", "p4-03.png1",
                                "p4-04.png1", "p4-05.png1", "p4-06.png1", "p4-07.png1"}};

struct Case {
    WindowCase window;
    ScreenCase screen;
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) {
    *os << c.window.what << "/" << c.screen.what;
}

class Target : public Layer {
  public:
    static Target* create() { return createNode<Target>(); }
    void onButton(KXMenu* menu) { clicks.push_back(menu); }
    std::vector<KXMenu*> clicks;
};

// Where the layout puts a registered point on a window: the content rect (24, 0, 720, 1024) of
// the design mapped onto the visible area.
Point designedPlace(const WindowCase& w, Point registered) {
    return Point(w.origin.x + (registered.x - 24.f) * w.visible.width / 720.f,
                 w.origin.y + registered.y * w.visible.height / 1024.f);
}

class ScreenTest : public glint::test::RenderTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        clearRecordedMessageBoxes();
        FileUtils::shared().setSearchPaths({ORVANTA_ASSET_DIR});
        __kx_plist_registry_reset();
    }
    void TearDown() override {
        FileUtils::shared().setSearchPaths({});
        RenderTest::TearDown();
    }
};

TEST_P(ScreenTest, ButtonsSitAtTheirDesignedPlaces) {
    const WindowCase& w = GetParam().window;
    open(w.frame, Size(768, 1280), ResolutionPolicy::NoBorder);
    renderer->setClearColor(Color4F{0, 0, 0, 1});
    // Start-up as the game does it.
    kx_init();
    __kx_geometry_reset();
    kx_content_size_pos_init();
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    ASSERT_EQ(kx_view_size(), w.visible);
    ASSERT_EQ(kx_view_origin(), w.origin);

    Layer* layer = Layer::create();
    KXScene* scene = KXScene::create("PageScreen", layer, nullptr);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    Target* target = Target::create();
    layer->addChild(target);
    const Image before = draw(scene);

    std::vector<KXMenu*> menus;
    std::vector<Rect> rects;
    for (const char* name : GetParam().screen.buttons) {
        KXMenu* menu = KXMenu::create(
            nullptr, name, target,
            menu_new_selector(nullptr, 0, nullptr, kxmenu_selector(Target::onButton)));
        layer->addChild(menu);
        const Point place = designedPlace(w, kx_point_of(name));
        EXPECT_NEAR(menu->position().x, place.x, 0.01f) << name;
        EXPECT_NEAR(menu->position().y, place.y, 0.01f) << name;
        const Size size = kx_size_of(name);
        ASSERT_GT(size.width, 0.f) << name;
        const Rect rect(place.x - size.width * 0.5f, place.y - size.height * 0.5f, size.width,
                        size.height);
        // The pack's map back button reaches one point past the top of a 3:4 window, where its
        // picture's top two rows are transparent; more would cut off art.
        constexpr float kEdgeSlack = 1.5f;
        EXPECT_GE(rect.minX(), w.origin.x - kEdgeSlack) << name;
        EXPECT_GE(rect.minY(), w.origin.y - kEdgeSlack) << name;
        EXPECT_LE(rect.maxX(), w.origin.x + w.visible.width + kEdgeSlack) << name;
        EXPECT_LE(rect.maxY(), w.origin.y + w.visible.height + kEdgeSlack) << name;
        for (const Rect& other : rects)
            EXPECT_FALSE(rect.intersects(other)) << name << " overlaps another button";
        menus.push_back(menu);
        rects.push_back(rect);
    }
    ASSERT_TRUE(recordedMessageBoxes().empty());
    const Image after = draw(scene);

    // Every pixel the buttons changed lies on a button, and every button changed pixels.
    ASSERT_EQ(before.width, after.width);
    std::vector<int> painted(rects.size(), 0);
    int strays = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (glint::test::near(after.pixel(x, y), before.pixel(x, y), 8)) continue;
            const Point p = View::shared().windowToPoint(Vec2(float(x) + 0.5f, float(y) + 0.5f));
            bool onButton = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                const Rect& r = rects[i];
                if (Rect(r.minX() - 2, r.minY() - 2, r.size.width + 4, r.size.height + 4)
                        .contains(p)) {
                    ++painted[i];
                    onButton = true;
                }
            }
            if (!onButton) ++strays;
        }
    }
    EXPECT_EQ(strays, 0);
    const float pixelsPerPoint = float(w.frame.width) / w.visible.width;
    for (size_t i = 0; i < rects.size(); ++i) {
        const float area =
            rects[i].size.width * rects[i].size.height * pixelsPerPoint * pixelsPerPoint;
        EXPECT_GT(float(painted[i]), 0.25f * area) << GetParam().screen.buttons[i];
    }

    // A tap at each designed centre presses that button only.
    for (size_t i = 0; i < menus.size(); ++i) {
        const Point centre(rects[i].midX(), rects[i].midY());
        runner.touchDown(0, centre);
        runner.touchUp(0, centre);
        ASSERT_EQ(target->clicks.size(), i + 1) << GetParam().screen.buttons[i];
        EXPECT_EQ(target->clicks.back(), menus[i]);
    }
}

class BurstTest : public ScreenTest {};

TEST_P(BurstTest, TheTitleBurstKeepsItsDesignedDistanceFromTheLogo) {
    const WindowCase& w = GetParam().window;
    open(w.frame, Size(768, 1280), ResolutionPolicy::NoBorder);
    kx_init();
    __kx_geometry_reset();
    kx_content_size_pos_init();
    kx_reg_plist("map%d.plist", 1, 4);
    KXSprite* logo = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p1-02.png1");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->position(), kx_pos(kx_point_of("p1-02.png1")));
    RefPtr<Node> burst = Node::create();
    const Point offset = kx_point_of("p1-02-01.png1") - kx_point_of("p1-02.png1");
    ASSERT_NE(offset, Point());
    EXPECT_EQ(kx_a_to_b("p1-02.png1", logo, "p1-02-01.png1", burst), logo->position() + offset);
    EXPECT_EQ(burst->position(), logo->position() + offset);
    // Unscaled on every window: the burst lands on the logo.
    EXPECT_TRUE(logo->boundingBox().contains(burst->position()));
    // Without a node to move, only the point.
    EXPECT_EQ(kx_a_to_b("p1-02.png1", logo, "p1-02-01.png1", nullptr), logo->position() + offset);
}

const WindowCase kPhone{"phone916", Size(360, 640), Size(720, 1280), Point(24, 0)};
const WindowCase kTablet{"tablet34", Size(480, 640), Size(768, 1024), Point(0, 128)};

INSTANTIATE_TEST_SUITE_P(Windows, ScreenTest,
                         ::testing::Values(Case{kPhone, kTitle}, Case{kPhone, kMapFurniture},
                                           Case{kTablet, kTitle}, Case{kTablet, kMapFurniture}),
                         [](const auto& info) {
                             return std::string(info.param.window.what) + "_" +
                                    info.param.screen.what;
                         });
INSTANTIATE_TEST_SUITE_P(Windows, BurstTest,
                         ::testing::Values(Case{kPhone, kTitle}, Case{kTablet, kTitle}),
                         [](const auto& info) { return std::string(info.param.window.what); });

}  // namespace
