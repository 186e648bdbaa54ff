// Real pixels of the slide transitions: mid-slide, both scenes show, each clipped so that a band
// of the full gap width stays empty between them, on every side.
#include "render_fixture.h"

#include <string>

#include "glint/color_layer.h"
#include "glint/message_box.h"
#include "kexovo.h"

namespace {

using namespace glint;
using glint::test::kBlack;
using glint::test::kGreen;
using glint::test::kRed;

template <const char* Name>
KXScene* colourScene(Color4B colour) {
    ColorLayer* layer = ColorLayer::create(colour);
    KXScene* scene = KXScene::create(Name, layer, nullptr);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    return scene;
}

constexpr char kOut[] = "Outgoing";
constexpr char kIn[] = "Incoming";

struct SideCase {
    const char* what;
    void (*push)(KXScene*, float, float);
    bool horizontal;
    bool incomingBelowOrLeft;  // the incoming scene lies left of (or below) the gap
};

[[maybe_unused]] void PrintTo(const SideCase& c, std::ostream* os) { *os << c.what; }

class SlidePixelsTest : public glint::test::RenderTest,
                        public ::testing::WithParamInterface<SideCase> {};

TEST_P(SlidePixelsTest, TheGapStaysEmptyBetweenTheSlidingScenes) {
    const SideCase& c = GetParam();
    clearRecordedMessageBoxes();
    open(Size(384, 640), Size(768, 1280), ResolutionPolicy::NoBorder);
    // As at launch: the framework starts before any scene (its first start swaps the scheduler).
    kx_init();
    renderer->setClearColor(Color4F{0, 0, 0, 1});
    KXScene* out = colourScene<kOut>(kRed);
    draw(out);
    KXScene* in = colourScene<kIn>(kGreen);
    c.push(in, 1.f, 40.f);
    runner.runFrames(30);  // about half way
    ASSERT_TRUE(Director::instance().runningScene()->isTransition());

    // Where the two scenes meet, in world points along the slide axis.
    const Point p = in->position();
    float edge;
    if (c.horizontal) edge = c.incomingBelowOrLeft ? p.x + 768.f : p.x;
    else edge = c.incomingBelowOrLeft ? p.y + 1280.f : p.y;
    ASSERT_GT(edge, 100.f);
    ASSERT_LT(edge, (c.horizontal ? 768.f : 1280.f) - 100.f);

    std::optional<Image> img = renderer->readPixels();
    ASSERT_TRUE(img);
    auto sample = [&](float along) {
        return at(*img, c.horizontal ? Point(along, 640.f) : Point(384.f, along));
    };
    const float inSide = c.incomingBelowOrLeft ? -1.f : 1.f;
    EXPECT_TRUE(glint::test::near(sample(edge), kBlack)) << "middle of the gap";
    EXPECT_TRUE(glint::test::near(sample(edge + inSide * 16.f), kBlack)) << "gap, incoming side";
    EXPECT_TRUE(glint::test::near(sample(edge - inSide * 16.f), kBlack)) << "gap, outgoing side";
    EXPECT_TRUE(glint::test::near(sample(edge + inSide * 26.f), kGreen)) << "incoming scene";
    EXPECT_TRUE(glint::test::near(sample(edge - inSide * 26.f), kRed)) << "outgoing scene";
    EXPECT_EQ(KXScissorStack::shareKXScissorStack()->count(), 0u);
    EXPECT_EQ(renderer->scissorDepth(), 0u);
    EXPECT_TRUE(recordedMessageBoxes().empty());

    // Finished, the incoming scene covers the window unclipped.
    runner.runFrames(40);
    Image done = draw(in);
    EXPECT_TRUE(glint::test::near(at(done, Point(384, 640)), kGreen));
    EXPECT_TRUE(glint::test::near(at(done, Point(2, 2)), kGreen));
}

INSTANTIATE_TEST_SUITE_P(Sides, SlidePixelsTest,
                         ::testing::Values(SideCase{"left", kx_push_scene_from_left, true, true},
                                           SideCase{"right", kx_push_scene_from_right, true, false},
                                           SideCase{"top", kx_push_scene_from_top, false, false},
                                           SideCase{"bottom", kx_push_scene_from_bottom, false,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
