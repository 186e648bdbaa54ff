#include "game_host.h"

#include "arg_number.h"
#include "board/game_preview.h"
#include "shell/AppDelegate.h"

#include "glint/backends/sdl_window.h"
#include "glint/clock.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/renderer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

int64_t g_clockOffset = 0;
int64_t offsetClock() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() +
           g_clockOffset;
}

// ORVANTA_CLOCK_OFFSET: seconds added to the wall clock; false when the value is not a number.
bool applyClockOffset() {
    const char* text = std::getenv("ORVANTA_CLOCK_OFFSET");
    if (!text || !*text) return true;
    int64_t seconds = 0;
    if (!parseNumber(std::string_view(text), int64_t(-4'000'000'000), int64_t(4'000'000'000),
                     &seconds)) {
        std::fprintf(stderr, "orvanta: ORVANTA_CLOCK_OFFSET must be whole seconds, not '%s'\n",
                     text);
        return false;
    }
    g_clockOffset = seconds * 1000000;
    glint::setWallClockSource(offsetClock);
    return true;
}

// The game in the window; a scripted run ignores focus and ends after its frames.
class GameApp : public AppDelegate {
  public:
    GameApp(const GameOptions& o, glint::SdlWindow& window) : options_(o), window_(window) {}

    bool didFinishLaunching() override {
        if (!AppDelegate::didFinishLaunching()) return false;
        if (options_.frames > 0) {
            glint::Director::instance().addFramePump(glint::PumpPhase::AfterDraw, [this] {
                glint::Director& d = glint::Director::instance();
                // What the start-up benchmark waits for.
                if (d.frameCount() == 1) {
                    std::printf("Orvanta Burst: first frame drawn\n");
                    std::fflush(stdout);
                }
                if (d.frameCount() < options_.frames || d.hasEnded()) return;
                if (!options_.shot.empty()) saveShot();
                d.end();
            });
        }
        return true;
    }
    void didEnterBackground() override {
        if (!scripted()) AppDelegate::didEnterBackground();
    }
    void willEnterForeground() override {
        if (!scripted()) AppDelegate::willEnterForeground();
    }

  private:
    bool scripted() const { return options_.frames > 0; }
    void saveShot() {
        std::string error;
        std::optional<glint::Image> image =
            window_.renderer().captureScreen(glint::Director::instance().runningScene());
        if (!image || !glint::savePngFile(*image, options_.shot, &error))
            std::fprintf(stderr, "orvanta: cannot write %s: %s\n", options_.shot.c_str(),
                         image ? error.c_str() : "nothing drawn");
    }

    GameOptions options_;
    glint::SdlWindow& window_;
};

}  // namespace

int runGame(const GameOptions& o) {
    if (!applyClockOffset()) return 2;
    glint::FileUtils::shared().addSearchPath(LevelPreview::assetDirectory());
    // The title page's pictures decode while SDL and GL start.
    AppDelegate::prefetchFirstScreen();

    glint::WindowDef def;
    def.allowOffscreen = o.allowOffscreen;
    std::string error;
    std::unique_ptr<glint::SdlWindow> window = glint::SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    GameApp app(o, *window);
    const int rc = window->run(app);
    if (rc == 0)
        std::printf("Orvanta Burst: %llu frames drawn\n",
                    static_cast<unsigned long long>(glint::Director::instance().frameCount()));
    return rc;
}
