#include "level_scene.h"

#include "arg_number.h"
#include "kexovo.h"
#include "screen_player.h"
#include "screens/level_entry.h"
#include "window_run.h"

#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/view.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct LevelOptions {
    LevelSetup level;
    bool bot = false;
    bool boosters = false;
    WindowRun window;  // frames, shot, offscreen
};

class LevelApp : public glint::Application {
  public:
    LevelApp(const LevelOptions& o, glint::SdlWindow& window) : options_(o), window_(window) {}

    bool didFinishLaunching() override {
        glint::Director& director = glint::Director::instance();
        director.view().setDesignResolution(glint::Size(768.f, 1280.f),
                                            glint::ResolutionPolicy::NoBorder);
        director.setAnimationInterval(1.0 / 60.0);
        glint::FileUtils::shared().addSearchPath(LevelPreview::assetDirectory());
        KXScene* scene = openLevel(options_.level);
        if (!scene) {
            std::fprintf(stderr,
                         "orvanta: the in-level screen could not be built (is the asset pack at "
                         "%s?)\n",
                         LevelPreview::assetDirectory().c_str());
            return false;
        }
        director.runWithScene(scene);
        if (options_.bot) {
            AttemptDef def;
            def.seed = options_.level.seed;
            def.boosters = options_.boosters;
            player_ = std::make_unique<ScreenPlayer>(def);
            director.addFramePump(glint::PumpPhase::BeforeUpdate, [this] { player_->step(); });
        }
        endAfterFrames(window_, options_.window);
        return true;
    }
    // A scripted run (the bot, a frame limit) keeps going without focus.
    void didEnterBackground() override {
        if (scripted()) return;
        glint::Director::instance().stopAnimation();
        glint::AudioEngine::shared().stopAllEffects();
        glint::AudioEngine::shared().pauseBackgroundMusic();
    }
    void willEnterForeground() override {
        if (scripted()) return;
        glint::Director::instance().startAnimation();
        glint::AudioEngine::shared().resumeBackgroundMusic();
    }

  private:
    bool scripted() const { return options_.bot || options_.window.frames > 0; }

    LevelOptions options_;
    glint::SdlWindow& window_;
    std::unique_ptr<ScreenPlayer> player_;
};

void usage(FILE* out = stderr) {
    std::fprintf(
        out,
        "usage: orvanta --level LEVEL MODE VARIANT SEED [--bot [--boosters]] [--frames N "
        "[--shot FILE.png]] [--allow-offscreen] [--data-dir DIR]\n"
        "       orvanta --demo | --headless ...   (the engine demo; orvanta --demo --help)\n"
        "  One level: LEVEL 0-104 (0-based), MODE 0 score / 1 ice / 2 drop items, VARIANT 0-4,\n"
        "  SEED 0-4294967295. The level is played on your own record (gold, jewels, lives,\n"
        "  boosters) in your data folder (or DIR).\n"
        "  Drag a piece onto a neighbour, or click two neighbours, to swap them; the bar at the\n"
        "  top right holds the boosters, the row at the bottom the map, sound, share, more games\n"
        "  and pause buttons. Escape or Backspace leaves the level.\n"
        "  --bot lets the greedy bot play (--boosters: with the booster bar); --frames N closes\n"
        "  the window after N frames, and --shot FILE.png then saves its last frame.\n");
}

}  // namespace

int runLevelIfAsked(int argc, char** argv) {
    int at = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--demo" || arg == "--headless") return -1;
        if (arg == "--level") at = i;
    }
    if (at < 0) return -1;
    LevelOptions o;
    LevelSetup& l = o.level;
    if (at >= 0 &&
        (at + 4 >= argc || !parseNumber(std::string_view(argv[at + 1]), 0, 104, &l.level) ||
         !parseNumber(std::string_view(argv[at + 2]), 0, 2, &l.mode) ||
         !parseNumber(std::string_view(argv[at + 3]), 0, 4, &l.variant) ||
         !parseNumber(std::string_view(argv[at + 4]), uint32_t(0), UINT32_MAX, &l.seed))) {
        std::fprintf(stderr,
                     "orvanta: --level needs LEVEL MODE VARIANT SEED within their ranges\n");
        usage();
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (at >= 0 && i >= at && i <= at + 4) continue;
        std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--boosters") {
            o.boosters = true;
        } else if (arg == "--allow-offscreen") {
            o.window.allowOffscreen = true;
        } else if (arg == "--shot" && i + 1 < argc && i + 1 != at) {
            o.window.shot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc && i + 1 != at) {
            if (!parseNumber(std::string_view(argv[++i]), uint64_t(1), uint64_t(1000000),
                             &o.window.frames)) {
                std::fprintf(stderr, "orvanta: bad value '%s' for --frames\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "orvanta: unknown option '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    if (!o.window.shot.empty() && o.window.frames == 0) {
        std::fprintf(stderr, "orvanta: --shot needs --frames\n");
        return 2;
    }
    if (o.boosters && !o.bot) {
        std::fprintf(stderr, "orvanta: --boosters goes with --bot\n");
        return 2;
    }
    return runGameWindow(o.window, "Orvanta Burst level", [&o](glint::SdlWindow& window) {
        return std::make_unique<LevelApp>(o, window);
    });
}
