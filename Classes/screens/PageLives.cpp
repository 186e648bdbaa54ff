/*
 * Shows a countdown to the next life over a grey screenshot of the screen before, and moves on
 * once there is a life. init builds the page and starts a timer; each tick either rewrites the
 * label or calls leave, which picks the next screen from the record. The close button shares that
 * exit when a life is there, and the buy button passes its request to the shop through the record.
 * Both buttons must first get the click guard's lock.
 */
#include "PageLives.h"

#include "PageFirst.h"
#include "PageGame.h"
#include "PageMain.h"
#include "PageShop.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "kx_screen_capture.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"

#include <cstdio>

namespace {

constexpr const char* kPanel = "p17-01.png1";
// Draw orders: the screen behind drawn grey, the panel, its plate, the countdown, the buttons.
constexpr int kBackdropZ = -24576, kPanelZ = -9, kPlateZ = 3, kCountdownZ = 5, kBuyZ = 6,
              kCloseZ = 9;

// A part of the page placed against its panel by the layout.
template <class N>
N* place(glint::Layer* page, glint::Node* panel, const char* name, N* node, int z) {
    // Positions the node relative to the panel, so the panel must already stand in its final
    // place.
    kx_a_to_b(kPanel, panel, name, node);
    page->addChild(node, z);
    return node;
}

}  // namespace

KXScene* PageLives::__scene1() {
    return makeScreenScene<PageLives>("PageLives", &PageLives::kx_clone);
}

KXScene* PageLives::kx_clone() { return __scene1(); }

// Minutes aren't wrapped into hours: 125 seconds gives "02:05", 3600 gives "60:00". Text longer
// than size is cut.
void PageLives::countdownText(char* out, int size) {
    const int s = PageShop::sGetTime();
    std::snprintf(out, static_cast<size_t>(size), "%02d:%02d", s / 60, s % 60);
}

bool PageLives::init() {
    if (!Layer::init()) return false;
    // Without a screenshot the page simply has no backdrop.
    if (glint::Sprite* shot = kx_screen_sprite()) {
        shot->setColor(screen::kGrey);
        addChild(shot, kBackdropZ);
    }
    KXSprite* panel = screen::picture(kPanel);
    addChild(panel, kPanelZ);
    close_ = place(this, panel, "p10-01.png1",
                   screen::button("p10-01.png1", this, &PageLives::CallBack), kCloseZ);
    KXSprite* plate = place(this, panel, "p17-02.png1", screen::picture("p17-02.png1"), kPlateZ);

    char text[16];
    countdownText(text, sizeof text);
    countdownLabel = screen::label(text, screen::kBigFont, screen::kYellow);
    countdownLabel->setScale(1.1f);
    countdownLabel->setPosition(plate->position());
    addChild(countdownLabel, kCountdownZ);

    buy_ = place(this, panel, "p17-03.png1",
                 screen::button("p17-03.png1", this, &PageLives::CallMenu), kBuyZ);
    schedule(&PageLives::my_up, kTick, glint::kRepeatForever, kTick);
    guard = hNode::takeOver(this);
    setKeypadEnabled(true);
    return true;
}

// On first entry init has just taken the guard, so the test skips a second takeover.
void PageLives::onEnter() {
    // Back from the shop: the guard is ours again.
    if (guard && guard->parent() != this) guard = hNode::takeOver(this);
    Layer::onEnter();
}

void PageLives::keyBackClicked() { kx_try_pop_scene(this); }

void PageLives::my_up(float) {
    if (PageShop::sGetLives() < 1) {
        char text[16];
        countdownText(text, sizeof text);
        countdownLabel->setString(text);
        return;
    }
    leave();
}

// Any value other than 0 or 1 keeps the page open, and my_up tries again on its next tick.
void PageLives::leave() {
    switch (PageData::shareData()->outOfLives) {
        case 0: goToScreen(__FILE__, __LINE__, "PageMain", &PageMain::kx_clone); break;
        // Into the level again: a fresh attempt, not the one that was lost.
        case 1: goToScreen(__FILE__, __LINE__, "PageGame", &PageGame::kx_clone, true); break;
        default: break;
    }
}

void PageLives::CallBack(KXMenu*) {
    if (!guard->lock(true)) return;
    // Lives are counted afresh here, as one may have come back since the last tick.
    if (PageShop::sGetLives() < 1) {
        if (KXScene* title = launchScreen(__FILE__, __LINE__, &PageFirst::kx_clone))
            kx_replace_scene_from_normal(title);
        return;
    }
    leave();
}

void PageLives::CallMenu(KXMenu*) {
    if (!guard->lock(true)) return;
    PlayerRecord& r = *PageData::shareData();
    // kx_clone takes no arguments, so the request goes into the record before the push.
    r.shopPage = PageShop::kLivesPage;
    r.shopReturn = 2;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
}
