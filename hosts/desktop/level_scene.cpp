#include "level_scene.h"

#include "kexovo.h"
#include "screen_player.h"
#include "screens/level_entry.h"

#include "glint/application.h"
#include "glint/audio.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/renderer.h"
#include "glint/view.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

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
        if (options_.frames > 0) {
            director.addFramePump(glint::PumpPhase::AfterDraw, [this] {
                glint::Director& d = glint::Director::instance();
                if (d.frameCount() < options_.frames || d.hasEnded()) return;
                if (!options_.shot.empty()) saveShot();
                d.end();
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

  private:
    void saveShot() {
        std::string error;
        std::optional<glint::Image> image =
            window_.renderer().captureScreen(glint::Director::instance().runningScene());
        if (!image || !glint::savePngFile(*image, options_.shot, &error))
            std::fprintf(stderr, "orvanta: cannot write %s: %s\n", options_.shot.c_str(),
                         image ? error.c_str() : "nothing drawn");
    }

    LevelOptions options_;
    glint::SdlWindow& window_;
    std::unique_ptr<ScreenPlayer> player_;
};

}  // namespace

int runLevel(const LevelOptions& o) {
    glint::WindowDef def;
    def.allowOffscreen = o.allowOffscreen;
    std::string error;
    std::unique_ptr<glint::SdlWindow> window = glint::SdlWindow::open(def, &error);
    if (!window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        return 1;
    }
    LevelApp app(o, *window);
    const int rc = window->run(app);
    if (rc == 0)
        std::printf("Orvanta Burst level: %llu frames drawn\n",
                    static_cast<unsigned long long>(glint::Director::instance().frameCount()));
    return rc;
}
