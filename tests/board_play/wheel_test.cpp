// The reshuffle wheel: it spins, stops on a digit and goes back to the game; a digit drawn
// before in the attempt ends it.
#include "play_fixture.h"
#include "screens/PageFush.h"

#include "KXScene.h"
#include "kx_scene_stack.h"

#include "glint/clock.h"

#include <gtest/gtest.h>

namespace {

int64_t g_now = 0;
int64_t clock() { return g_now; }

bool onPage(const char* name) {
    auto* s = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    return s && std::string(s->getSceneName()) == name;
}

class Wheel : public ::testing::Test {
  protected:
    void SetUp() override { glint::setWallClockSource(clock); }
    void TearDown() override {
        glint::setWallClockSource(nullptr);
        PageFush::makeAllAvailable();
    }

    PageFush* spin(PlayFixture& f) {
        KXScene* scene = PageFush::__scene1();
        auto* page = static_cast<PageFush*>(scene->getSceneLayer());
        kx_push_scene_from_normal(scene);
        f.until([] { return onPage("PageFush"); }, 3);
        return page;
    }
};

TEST_F(Wheel, AnAvailableDigitIsUsedUpAndPlayGoesOn) {
    for (int64_t second : {1, 2, 3, 4, 5}) {
        g_now = second * 1000003;
        PlayFixture f(calm({}));
        ASSERT_TRUE(f.ok);
        PageFush::makeAllAvailable();
        glint::RefPtr<PageFush> page = spin(f);
        ASSERT_TRUE(onPage("PageFush"));
        const uint32_t length = page->spinLength();
        EXPECT_GE(length, 100u);
        EXPECT_LT(length, 190u);
        ASSERT_TRUE(f.until([&] { return page->stoppedOn() >= 0; }, 600));
        const int digit = page->stoppedOn();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(PageFush::m_fushNum[i], i == digit ? 0 : 1);
        // Back to the game half a second after the wheel stopped.
        EXPECT_FALSE(f.until([] { return onPage("PageGame"); }, 29));
        EXPECT_TRUE(f.until([] { return onPage("PageGame"); }, 3));
    }
}

TEST_F(Wheel, ADigitDrawnBeforeEndsTheAttemptAndMakesEveryDigitAvailable) {
    g_now = 77;
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    for (uint8_t& d : PageFush::m_fushNum) d = 0;
    glint::RefPtr<PageFush> page = spin(f);
    ASSERT_TRUE(f.until([&] { return page->stoppedOn() >= 0; }, 600));
    for (uint8_t d : PageFush::m_fushNum) EXPECT_EQ(d, 1);
    EXPECT_TRUE(f.until([] { return onPage("PageGame"); }, 40));
}

// The back key reaches nobody while the wheel turns: a spin that lands on a used digit cannot be
// dodged, and the loss still comes.
TEST_F(Wheel, TheBackKeyCannotSkipTheSpin) {
    g_now = 91;
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    for (uint8_t& d : PageFush::m_fushNum) d = 0;
    glint::RefPtr<PageFush> page = spin(f);
    f.frames(10);
    EXPECT_EQ(glint::Director::instance().keypadDispatcher().dispatchBack(), 0u);
    f.frames(2);
    EXPECT_TRUE(onPage("PageFush"));
    ASSERT_TRUE(f.until([&] { return page->stoppedOn() >= 0; }, 600));
    for (uint8_t d : PageFush::m_fushNum) EXPECT_EQ(d, 1);
}

TEST_F(Wheel, TheFirstStepTurnsTheWheelAFifthOfADegree) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    glint::RefPtr<PageFush> page = spin(f);
    f.frames(1);  // the page's first frame, t = 0
    int turned = 0;
    for (glint::Node* child : page->children())
        if (child->zOrder() == 2) {
            const float r = child->rotation();
            const float base = std::round((r - 0.2f) / 36.f) * 36.f;
            EXPECT_NEAR(r - base, 0.2f, 1e-4f);
            ++turned;
        }
    EXPECT_EQ(turned, 10);
}

}  // namespace
