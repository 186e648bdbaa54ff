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

void goToMapWithNotice(int shopPage) {
    constexpr float kNoticeDelay = 1.f;
    // The map's own schedule waits while it is not running: the notice is pushed over it once
    // the map has been on the stage for a moment (its buttons popped in, which the notice's
    // backdrop shows), and the stack records the map beneath the notice.
    glint::Node* map = __kx_find_scene_in_statck("PageMain");
    if (map && __kx_can_pop_to("PageMain")) {
        goToMap();
    } else if (KXScene* scene = mapScene()) {
        map = scene->getSceneLayer();
        kx_replace_scene_from_normal(scene);
    } else {
        return;
    }
    map->scheduleOnce(
        glint::ScheduleKey::named("unlockNotice"),
        [shopPage](float) { pushShop(shopPage, PageShop::kReturnToMap); }, kNoticeDelay);
}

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

void replayLevel(const LevelSetup& setup) {
    launchPreamble(__FILE__, __LINE__);
    kx_replace_scene_from_normal(PageGame::sceneFor(setup));
}
