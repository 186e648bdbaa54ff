// PageShop: the scene, the page stack and leaving.
//
// Pages at index depth and above are closing (popping down); the next clear_layer() drops them.
// While pages pop up or down the click guard is held, so a second press cannot close a page that
// is already on its way out (the stack would run below its first page).
#include "PageShop.h"

#include "PageGame.h"
#include "PageLives.h"
#include "PageMain.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "kx_screen_capture.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"

#include "glint/actions.h"

namespace {

constexpr int kBackdropZ = -24576;
constexpr int kPageZ = 3;
constexpr float kPageTime = 0.3f;    // a page popping up (or down)
constexpr float kLeaveDelay = 0.5f;  // from closing the last page to leaving

}  // namespace

KXScene* PageShop::__scene1() { return makeScreenScene<PageShop>("PageShop", &PageShop::kx_clone); }

KXScene* PageShop::kx_clone() { return __scene1(); }

KXScene* PageShop::__scene2(const char* file, int line) {
    return launchScreen(file, line, &PageShop::kx_clone);
}

bool PageShop::init() {
    if (!Layer::init()) return false;
    if (glint::Sprite* shot = kx_screen_sprite()) {
        shot->setColor(screen::kGrey);
        addChild(shot, kBackdropZ);
    }
    guard = hNode::takeOver(this);
    depth = 1;
    glint::Layer* first = pageFor(PageData::shareData()->shopPage);
    pages.push_back(first);
    first->setPosition(0.f, 0.f);
    addChild(first, kPageZ);
    first->setScale(0.f);
    first->runAction(BlowUp());
    guard->holdFor(kPageTime);
    setKeypadEnabled(true);
    return true;
}

void PageShop::keyBackClicked() { kx_try_pop_scene(this); }

glint::Layer* PageShop::pageFor(int code) {
    if (code == kLivesPage) return GetLives();
    if (code >= kBoosterPage && code < kBoosterPage + 6) return GetProp(code);
    if (code >= kOfferPage && code < kOfferPage + 6) return bUlock(code - kOfferPage + 4);
    if (code >= kNoticePage && code < kNoticePage + 6) return eUlock(code - kNoticePage + 4);
    // The overview, also for a code no opener sets (a damaged record).
    return GetBegin();
}

glint::FiniteTimeAction* PageShop::BlowUp() {
    return glint::Sequence::create({glint::ScaleTo::create(0.1f, 1.2f),
                                    glint::ScaleTo::create(0.1f, 0.9f),
                                    glint::ScaleTo::create(0.1f, 1.f)});
}

glint::FiniteTimeAction* PageShop::BlowDwon() { return glint::ScaleTo::create(0.25f, 0.f); }

void PageShop::clear_layer() {
    while (pages.size() > depth) {
        glint::Layer* closing = pages.pop_back();
        if (closing) closing->removeFromParent();
    }
}

void PageShop::openPage(glint::Layer* page, int z) {
    page->setPosition(0.f, 0.f);
    addChild(page, z);
    page->setScale(0.f);
    page->runAction(BlowUp());
    pages.push_back(page);
    ++depth;
}

void PageShop::call_npro(KXMenu* button) {
    if (!guard->lock(true)) return;
    clear_layer();
    topPage()->runAction(BlowDwon());
    const int kind = button->tag() & 15;
    const bool unlocked = PageData::shareData()->boosterUnlocked[kind - 4] != 0;
    openPage(unlocked ? GetProp(kind) : bUlock(kind), kPageZ);
    guard->holdFor(kPageTime);
}

void PageShop::CallBack(KXMenu*) {
    if (!guard->lock(true) || depth < 1) return;
    --depth;
    pages[depth]->runAction(BlowDwon());
    if (depth == 0) {
        guard->hold();
        runAction(glint::Sequence::create(
            {glint::DelayTime::create(kLeaveDelay), glint::Call::create([this] { doback(); })}));
        return;
    }
    up_goldjewe(pages[depth - 1]);
    pages[depth - 1]->runAction(BlowUp());
    guard->holdFor(kPageTime);
}

void PageShop::doback() {
    switch (PageData::shareData()->shopReturn) {
        case 1: goToScreen(__FILE__, __LINE__, "PageGame", &PageGame::kx_clone); break;
        case 2: goToScreen(__FILE__, __LINE__, "PageLives", &PageLives::kx_clone); break;
        default: goToScreen(__FILE__, __LINE__, "PageMain", &PageMain::kx_clone); break;
    }
}
