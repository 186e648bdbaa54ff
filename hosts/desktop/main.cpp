// orvanta: the desktop host. It opens the game window on the title page (game_host.h); --level
// opens one level's in-level screen (level_scene.h). Both keep the player's record in the data
// folder (data_folder.h). --demo runs the engine demo in the window instead: a few hundred
// animated sprites, sparks where the mouse presses, the back key (Escape) sliding an overlay in.
// --headless runs the same demo without a window for a fixed number of frames with scripted
// touches and back-key presses, then prints a summary. The command line is read by host_args.h.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "asset_folder.h"
#include "data_folder.h"
#include "demo_scene.h"
#include "desktop_bridge.h"
#include "game_host.h"
#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/headless_runner.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/heap.h"
#include "glint/view.h"
#include "host_args.h"
#include "level_scene.h"
#include "replay_scene.h"

namespace {

// The demo as the window's application: the same scene, real input, a frame limit for tests.
class DemoApp : public glint::Application {
  public:
    explicit DemoApp(const DemoOptions& o) : options_(o) {}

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
    DemoOptions options_;
    orvanta::demo::DemoDef def_;
    orvanta::demo::DemoStats stats_;
};

int runWindow(const DemoOptions& options) {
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

}  // namespace

static int runHost(int argc, char** argv) {
    const HostArgs args = readHostArgs(argc, argv);
    if (args.exitCode) {
        std::fputs(args.message.c_str(), *args.exitCode == 0 ? stdout : stderr);
        return *args.exitCode;
    }
    orvanta::desktop::installBridge();
    if (args.mode != HostArgs::Mode::Demo && !assetPackIn(assetDirectory())) {
        // Without its pictures the game could only show a box for every missing one.
        std::fprintf(stderr,
                     "orvanta: the asset pack is not in %s (ORVANTA_ASSET_DIR names the folder "
                     "that holds 1.plist)\n",
                     assetDirectory().c_str());
        return 1;
    }
    if (args.mode == HostArgs::Mode::Replay) return runReplay(args.replay);
    if (args.mode != HostArgs::Mode::Demo) {
        if (int rc = useDataFolder(args.dataDir)) return rc;
        claimDataFolder();
        return args.mode == HostArgs::Mode::Level ? runLevel(args.level) : runGame(args.game);
    }
    DemoOptions options = args.demo;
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

int main(int argc, char** argv) {
    glint::returnLargeBlocksToSystem();
    // Memory that cannot be had is a message and an exit status, not an abort.
    try {
        return runHost(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("orvanta: not enough memory to go on\n", stderr);
        return 1;
    }
}
