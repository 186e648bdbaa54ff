#include "replay_scene.h"

#include "KXScene.h"
#include "arg_number.h"
#include "record/PageData.h"
#include "replay_run.h"
#include "run_clock.h"
#include "screens/level_entry.h"

#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/log.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr glint::Size kDesign{768.f, 1280.f};

struct ReplayOptions {
    std::string file;
    bool allowOffscreen = false;
    int speed = 1;        // recorded frames per 1/60 s
    uint64_t frames = 0;  // 0: until the window closes
    std::string shot;     // a PNG of the window's last frame, with --frames
};

class ReplayApp : public glint::Application {
  public:
    ReplayApp(const ReplayOptions& o, const Replay& replay, glint::SdlWindow& window)
        : options_(o), replay_(replay), window_(window), feeder_(replay) {}
    ~ReplayApp() override { run_clock::stop(); }

    bool didFinishLaunching() override {
        glint::Director& director = glint::Director::instance();
        // The layout must see the canvas the recording saw. A window of the design's aspect
        // shows the whole canvas (ShowAll makes that exact, whatever the window's rounding);
        // another shape is cropped as it was when recorded.
        const bool designShape = std::fabs(replay_.window.width * kDesign.height -
                                           replay_.window.height * kDesign.width) < 0.5f;
        director.view().setDesignResolution(kDesign, designShape
                                                         ? glint::ResolutionPolicy::ShowAll
                                                         : glint::ResolutionPolicy::NoBorder);
        director.setAnimationInterval(1.0 / (60.0 * options_.speed));
        glint::FileUtils::shared().addSearchPath(LevelPreview::assetDirectory());
        PageData::useMemoryOnly();
        *PageData::shareData() = replay_.record;
        run_clock::start(replay_.clockStart);
        KXScene* scene = openLevel(replay_.level);
        if (!scene) {
            std::fprintf(stderr,
                         "orvanta: the in-level screen could not be built (is the asset pack at "
                         "%s?)\n",
                         LevelPreview::assetDirectory().c_str());
            return false;
        }
        director.runWithScene(scene);
        director.addFramePump(glint::PumpPhase::BeforeUpdate, [this] { beforeFrame(); });
        director.addFramePump(glint::PumpPhase::AfterDraw, [this] { afterFrame(); });
        return true;
    }
    // A replay is watched, not played: it goes on while the window is in the background.
    void didEnterBackground() override {}
    void willEnterForeground() override {}

  private:
    void beforeFrame() {
        if (feeder_.finished()) return;
        fed_ = feeder_.feed();
        if (fed_) return;
        feeder_.finish();
        // The last frame stays on the screen; nothing moves any more.
        glint::Director::instance().pause();
        if (feeder_.hashesMatch())
            std::printf("Orvanta Burst replay: %llu frames, hashes match\n",
                        static_cast<unsigned long long>(feeder_.framesRun()));
        else
            std::printf("Orvanta Burst replay: %llu frames, hashes differ from frame %llu on\n",
                        static_cast<unsigned long long>(feeder_.framesRun()),
                        static_cast<unsigned long long>(feeder_.firstMismatch()));
        std::fflush(stdout);
    }
    void afterFrame() {
        if (fed_) {
            run_clock::advance();
            feeder_.check();
            fed_ = false;
        }
        glint::Director& d = glint::Director::instance();
        if (options_.frames == 0 || d.frameCount() < options_.frames || d.hasEnded()) return;
        if (!options_.shot.empty()) saveShot();
        d.end();
    }
    void saveShot() {
        std::string error;
        std::optional<glint::Image> image =
            window_.renderer().captureScreen(glint::Director::instance().runningScene());
        if (!image || !glint::savePngFile(*image, options_.shot, &error))
            std::fprintf(stderr, "orvanta: cannot write %s: %s\n", options_.shot.c_str(),
                         image ? error.c_str() : "nothing drawn");
    }

    ReplayOptions options_;
    const Replay& replay_;
    glint::SdlWindow& window_;
    ReplayFeeder feeder_;
    bool fed_ = false;
};

void usage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: orvanta --replay FILE [--speed K] [--frames N [--shot FILE.png]] "
                 "[--allow-offscreen]\n"
                 "  Shows a recorded attempt (orvanta-cli play ... --record-replay FILE) in the\n"
                 "  window, frame for frame; the mouse and the keys do not reach it. At the end\n"
                 "  the window stops on the last frame and says whether every second matched the\n"
                 "  recording. --speed K shows it up to K times as fast (1-16, as fast as the\n"
                 "  screen draws). --frames N closes the window after N frames, and --shot\n"
                 "  FILE.png then saves its last frame.\n");
}

// A scratch data folder: the game's store and record of this run stay out of the player's.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanta-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int runReplayIfAsked(int argc, char** argv) {
    int at = -1;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--replay") at = i;
    if (at < 0) return -1;
    ReplayOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg == "--replay" && hasValue && o.file.empty()) {
            o.file = argv[++i];
        } else if (arg == "--allow-offscreen") {
            o.allowOffscreen = true;
        } else if (arg == "--shot" && hasValue) {
            o.shot = argv[++i];
        } else if (arg == "--speed" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), 1, 16, &o.speed)) {
                std::fprintf(stderr, "orvanta: --speed takes 1 to 16, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--frames" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), uint64_t(1), uint64_t(100000000),
                             &o.frames)) {
                std::fprintf(stderr, "orvanta: bad value '%s' for --frames\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "orvanta: unknown or incomplete option '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    if (!o.shot.empty() && o.frames == 0) {
        std::fprintf(stderr, "orvanta: --shot needs --frames\n");
        return 2;
    }
    Replay replay;
    std::string error;
    if (!readReplayFile(o.file, replay, error)) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 2;
    }
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "orvanta: cannot make a scratch folder for the replay\n");
        return 1;
    }
    glint::FileUtils::shared().setWritablePath(scratch.path);

    glint::WindowDef def;
    def.title = "Orvanta Burst - replay";
    def.canvas = replay.window;
    def.allowOffscreen = o.allowOffscreen;
    def.input = false;
    def.fixedStep = 1.0 / 60.0;
    std::unique_ptr<glint::SdlWindow> window = glint::SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    ReplayApp app(o, replay, *window);
    return window->run(app);
}
