#include "game_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "KXPositionsOfPlist.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "shell/kx_callback.h"

#include "glint/audio.h"
#include "glint/clock.h"
#include "glint/file_utils.h"
#include "glint/touch.h"
#include "glint/user_default.h"
#include "glint/view.h"

namespace {

// The wall clock of a test: a fixed date moved on by the frames run and by the test itself.
// Every test starts on the same date, whichever tests ran before it in the process: the game
// seeds its generator from the clock at launch, so a date carried over from the test before
// would draw other levels, panels and boards than the test gets when it runs alone.
constexpr int64_t kClockStart = 1'800'000'000'000'000;
int64_t g_clockMicros = kClockStart;
// Reading the clock does not move it, so several readings within one frame agree.
int64_t testClock() { return g_clockMicros; }

}  // namespace

void GameTest::SetUp() {
    dir = std::filesystem::temp_directory_path() /
          ("game-flow-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    __kx_scene_stack_reset();
    glint::Director::instance().reset();
    __kx_plist_registry_reset();
    glint::UserDefault::closeShared();
    glint::FileUtils::shared().setWritablePath(dir.string());
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    g_clockMicros = kClockStart;
    glint::setWallClockSource(testClock);
    glint::AudioEngine::shared().clearCalls();
    kx_settings_reload();
    __kx_reset_settings_callback();
    __kx_share_reset();
    kx_setting_set(kKXSettingStoreLink, "https://store.example/orvanta");
    kx_setting_set(kKXSettingPublishers,
                   "orvanta https://orvanta.example/apps https://orvanta.example/privacy");
    host.strings["getAppID"] = "org.orvanta.burst";
    host.strings["getSDCardPath"] = std::nullopt;
    kx_platform_set_host(&host);
    // As the hosts do: the game's own settings callback hands the settings to the framework.
    kx_set_settings_callback(kx_callback);
}

void GameTest::useEmptySettings() {
    kx_setting_set(kKXSettingStoreLink, "");
    kx_setting_set(kKXSettingPublishers, "");
}

void GameTest::TearDown() {
    kx_platform_set_host(nullptr);
    kx_set_settings_callback(nullptr);
    __kx_scene_stack_reset();
    glint::Director::instance().reset();
    glint::Director::instance().setRenderContext(nullptr);
    __kx_plist_registry_reset();
    app.reset();
    renderer.reset();
    surface.reset();
    glint::UserDefault::closeShared();
    glint::setWallClockSource(nullptr);
    std::filesystem::remove_all(dir);
}

// Writes through the game's own save, starting from a fresh instance so that nothing loaded
// earlier carries over.
void GameTest::storeRecord(PlayerRecord r) {
    PageData::purgeInstance();
    PageData::shareInstance()->record() = r;
    PageData::shareInstance()->save();
}

void GameTest::launch(glint::Size frame, bool draw) {
    glint::View& view = glint::Director::instance().view();
    view.setFrameSize(frame);
    view.setDesignResolution({768.f, 1280.f}, glint::ResolutionPolicy::NoBorder);
    // The framework starts once per process; a later launch in the same process measures the
    // new window again.
    __kx_geometry_reset();
    kx_content_size_pos_init();
    if (draw) {
        std::string error;
        // The surface comes first, since the renderer looks up its GL functions through it. A
        // failed ASSERT leaves only this function; the calling test goes on.
        surface = glint::OffscreenSurface::create(int(frame.width), int(frame.height), &error);
        ASSERT_TRUE(surface) << error;
        renderer = glint::createGLRenderer(&glint::OffscreenSurface::procAddress, &error);
        ASSERT_TRUE(renderer) << error;
    }
    app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(runner.launch(*app));
    frames(1);
}

void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        runner.runFrame();
        // One frame at 60 a second, added after the frame, so code within the frame still sees the
        // earlier time.
        g_clockMicros += 16667;
    }
}

int GameTest::runProcess(const std::function<int()>& body) {
    // The new process reads the record from the store, as a restarted game does; this one lets
    // go of both first (an open store must not be shared across a fork).
    PageData::purgeInstance();
    glint::UserDefault::closeShared();
    // Output still buffered at the fork would otherwise be in both processes and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child ends with _exit, which runs no destructors or exit handlers, so the director
        // and the store are shut down by hand first. Only the low 8 bits of the result reach the
        // parent: 256 would arrive as 0.
        const int rc = body();
        glint::Director::instance().shutdown();
        glint::UserDefault::closeShared();
        ::_exit(rc);
    }
    int status = 0;
    // -1 means that the fork or the wait failed or that the child was ended by a signal; a normal
    // exit gives 0 to 255.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Empty while a transition runs, as that is not a KXScene.
std::string GameTest::screenName() const {
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    return scene ? scene->getSceneName() : "";
}

PageMain* GameTest::mapFromTitle() {
    frames(40);  // the title's buttons have popped in
    auto* title = page<PageFirst>();
    if (!title || !title->buttonAt(0)) return nullptr;
    tapNode(title->buttonAt(0));
    frames(2);
    return page<PageMain>();
}

void GameTest::tap(glint::Point p) {
    // The frame between press and lift lets the pressed state live through one update.
    runner.touchDown(0, p);
    frames(1);
    runner.touchUp(0, p);
    frames(1);
}

void GameTest::tapNode(const glint::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldCentre(node));
}

// The last step lands exactly on b: with 4 steps the finger stops at a quarter, half, three
// quarters and the end. No frame follows the lift, so the caller sees the state right at release.
void GameTest::drag(glint::Point a, glint::Point b, int steps) {
    runner.touchDown(0, a);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        runner.touchMove(0, a + (b - a) * (float(i) / float(steps)));
        frames(1);
    }
    runner.touchUp(0, b);
}

// Draws the scene once more without moving the test clock; with no renderer the result is an empty
// image.
glint::Image GameTest::pixels() {
    std::optional<glint::Image> img;
    withRenderer([&] {
        glint::Director::instance().drawScene();
        if (renderer) img = renderer->readPixels();
    });
    return img ? *img : glint::Image();
}

void GameTest::withRenderer(const std::function<void()>& fn) {
    glint::Director::instance().setRenderContext(renderer.get());
    fn();
    glint::Director::instance().setRenderContext(nullptr);
}

std::string GameTest::savePicture(const std::string& name) {
    std::filesystem::path out = std::filesystem::path(ORVANTA_BINARY_DIR) / "screens" / name;
    std::filesystem::create_directories(out.parent_path());
    // EXPECT does not stop the test, so the path is returned even when writing failed.
    EXPECT_TRUE(glint::savePngFile(pixels(), out.string()));
    return out.string();
}

int64_t GameTest::wallClock() { return g_clockMicros; }
void GameTest::setWallClock(int64_t micros) { g_clockMicros = micros; }

PlayerRecord GameTest::defaults() {
    PlayerRecord r;
    r.reset();
    return r;
}

PlayerRecord& GameTest::record() { return *PageData::shareData(); }

// Carries the node's own rectangle, from (0, 0) to its content size, through all its parents'
// transforms; children that stick out are not counted.
glint::Rect worldBox(const glint::Node* node) {
    return node->nodeToWorldTransform().applyRect(glint::Rect(glint::Point(), node->contentSize()));
}

// Taken from the box, not from the position, so the anchor point does not matter: a box at (100,
// 200) of 80 x 40 gives (140, 220).
glint::Point worldCentre(const glint::Node* node) {
    const glint::Rect box = worldBox(node);
    return glint::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}
