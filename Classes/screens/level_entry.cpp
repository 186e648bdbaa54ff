/*
 * Starts a level straight from a LevelSetup: the shared record and the generator are set first,
 * then the scene is built, and it is returned only if its page holds a board.
 */
#include "level_entry.h"

#include "PageGame.h"
#include "board/game.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"

void applyLevelSetup(const LevelSetup& setup) {
    PlayerRecord& record = *PageData::shareData();
    record.level = setup.level;
    record.mode = setup.mode;
    record.variant = setup.variant;
    // Only 1 to 6 mark a tip, each on its own bit: startBooster 3 sets 1u << 3 = 8, while 0 or 7
    // leaves tipsDue as it was.
    if (setup.startBooster >= 1 && setup.startBooster <= 6)
        record.tipsDue |= 1u << setup.startBooster;
    kx_srand(setup.seed);
    if (setup.mode == LevelMode::kItems) mGame::sget_tsflag(true, true);
}

KXScene* openLevel(const LevelSetup& setup) {
    // As at launch: the framework's one-time set-up replaces the director's scheduler, which
    // must happen before the board schedules anything.
    kx_init();
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    applyLevelSetup(setup);
    launchPreamble(__FILE__, __LINE__);
    KXScene* scene = PageGame::sceneFor(setup);
    auto* page = scene ? dynamic_cast<PageGame*>(scene->getSceneLayer()) : nullptr;
    return page && page->gameBoard() ? scene : nullptr;
}
