// orvanta: the desktop host. It opens the game window on the title page (game_host.h); --level
// opens one level's in-level screen (level_scene.h). Both keep the player's record in the data
// folder (data_folder.h). --demo runs the engine demo in the window instead: a few hundred
// animated sprites, sparks where the mouse presses, the back key (Escape) sliding an overlay in.
// --headless runs the same demo without a window for a fixed number of frames with scripted
// touches and back-key presses, then prints a summary.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "arg_number.h"
#include "data_folder.h"
#include "demo_scene.h"
#include "desktop_bridge.h"
#include "game_host.h"
#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/headless_runner.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/view.h"
#include "level_scene.h"

namespace {

struct Options {
    bool headless = false;
    bool allowOffscreen = false;
    uint64_t frames = 0;  // 0: the mode's default (headless 600, window until closed)
    int nodes = 300;
    uint32_t seed = 20261223;
};

void usage(FILE* out) {
    std::fprintf(
        out,
        "usage: orvanta --demo [--frames N] [--nodes N] [--seed N] [--allow-offscreen]\n"
        "       orvanta --headless [--frames N] [--nodes N] [--seed N]\n"
        "       orvanta [--level LEVEL MODE VARIANT SEED] ...   (a level; orvanta --help)\n"
        "  --demo opens the game window running the engine demo: press the mouse for\n"
        "  sparks, Escape or Backspace for the back key, close the window to quit.\n"
        "  --headless         run the demo without a window and print a summary\n"
        "  --frames N         headless: frames to run at 60 per second (default 600);\n"
        "                     window: close after N frames (default: when closed);\n"
        "                     at most 1000000\n"
        "  --nodes N          animated nodes (default 300, 1 to 100000)\n"
        "  --seed N           seed of the demo's random choices (default 20261223)\n"
        "  --allow-offscreen  without a display, draw into SDL's offscreen driver instead\n"
        "                     of failing (for tests)\n");
}

// Returns 0 when the options are good, else the exit code to leave with.
int parseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return -1;
        }
        if (arg == "--demo") continue;  // the mode this parser serves
        if (arg == "--headless" || arg == "--allow-offscreen") {
            (arg == "--headless" ? o->headless : o->allowOffscreen) = true;
            continue;
        }
        bool known = arg == "--frames" || arg == "--nodes" || arg == "--seed";
        if (!known) {
            std::fprintf(stderr, "orvanta: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "orvanta: %s needs a value\n", argv[i]);
            return 2;
        }
        std::string_view value = argv[++i];
        bool ok = arg == "--frames"  ? parseNumber<uint64_t>(value, 1, 1000000, &o->frames)
                  : arg == "--nodes" ? parseNumber<int>(value, 1, 100000, &o->nodes)
                                     : parseNumber<uint32_t>(value, 0, UINT32_MAX, &o->seed);
        if (!ok) {
            std::fprintf(stderr, "orvanta: bad value '%s' for %s\n", argv[i], argv[i - 1]);
            return 2;
        }
    }
    return 0;
}

// The demo as the window's application: the same scene, real input, a frame limit for tests.
class DemoApp : public glint::Application {
  public:
    explicit DemoApp(const Options& o) : options_(o) {}

    bool didFinishLaunching() override {
        using namespace glint;
        Director& director = Director::instance();
        director.view().setDesignResolution(Size(768.f, 1280.f), ResolutionPolicy::NoBorder);
        director.setAnimationInterval(1.0 / 60.0);
        def_.nodes = options_.nodes;
        def_.seed = options_.seed;
        director.runWithScene(orvanta::demo::createDemoScene(def_, &stats_));
        if (options_.frames > 0) {
            // The frame limit counts frames drawn, on the director's own clock.
            director.addFramePump(PumpPhase::AfterDraw, [this] {
                if (Director::instance().frameCount() >= options_.frames)
                    Director::instance().end();
            });
        }
        return true;
    }
    void didEnterBackground() override {
        glint::Director::instance().stopAnimation();
        glint::AudioEngine::shared().stopAllEffects();
        glint::AudioEngine::shared().pauseBackgroundMusic();
    }
    void willEnterForeground() override {
        glint::Director::instance().startAnimation();
        glint::AudioEngine::shared().resumeBackgroundMusic();
    }
    const orvanta::demo::DemoStats& stats() const { return stats_; }

