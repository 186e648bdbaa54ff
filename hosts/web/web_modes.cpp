#include "web_modes.h"

#include "KXScene.h"
#include "record/PageData.h"
#include "replay_run.h"
#include "run_clock.h"
#include "screen_player.h"
#include "screens/PageGame.h"
#include "screens/level_entry.h"
#include "screens/screen_parts.h"
#include "shell/AppDelegate.h"
#include "shell/game_view.h"

#include "glint/audio.h"
#include "glint/backends/web_storage.h"
#include "glint/backends/web_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/view.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

extern "C" {
void orvanta_web_failed(const char* why);
void orvanta_web_first_frame();
void orvanta_web_replay_done(double frames, int hashesMatch, double firstMismatch);
void orvanta_web_recorded(const char* text, double frames, int won);
}

namespace {

// The run clock's first second of an attempt recorded in the page (2026-01-01 00:00:00 UTC), as
// orvanta-cli's recordings have it.
constexpr int64_t kRecordClockStart = 1767225600;

std::unique_ptr<glint::WebWindow> g_window;
std::unique_ptr<glint::Application> g_app;

// Opens the window and runs the application there for the page's life.
void runApplication(const glint::WebWindowDef& def, std::unique_ptr<glint::Application> app) {
    std::string error;
    g_window = glint::WebWindow::open(def, &error);
    if (!g_window) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        pageFailed(error.c_str());
        return;
    }
    g_app = std::move(app);
    glint::Director::instance().addFramePump(glint::PumpPhase::AfterDraw, [] {
        if (glint::Director::instance().frameCount() == 1) orvanta_web_first_frame();
    });
    if (!g_window->run(*g_app)) pageFailed("the game refused to start");
}

// The level's in-level screen as the first scene; false after telling the page.
bool runLevelScene(const LevelSetup& level) {
    KXScene* scene = openLevel(level);
    if (!scene) {
        pageFailed("the in-level screen could not be built from the asset pack");
        return false;
    }
    glint::Director::instance().runWithScene(scene);
    return true;
}

void pauseLikeTheGame() {
    glint::Director::instance().stopAnimation();
    glint::AudioEngine::shared().stopAllEffects();
    glint::AudioEngine::shared().pauseBackgroundMusic();
}

void resumeLikeTheGame() {
    glint::Director::instance().startAnimation();
    glint::AudioEngine::shared().resumeBackgroundMusic();
}

// One level, as the desktop's --level: the player's touches, or the bot's; a recording plays
// on the run clock, a frame of exactly 1/60 s each, and ends on the won or lost panel.
class LevelApp : public glint::Application {
  public:
    LevelApp(const LevelOptions& o, bool record) : options_(o), record_(record) {}
    ~LevelApp() override {
        if (record_) run_clock::stop();
    }

    bool didFinishLaunching() override {
        glint::Director& director = glint::Director::instance();
        setUpGameView(director.view());
        director.setAnimationInterval(1.0 / 60.0);
        if (record_) {
            PageData::useMemoryOnly();
            PlayerRecord fresh;
            fresh.reset();
            *PageData::shareData() = fresh;
            replay_.level = options_.level;
            replay_.boosters = options_.boosters;
            replay_.maxFrames = kMaxFrames;
            replay_.clockStart = kRecordClockStart;
            replay_.window = director.view().frameSize();
            replay_.record = *PageData::shareData();
            run_clock::start(kRecordClockStart);
        }
        if (!runLevelScene(options_.level)) return false;
        if (options_.bot) {
            AttemptDef def;
            def.seed = options_.level.seed;
            def.boosters = options_.boosters;
            player_ = std::make_unique<ScreenPlayer>(def);
        }
        if (record_) recorder_ = std::make_unique<ReplayRecorder>(replay_);
        director.addFramePump(glint::PumpPhase::BeforeUpdate, [this] { beforeFrame(); });
        director.addFramePump(glint::PumpPhase::AfterDraw, [this] { afterFrame(); });
        return true;
    }
    // A hidden tab pauses the level, the bot's and a recording's too (their frames count
    // 1/60 s each however long the pause was).
    void didEnterBackground() override { pauseLikeTheGame(); }
    void willEnterForeground() override { resumeLikeTheGame(); }

  private:
    static constexpr uint64_t kMaxFrames = 200000;

