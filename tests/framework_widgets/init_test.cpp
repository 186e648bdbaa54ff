// The framework's start-up: what the first kx_init() sets up, that later calls change nothing,
// and the once-only version check. Kept first in the binary: in a whole-binary run these cases
// must see the process before any other case initialised the framework.
#include <algorithm>
#include <string>
#include <vector>

#include "glint/audio.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

std::vector<std::string> g_log;

void capture(const std::string& line) { g_log.push_back(line); }

bool logged(const std::string& text) {
    return std::any_of(g_log.begin(), g_log.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class InitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glint::Director::instance().reset();
        glint::setLogSink([](glint::LogLevel, const std::string&) {});
        g_log.clear();
        kx_set_platform_log_writer(capture);
        glint::clearRecordedMessageBoxes();
        glint::View::shared().setFrameSize(glint::Size(1080.f, 1920.f));
        glint::View::shared().setDesignResolution(glint::Size(768.f, 1280.f),
                                                  glint::ResolutionPolicy::NoBorder);
    }
    void TearDown() override {
        glint::Director::instance().reset();
        kx_set_platform_log_writer(nullptr);
        glint::setLogSink(nullptr);
    }
};

TEST_F(InitTest, FirstCallSetsUpTheFrameworkAndLaterCallsChangeNothing) {
    if (kx_is_initialised())
        GTEST_SKIP() << "the framework was initialised by an earlier case of this process";
    glint::AudioEngine::shared().clearCalls();
    glint::Director::instance().setDisplayStats(true);
    __kx_geometry_reset();

    kx_init();
    EXPECT_TRUE(kx_is_initialised());
    EXPECT_NE(dynamic_cast<KXScheduler*>(glint::Director::instance().scheduler()), nullptr);
    EXPECT_FALSE(glint::Director::instance().isDisplayingStats());
    EXPECT_EQ(glint::Texture::defaultPixelFormat(), glint::PixelFormat::RGBA4444);
    const std::vector<std::string> calls = glint::AudioEngine::shared().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "playEffect nothing2play.wav"), calls.end());
    // The geometry was filled: the 9:16 window shows 720 x 1280 of the canvas.
    EXPECT_EQ(kx_get_content_rect(), glint::Rect(24.f, 0.f, 720.f, 1024.f));
    EXPECT_EQ(kx_pos_size(), glint::Size(720.f, 1280.f));
    EXPECT_TRUE(glint::recordedMessageBoxes().empty());  // the C library passes GBK through

    // A fresh director gets a plain scheduler; a second kx_init() leaves it alone.
    glint::Director::instance().reset();
    glint::AudioEngine::shared().clearCalls();
    kx_set_content_rect(1.f, 2.f, 3.f, 4.f);
    kx_init();
    EXPECT_EQ(dynamic_cast<KXScheduler*>(glint::Director::instance().scheduler()), nullptr);
    EXPECT_TRUE(glint::AudioEngine::shared().calls().empty());
    EXPECT_EQ(kx_get_content_rect(), glint::Rect(1.f, 2.f, 3.f, 4.f));
}

TEST_F(InitTest, VersionIsCheckedAndLoggedOnTheFirstCallOnly) {
    kx_show_version(2, 167);
    EXPECT_TRUE(logged("V2.167"));
    ASSERT_EQ(glint::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(glint::recordedMessageBoxes()[0].title, kKXFatalTitle);
    EXPECT_EQ(glint::recordedMessageBoxes()[0].text,
              kx_gbk_to_utf8(
                  "\xa1\xf1\xa1\xf1  "
                  "\xcd\xb7\xce\xc4\xbc\xfe\xd3\xeb\xbf\xe2\xce\xc4\xbc\xfe\xb2\xbb\xb6\xd4\xd3"
                  "\xa6\xa1\xa3  \xa1\xf1\xa1\xf1") +
                  "\nThe game was built against other framework headers than this library's.");
    glint::HeadlessRunner runner;
    EXPECT_FALSE(runner.runFrame());  // the director has ended, with a failure
    EXPECT_EQ(glint::Director::instance().exitStatus(), 1);

    glint::Director::instance().reset();
    g_log.clear();
    glint::clearRecordedMessageBoxes();
    kx_show_version(1, 0);
    EXPECT_FALSE(logged("V1.000"));
    EXPECT_TRUE(glint::recordedMessageBoxes().empty());
    EXPECT_FALSE(glint::Director::instance().hasEnded());
}

}  // namespace
}  // namespace widgets_test
