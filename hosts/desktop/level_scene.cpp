/*
 * Plays one level in the game window. runLevel gives runGameWindow a factory that builds the
 * application over the opened window; its launch sets up the view, puts the level scene on the
 * shared director, then hangs the bot and the frame limit on that director's frame pumps.
 */
#include "level_scene.h"

#include "kexovo.h"
#include "screen_player.h"
#include "shell/AppDelegate.h"
#include "shell/game_view.h"
#include "window_run.h"

#include "glint/application.h"
#include "glint/backends/sdl_window.h"
#include "glint/director.h"
#include "glint/view.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

class LevelApp : public AppDelegate {
  public:
    LevelApp(const LevelOptions& o, glint::SdlWindow& window) : options_(o), window_(window) {}

    bool didFinishLaunching() override {
        glint::Director& director = glint::Director::instance();
        setUpGameView(director.view());
        director.setAnimationInterval(1.0 / 60.0);
        // A level that cannot be built ends the launch here, before a pump is added that would act
        // on a missing scene.
        if (!runLevelScene(options_.level)) return false;
        if (options_.bot) {
            AttemptDef def;
            def.seed = options_.level.seed;
            def.boosters = options_.boosters;
            player_ = std::make_unique<ScreenPlayer>(def);
            // The pump keeps a bare this and player_ belongs to this object, so the application
            // must outlive the director's last pump call.
            director.addFramePump(glint::PumpPhase::BeforeUpdate, [this] { player_->step(); });
        }
        endAfterFrames(window_, options_.window);
        return true;
    }
    // A scripted run (the bot, a frame limit) keeps going without focus; otherwise the level
    // goes to the background and comes back as the game does.
    void didEnterBackground() override {
        if (!scripted()) AppDelegate::didEnterBackground();
    }
    void willEnterForeground() override {
        if (!scripted()) AppDelegate::willEnterForeground();
    }

  private:
    bool scripted() const { return options_.bot || options_.window.frames > 0; }

    LevelOptions options_;
    glint::SdlWindow& window_;
    std::unique_ptr<ScreenPlayer> player_;
};

}  // namespace

int runLevel(const LevelOptions& o) {
    return runGameWindow(o.window, "Orvanta Burst level", [&o](glint::SdlWindow& window) {
        return std::make_unique<LevelApp>(o, window);
    });
}