  private:
    Options options_;
    orvanta::demo::DemoDef def_;
    orvanta::demo::DemoStats stats_;
};

int runWindow(const Options& options) {
    glint::WindowDef def;
    def.allowOffscreen = options.allowOffscreen;
    DemoApp app(options);
    int rc = glint::runInWindow(app, def);
    if (rc == 0) {
        std::printf("Orvanta Burst engine demo: %llu frames drawn, %llu touches, %llu back keys\n",
                    static_cast<unsigned long long>(glint::Director::instance().frameCount()),
                    static_cast<unsigned long long>(app.stats().touches),
                    static_cast<unsigned long long>(app.stats().backKeys));
    }
    return rc;
}

bool asksForTheDemo(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--demo" || arg == "--headless") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    orvanta::desktop::installBridge();
    if (!asksForTheDemo(argc, argv)) {
        if (int rc = takeDataFolder(argc, argv)) return rc;
        if (int rc = runLevelIfAsked(argc, argv); rc >= 0) return rc;
        if (int rc = runGameIfAsked(argc, argv); rc >= 0) return rc;
    }
    Options options;
    if (int rc = parseOptions(argc, argv, &options)) return rc < 0 ? 0 : rc;
    if (!options.headless) return runWindow(options);
    if (options.frames == 0) options.frames = 600;

    using namespace glint;
    Director& director = Director::instance();
    HeadlessRunner runner(director);
    orvanta::demo::DemoStats stats;
    orvanta::demo::DemoDef def;
    def.nodes = options.nodes;
    def.seed = options.seed;
    Scene* scene = orvanta::demo::createDemoScene(def, &stats);
    director.runWithScene(scene);
    RefPtr<Scene> keep(scene);

    // A few gestures and back-key presses spread over the run.
    for (uint64_t f = 30; f < options.frames; f += 120) {
        runner.script(f, InputEvent::down(1, {200.f + float(f % 300), 400.f}));
        for (uint64_t k = 1; k <= 10; ++k) {
            runner.script(f + k, InputEvent::move(1, {200.f + float(f % 300) + 20.f * k, 420.f}));
        }
        runner.script(f + 11, InputEvent::up(1, {400.f, 420.f}));
    }
    for (uint64_t f = 90; f < options.frames; f += 240) runner.script(f, InputEvent::back());

    auto t0 = std::chrono::steady_clock::now();
    uint64_t ran = runner.runFrames(options.frames);
    auto t1 = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();

    std::printf("Orvanta Burst engine demo (headless)\n");
    std::printf("  frames            %llu (%.2f s of virtual time)\n",
                static_cast<unsigned long long>(ran), runner.virtualTime());
    std::printf("  nodes now         %zu\n", orvanta::demo::nodeCount(keep.get()));
    std::printf("  actions started   %llu\n",
                static_cast<unsigned long long>(stats.actionsStarted));
    std::printf("  call-backs        %llu\n", static_cast<unsigned long long>(stats.callbacks));
    std::printf("  sparks removed    %llu\n", static_cast<unsigned long long>(stats.nodesRemoved));
    std::printf("  touches           %llu\n", static_cast<unsigned long long>(stats.touches));
    std::printf("  back keys         %llu (scene changes %llu)\n",
                static_cast<unsigned long long>(stats.backKeys),
                static_cast<unsigned long long>(stats.sceneChanges));
    std::printf("  state hash        %016llx\n",
                static_cast<unsigned long long>(orvanta::demo::sceneHash(keep.get())));
    std::printf("  wall time         %.1f ms (%.1f us per frame)\n", ms,
                ran ? ms * 1000.0 / double(ran) : 0.0);
    keep = nullptr;
    director.shutdown();
    return 0;
}
