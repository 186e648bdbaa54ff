#include "game_host.h"

#include "arg_number.h"
#include "board/game_preview.h"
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

using GameOptions = WindowRun;

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: orvanta [--data-dir DIR] [--frames N [--shot FILE.png]] "
                 "[--allow-offscreen]\n"
                 "       orvanta --level ... | --demo ... | --headless ...   (other modes)\n"
                 "  Opens the game on its title page. The record and the store are kept in the\n"
                 "  user's data folder, or in DIR with --data-dir (made when missing).\n"
                 "  --frames N closes the window after N frames and keeps running without focus;\n"
                 "  --shot FILE.png then saves the last frame.\n");
}

bool asksForAnotherMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--level" || arg == "--demo" || arg == "--headless") return true;
    }
    return false;
}

// 0 when the options are good, -1 after the help text, else the exit code to leave with.
int parse(int argc, char** argv, GameOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return -1;
        } else if (arg == "--allow-offscreen") {
            o.allowOffscreen = true;
        } else if (arg == "--shot" && hasValue) {
            o.shot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), uint64_t(1), uint64_t(1000000),
                             &o.frames)) {
                std::fprintf(stderr, "orvanta: bad value '%s' for --frames\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(
                stderr, "orvanta: %s '%s'\n",
                hasValue || arg.rfind("--", 0) != 0 ? "unknown option" : "missing value for",
                argv[i]);
            usage(stderr);
            return 2;
        }
    }
    if (!o.shot.empty() && o.frames == 0) {
        std::fprintf(stderr, "orvanta: --shot needs --frames\n");
        return 2;
    }
    return 0;
}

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
        if (scripted()) {
            // What the start-up benchmark waits for.
            glint::Director::instance().addFramePump(glint::PumpPhase::AfterDraw, [] {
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

int runGameIfAsked(int argc, char** argv) {
    if (asksForAnotherMode(argc, argv)) return -1;
    GameOptions o;
    if (int rc = parse(argc, argv, o)) return rc < 0 ? 0 : rc;
    if (!applyClockOffset()) return 2;
    glint::FileUtils::shared().addSearchPath(LevelPreview::assetDirectory());
    // The title page's pictures decode while SDL and GL start.
    AppDelegate::prefetchFirstScreen();

    return runGameWindow(o, "Orvanta Burst", [&o](glint::SdlWindow& window) {
        return std::make_unique<GameApp>(o, window);
    });
}
