#include "level_entry.h"

#include "PageGame.h"
#include "kexovo.h"

KXScene* openLevel(const LevelSetup& setup) {
    // As at launch: the framework's one-time set-up replaces the director's scheduler, which
    // must happen before the board schedules anything.
    kx_init();
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    applyLevelSetup(setup);
    KXScene* scene = PageGame::__scene2(__FILE__, __LINE__);
    auto* page = scene ? dynamic_cast<PageGame*>(scene->getSceneLayer()) : nullptr;
    return page && page->gameBoard() ? scene : nullptr;
}
