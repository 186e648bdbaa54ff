/*
 * Shows a recorded attempt with input switched off. runReplay reads the file, points the writable
 * path at a temporary folder, opens a window on the recording's canvas and runs the application,
 * whose launch prepares the show, builds the level and installs the show over it. The replay,
 * folder and window are locals of runReplay and last for the whole run.
 */
#include "replay_scene.h"

#include "replay_run.h"
#include "window_run.h"

#include "glint/application.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ReplayApp : public glint::Application {
  public:
    ReplayApp(const ReplayOptions& o, const Replay& replay, glint::SdlWindow& window)
        : options_(o), replay_(replay), window_(window), show_(replay) {}

    bool didFinishLaunching() override {
        useReplayView(replay_);
        // Speed shortens the interval between frames, not the step: at speed 4 a frame is due
        // every 1/240 s, while fixedStep stays 1/60.
        glint::Director::instance().setAnimationInterval(1.0 / (60.0 * options_.speed));
        show_.prepare();
        if (!runLevelScene(replay_.level)) return false;
        show_.install();
        endAfterFrames(window_, options_.window);
        return true;
    }
    // A replay is watched, not played: it goes on while the window is in the background.
    void didEnterBackground() override {}
    void willEnterForeground() override {}

  private:
    ReplayOptions options_;
    const Replay& replay_;
    glint::SdlWindow& window_;
    ReplayShow show_;
};

// A scratch data folder: the game's store and record of this run stay out of the player's.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvanta-replay-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then holds the real name; on failure path
        // stays empty, which runReplay checks.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int runReplay(const ReplayOptions& o) {
    Replay replay;
    std::string error;
    if (!readReplayFile(o.file, replay, error)) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 2;
    }
    // Declared before the window and the application, so it is destroyed after them and the folder
    // is removed last.
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "orvanta: cannot make a scratch folder for the replay\n");
        return 1;
    }
    glint::FileUtils::shared().setWritablePath(scratch.path);

    glint::WindowDef def;
    def.title = "Orvanta Burst - replay";
    def.canvas = replay.window;
    def.allowOffscreen = o.window.allowOffscreen;
    if (o.window.frames > 0) def.failureBoxSeconds = 0;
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