    void beforeFrame() {
        if (done_ || !player_) return;
        if (!player_->step() || (recorder_ && recorder_->frames() >= kMaxFrames)) finish();
    }
    void afterFrame() {
        if (done_) return;
        if (record_) run_clock::advance();
        if (recorder_) recorder_->afterFrame();
    }
    void finish() {
        done_ = true;
        if (!recorder_) return;
        recorder_->finish(player_->moves(), player_->boostersUsed());
        glint::Director::instance().pause();
        orvanta_web_recorded(replayText(replay_).c_str(), double(replay_.frames),
                             player_->endedOn() == "won");
    }

    LevelOptions options_;
    bool record_;
    Replay replay_;
    std::unique_ptr<ScreenPlayer> player_;
    std::unique_ptr<ReplayRecorder> recorder_;
    bool done_ = false;
};

// A replay, as the desktop's --replay: its touches only, on its clock and record, every second
// of play checked against the recording's hash; the page hears how it went.
class ReplayApp : public glint::Application {
  public:
    explicit ReplayApp(Replay replay)
        : replay_(std::move(replay)), show_(replay_, [](const ReplayFeeder& f) {
              orvanta_web_replay_done(double(f.framesRun()), f.hashesMatch(),
                                      double(f.firstMismatch()));
          }) {}

    bool didFinishLaunching() override {
        useReplayView(replay_);
        glint::Director::instance().setAnimationInterval(1.0 / 60.0);
        show_.prepare();
        if (!runLevelScene(replay_.level)) return false;
        show_.install();
        return true;
    }
    // A replay is watched, not played: it goes on in a hidden tab's frames as they come.
    void didEnterBackground() override {}
    void willEnterForeground() override {}

  private:
    Replay replay_;
    ReplayShow show_;
};

// The game of the title page, with the data folder written to IndexedDB after every frame.
// With autoplay the bot plays every level the player opens (through touches, as a player
// would), up to its won or lost panel; the rest of the game is the player's.
class TitleApp : public AppDelegate {
  public:
    explicit TitleApp(bool autoplay) : autoplay_(autoplay) {}

    bool didFinishLaunching() override {
        if (!AppDelegate::didFinishLaunching()) return false;
        glint::installWebDataFolderPump(glint::Director::instance());
        if (autoplay_)
            glint::Director::instance().addFramePump(glint::PumpPhase::BeforeUpdate,
                                                     [this] { play(); });
        return true;
    }

  private:
    void play() {
        PageGame* page = PageGame::pgame;
        if (page != page_) {
            page_ = page;
            player_.reset();
            ended_ = false;
            if (page) player_ = std::make_unique<ScreenPlayer>(AttemptDef{});
        }
        if (player_ && !ended_ && !player_->step()) ended_ = true;
    }

    bool autoplay_;
    PageGame* page_ = nullptr;
    std::unique_ptr<ScreenPlayer> player_;
    bool ended_ = false;
};

}  // namespace

void startTitle(bool autoplay) {
    runApplication(glint::WebWindowDef{}, std::make_unique<TitleApp>(autoplay));
}

void startLevel(const LevelOptions& options, bool record) {
    glint::WebWindowDef def;
    if (record) {
        // The attempt is written down on the design's own shape, whatever the tab's, so that
        // it replays on any screen; its frames count exactly 1/60 s.
        def.frameSize = screen::kDesignSize;
        def.fixedStep = 1.0 / 60.0;
        def.input = false;
    }
    auto app = std::make_unique<LevelApp>(options, record);
    runApplication(def, std::move(app));
    if (!record) glint::installWebDataFolderPump(glint::Director::instance());
}

void startReplay(const ReplayOptions& options) {
    Replay replay;
    std::string error;
    if (!readReplayFile(options.file, replay, error)) {
        std::fprintf(stderr, "orvanta: %s\n", error.c_str());
        pageFailed(("The replay cannot be played: " + error).c_str());
        return;
    }
    // A scratch data folder in memory: nothing of the replay's reaches the player's record.
    glint::FileUtils::shared().setWritablePath("/tmp");
    glint::WebWindowDef def;
    def.frameSize = replay.window;
    def.fixedStep = 1.0 / 60.0;
    def.framesPerTick = options.speed;
    def.input = false;
    runApplication(def, std::make_unique<ReplayApp>(std::move(replay)));
}

void pageFailed(const char* why) { orvanta_web_failed(why); }
