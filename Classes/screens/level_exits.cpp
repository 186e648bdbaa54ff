/*
 * Builds or switches scenes to leave a level, with the shop's page and return screen passed
 * through the shared player record.
 */
#include "level_exits.h"

#include "PageGame.h"
#include "PageLives.h"
#include "PageMain.h"
#include "PageShop.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"

KXScene* mapScene() { return PageMain::__scene2(__FILE__, __LINE__); }

void goToMap() { goToScreen(__FILE__, __LINE__, "PageMain", &PageMain::kx_clone); }

void pushShop(int shopPage, int shopReturn) {
    PlayerRecord& r = *PageData::shareData();
    r.shopPage = shopPage;
    r.shopReturn = shopReturn;
    // A null scene pushes nothing, though the record keeps both new values.
    if (KXScene* shop = PageShop::__scene2(__FILE__, __LINE__)) kx_push_scene_from_normal(shop);
}

void openLivesPage() {
    if (KXScene* lives = launchScreen(__FILE__, __LINE__, &PageLives::kx_clone))
        kx_replace_scene_from_normal(lives);
}

void replayLevel() { kx_replace_scene_from_normal(PageGame::__scene2(__FILE__, __LINE__)); }
