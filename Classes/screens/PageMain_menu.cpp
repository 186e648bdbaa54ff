// PageMain: the wallet and menu buttons at the screen's edges.
#include "PageMain.h"

#include "PageFirst.h"
#include "PageHelp.h"
#include "PageShop.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screen_launch.h"

namespace {

// The shop on one of its pages, coming back to the map.
void openShop(int page) {
    PlayerRecord& r = *PageData::shareData();
    r.shopReturn = 0;
    r.shopPage = page;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
}

}  // namespace

void PageMain::CallLives(KXMenu*) {
    if (!guard->lock(true)) return;
    openShop(PageShop::kLivesPage);
}

void PageMain::CallShop(KXMenu*) {
    if (!guard->lock(true)) return;
    openShop(PageShop::kOverviewPage);
}

void PageMain::CallShare(KXMenu*) {
    if (!guard->lock(true)) return;
    kx_share_screen_gbk("");
}

void PageMain::CallMore(KXMenu*) {
    if (!guard->lock(true)) return;
    kx_show_moreapps();
}

void PageMain::CallHelp(KXMenu*) {
    if (!guard->lock(true)) return;
    pushScreen(__FILE__, __LINE__, &PageHelp::kx_clone);
}

void PageMain::CallBack(KXMenu*) {
    if (!guard->lock(true)) return;
    pushScreen(__FILE__, __LINE__, &PageFirst::kx_clone);
}
