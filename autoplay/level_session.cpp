/*
 * Builds the in-level scene on a freshly reset director and then steps it by hand, so the game
 * moves on only while frames() runs. The page and the board are looked up through PageGame::pgame
 * on each call instead of being kept, which is how a replay's new page is found. The director is
 * shared by the whole process, so opening or destroying one session resets what another was
 * running.
 */
#include "level_session.h"

#include "KXScene.h"
#include "asset_folder.h"
#include "board/game.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "run_clock.h"
#include "screens/PageGame.h"
#include "screens/level_entry.h"
#include "shell/game_view.h"

#include "glint/director.h"
#include "glint/file_utils.h"
#include "glint/view.h"

namespace {

constexpr float kFrameInterval = float(1.0 / 60.0);

}  // namespace

void prepareWindow(glint::Size window) {
    glint::Director& d = glint::Director::instance();
    __kx_scene_stack_reset();
    d.reset();
    d.view().setFrameSize(window);
    __kx_geometry_reset();
    setUpGameView(d.view());
    kx_init();
    kx_content_size_pos_init();
    glint::FileUtils::shared().addSearchPath(assetDirectory());
}

LevelSession::~LevelSession() {
    __kx_scene_stack_reset();
    glint::Director::instance().reset();
    // The clock is process-wide too, so it is stopped only by a session that started it.
    if (virtualClock_) run_clock::stop();
}

bool LevelSession::open(const ScreenDef& def, std::string* error) {
    prepareWindow(def.window);
    frames_ = 0;
    virtualClock_ = def.virtualClockStart != 0;
    // The clock and the record are both in place before openLevel builds the screen.
    if (virtualClock_) run_clock::start(def.virtualClockStart);
    if (def.memoryOnly) {
        PageData::useMemoryOnly();
        if (def.record) *PageData::shareData() = *def.record;
    }
    KXScene* scene = openLevel(def.level);
    // Without the pack's layout the screen is built with no board: an attempt on it would
    // "end" at its first frame and be counted as played.
    if (!scene || !PageGame::pgame || !PageGame::pgame->gameBoard()) {
        if (error)
            *error = "the in-level screen could not be built (is the asset pack at " +
                     assetDirectory() + "?)";
        return false;
    }
    glint::Director::instance().runWithScene(scene);
    return true;
}

PageGame* LevelSession::page() const { return PageGame::pgame; }

mGame* LevelSession::board() const {
    return PageGame::pgame ? PageGame::pgame->gameBoard() : nullptr;
}

void LevelSession::frames(uint64_t n) {
    glint::Director& d = glint::Director::instance();
    for (uint64_t i = 0; i < n; ++i) {
        // The loop runs before the clock steps, so the first frame still sees the starting second.
        d.mainLoop(kFrameInterval);
        run_clock::advance();
    }
    frames_ += n;
}

std::string LevelSession::runningScreen() {
    auto* scene = dynamic_cast<KXScene*>(glint::Director::instance().runningScene());
    return scene ? scene->getSceneName() : "";
}
