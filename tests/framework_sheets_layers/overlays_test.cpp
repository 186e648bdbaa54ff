// The development overlays: the measuring grid's bars, the switch, and that neither overlay
// takes a touch from the screen below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "KXRectHints.h"
#include "KXScanLineLayer.h"
#include "glint/color_layer.h"
#include "glint/director.h"
#include "glint/scene.h"
#include "kx_geometry.h"
#include "sheets_fixture.h"

namespace {

using glint::Point;

// A screen layer that claims every touch.
class Claimer : public glint::Layer {
  public:
    static Claimer* create() { return glint::createNode<Claimer>(); }
    bool init() override {
        glint::Layer::init();
        setTouchMode(glint::TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(glint::Touch*, glint::Event*) override {
        // The count shows both that the touch arrived here and that it arrived only once.
        ++began;
        return true;
    }
    int began = 0;
};

class OverlaysTest : public SheetsTest {
  protected:
    // The base fixture is set up first, then the window is changed. At 9:16 a height of 1280 shows
    // 1280 * 9 / 16 = 720 across, and the 48 points cut from 768 are split evenly, hence the 24 on
    // the left.
    void SetUp() override {
        SheetsTest::SetUp();
        // A 9:16 phone: the pos area is the visible 720 x 1280 at (24, 0).
        useWindow({1080, 1920});
    }
    // A failed ASSERT leaves the test body early, before its own hide call, so the switch is
    // turned off here to keep the grid out of the next test.
    void TearDown() override {
        __kx_scanline_hide();
        SheetsTest::TearDown();
    }
};

TEST_F(OverlaysTest, GridDrawsElevenLinesEachWayOverThePosArea) {
    ASSERT_EQ(kx_pos_size(), glint::Size(720, 1280));
    glint::RefPtr<glint::Scene> scene = glint::Scene::create();
    // Asking for the grid adds nothing while the switch is off, so a screen can make this call
    // unconditionally.
    kx_scanline_request(scene);
    EXPECT_EQ(scene->childByTag(KXScanLineLayer::kTag), nullptr) << "off by default";

    __kx_scanline_show();
    EXPECT_TRUE(__kx_scanline_is_showing());
    kx_scanline_request(scene);
    kx_scanline_request(scene);
    ASSERT_EQ(scene->childCount(), 1u) << "one grid, however often it is asked for";
    glint::Node* grid = scene->childByTag(KXScanLineLayer::kTag);
    ASSERT_NE(grid, nullptr);

    using Bar =
        std::tuple<float, float, float, float, uint8_t, uint8_t, uint8_t>;  // x, y, w, h, r, g, b
    std::vector<Bar> bars;
    // Each bar is flattened into a tuple so that position, size and colour are compared together
    // and the order of the children does not matter.
    for (glint::Node* child : grid->children()) {
        Point p = child->position();
        glint::Size s = child->contentSize();
        glint::Color3B c = child->color();
        bars.emplace_back(p.x, p.y, s.width, s.height, c.r, c.g, c.b);
    }
    // Eleven lines in each of two directions, each made of a black bar with a coloured one, give
    // 11 * 2 * 2 = 44.
    EXPECT_EQ(bars.size(), 44u);
    // The coloured bars are 2 wide and run from x = 23 to x = 741, so the sixth of the eleven
    // starts halfway, at (23 + 741) / 2 = 382. Upwards they run from -1 to 1277, with the middle
    // at 638.
    const Bar expected[] = {
        {21, 0, 6, 1280, 0, 0, 0},    {23, 0, 2, 1280, 0, 0, 255},    // left edge
        {380, 0, 6, 1280, 0, 0, 0},   {382, 0, 2, 1280, 255, 0, 0},   // the middle, red
        {741, 0, 2, 1280, 0, 0, 255},                                 // right edge
        {24, -1, 720, 4, 0, 0, 0},    {24, -1, 720, 2, 0, 0, 255},    // bottom edge
        {24, 638, 720, 2, 255, 0, 0}, {24, 1277, 720, 2, 0, 0, 255},  // middle and top
    };
    // The match is exact, floats included, which works because these bars lie on whole numbers.
    for (const Bar& bar : expected)
        EXPECT_NE(std::find(bars.begin(), bars.end(), bar), bars.end())
            << std::get<0>(bar) << "," << std::get<1>(bar) << " " << std::get<2>(bar) << "x"
            << std::get<3>(bar);
    // Only the two middle lines, one each way, are red; the black and blue bars have a red
    // component other than 255.
    EXPECT_EQ(
        std::count_if(bars.begin(), bars.end(), [](const Bar& b) { return std::get<4>(b) == 255; }),
        2);

    __kx_scanline_hide();
    // With the switch off, the scene must have no grid left once it has been asked for again.
    kx_scanline_request(scene);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(OverlaysTest, OverlaysSeeTouchesFirstAndLetTheScreenHaveThem) {
    glint::Scene* scene = glint::Scene::create();
    Claimer* screen = Claimer::create();
    scene->addChild(screen);
    KXRectHints* hints = KXRectHints::create("a", "b", 3);
    scene->addChild(hints);
    EXPECT_EQ(hints->firstText(), "a");
    EXPECT_EQ(hints->number(), 3);
    __kx_scanline_show();
    kx_scanline_request(scene);
    glint::Director::instance().runWithScene(scene);
    // A frame is run before the touch so that the scene is on stage to receive it, and another
    // after it before the results are read.
    runner.runFrame();
    runner.touchDown(1, {300, 400});
    runner.touchUp(1, {300, 400});
    runner.runFrame();
    // The hints and the grid were both added after the screen, yet the touch still reaches it,
    // exactly once.
    EXPECT_EQ(screen->began, 1);
    // The grid did see the touch first.
    bool seen = false;
    // The logged fractions are relative to the pos area, not to the full design width: (300 - 24)
    // / 720 = 0.383, and 400 / 1280 = 0.3125, printed as 0.312.
    for (const std::string& line : logLines())
        seen |= line.find("scan line: touch (300.0, 400.0) at (0.383, 0.312)") != std::string::npos;
    EXPECT_TRUE(seen);

    glint::Node* child = glint::Node::create();
    hints->addChild(child);
    // Cleaning a child takes it out of the hints node, which is empty again afterwards.
    hints->doClean(child);
    EXPECT_EQ(hints->childCount(), 0u);
}

}  // namespace
