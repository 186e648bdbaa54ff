#include "level_exits.h"

#include "PageGame.h"
#include "PageShop.h"
#include "board/game.h"
#include "board/game_rules.h"
#include "kexovo.h"
#include "record/PageData.h"

namespace {

// The level-start panel's draw of mode and variant (milestone levels are always mode 0, variant
// 0), then the drop-item kinds it shows in mode 2.
void drawLevelChoice(PlayerRecord& r) {
    if (GameRules::isMilestone(r.level)) {
        r.mode = 0;
        r.variant = 0;
    } else {
        r.mode = static_cast<int>(kx_rand() % 3);
        r.variant = static_cast<int>(r.mode == 2 ? kx_rand() & 3 : kx_rand() % 5);
        if (r.mode != 2 && r.variant == 2) r.variant = 1;
    }
    if (r.mode == 2) mGame::sget_tsflag(true, true);
}

}  // namespace

KXScene* mapScene() {
    drawLevelChoice(*PageData::shareData());
    return PageGame::__scene2(__FILE__, __LINE__);
}

void goToMap() {
    if (__kx_can_pop_to("PageMain")) {
        __kx_pop_to(__FILE__, __LINE__, "PageMain", false, nullptr, SLIDE_NORMAL, 0.f, 0.f);
        return;
    }
    kx_replace_scene_from_normal(mapScene());
}

void pushShop(int shopPage, int shopReturn) {
    PlayerRecord& r = *PageData::shareData();
    r.shopPage = shopPage;
    r.shopReturn = shopReturn;
    if (KXScene* shop = PageShop::__scene2(__FILE__, __LINE__)) kx_push_scene_from_normal(shop);
}

void openLivesPage() {}

void replayLevel() { kx_replace_scene_from_normal(PageGame::__scene2(__FILE__, __LINE__)); }
