#include "game_host.h"

#include "arg_number.h"
#include "asset_folder.h"
#include "shell/AppDelegate.h"
#include "window_run.h"

#include "glint/clock.h"
#include "glint/director.h"
#include "glint/file_utils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int64_t g_clockOffset = 0;
// Reads the system clock anew at each call, so the offset shifts the time but does not freeze it.
int64_t offsetClock() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() +
           g_clockOffset;
}

// ORVANTA_CLOCK_OFFSET: seconds added to the wall clock; false when the value is not a number.
bool applyClockOffset() {
    const char* text = std::getenv("ORVANTA_CLOCK_OFFSET");
    // Unset and empty both mean no offset, and the wall clock source is left as it was.
    if (!text || !*text) return true;
    int64_t seconds = 0;
    if (!parseNumber(std::string_view(text), int64_t(-4'000'000'000), int64_t(4'000'000'000),
                     &seconds)) {
        std::fprintf(stderr, "orvanta: ORVANTA_CLOCK_OFFSET must be whole seconds, not '%s'\n",
                     text);
        return false;
    }
    // Seconds to microseconds: 3600 becomes 3'600'000'000. The largest accepted value gives 4e15,
    // far inside int64_t.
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
        if (scripted()) {
            // What the start-up benchmark waits for.
            glint::Director::instance().addFramePump(glint::PumpPhase::AfterDraw, [] {
                // The pump stays registered for the run, so this test is what limits the line to
                // the first frame.
                if (glint::Director::instance().frameCount() != 1) return;
                std::printf("Orvanta Burst: first frame drawn\n");
                std::fflush(stdout);
            });
        }
        endAfterFrames(window_, options_);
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

    GameOptions options_;
    glint::SdlWindow& window_;
};

}  // namespace

int runGame(const GameOptions& o) {
    if (!applyClockOffset()) return 2;
    glint::FileUtils::shared().addSearchPath(assetDirectory());
    // The title page's pictures decode while SDL and GL start.
    AppDelegate::prefetchFirstScreen();

    return runGameWindow(o, "Orvanta Burst", [&o](glint::SdlWindow& window) {
        return std::make_unique<GameApp>(o, window);
    });
}
