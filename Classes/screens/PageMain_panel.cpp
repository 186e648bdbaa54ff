// PageMain: the level-start panel. Opening it draws the level's mode (a milestone level, every
// 15th, is always a score level on the plain board) and the three boosters it offers, from the
// framework's generator, in a fixed order: mode, variant, the drop-item kinds of a mode-2 level,
// the booster shuffle. The board then builds the level from the same record.
//
// The panel is modal: a shield under it swallows every touch that misses its own buttons, so the
// map's corner buttons cannot be pressed through it; closing the panel takes the shield away.
#include "PageMain.h"

#include "PageGame.h"
#include "PageLives.h"
#include "PageShop.h"
#include "anchor_helpers.h"
#include "board/JXaction_class.h"
#include "board/game.h"
#include "board/hNode.h"
#include "h_call.h"
#include "kexovo.h"
#include "level/game_rules.h"
#include "record/PageData.h"
#include "screen_launch.h"
#include "screen_parts.h"
#include "touch_shield.h"

#include "glint/actions.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kBackground = "p10-02.png1";
constexpr float kPanelCloseTime = 0.25f;
constexpr int kShieldTag = 0x5E1D;
// Where the slots' booster buttons sit on the panel.
constexpr glint::Vec2 kSlotOffset[3] = {{-35.f, -125.f}, {75.f, -125.f}, {185.f, -125.f}};

// A picture placed against the panel's background by the layout's offsets.
KXSprite* placed(glint::Layer* layer, glint::Node* background, const char* name, int z) {
    KXSprite* p = screen::picture(name);
    kx_a_to_b(kBackground, background, name, p);
    layer->addChild(p, z);
    return p;
}

}  // namespace

glint::Layer* PageMain::GameLayer(int level) {
    PlayerRecord& r = *PageData::shareData();
    r.level = level;
    if (GameRules::isMilestone(level)) {
        r.mode = 0;
        r.variant = 0;
    } else {
        r.mode = static_cast<int>(kx_rand() % 3);
        r.variant = static_cast<int>(r.mode == 2 ? kx_rand() & 3 : kx_rand() % 5);
        if (r.mode != 2 && r.variant == 2) r.variant = 1;
    }

    glint::Layer* layer = glint::Layer::create();
    layer->addChild(TouchShield::create(), -100, kShieldTag);
    KXSprite* background = screen::picture(kBackground);
    layer->addChild(background, -2);
    const glint::Point at = background->position();

    KXMenu* close = screen::button("p10-01.png1", this, &PageMain::GoBack);
    close->setKXMenuPriority(TouchShield::kAbovePriority);
    kx_a_to_b(kBackground, background, "p10-01.png1", close);
    layer->addChild(close, 20);
    JXaction_class::action1(close, 0, true);
    JXaction_class::lizi(layer, close->position(), 20);

    char text[24];
    std::snprintf(text, sizeof text, "%d", level + 1);
    KXLabelBMFont* number = screen::label(text, screen::kBigFont, screen::kWhite);
    setAp_lm(number);
    number->setPosition(at + glint::Vec2(80.f, 274.f));
    layer->addChild(number, 3);

    const int stars = r.stars[PlayerRecord::tableIndex(r.mode, level)];
    if (stars >= 3) placed(layer, background, "p11-14.png1", 4);
    if (stars >= 2) placed(layer, background, "p11-13.png1", 4);
    if (stars >= 1) placed(layer, background, "p11-12.png1", 4);
    placed(layer, background, "p11-11.png1", 3);

    KXMenu* play = panelPlay_ = screen::button("p11-10.png1", this, &PageMain::GoGame);
    play->setKXMenuPriority(TouchShield::kAbovePriority);
    layer->addChild(play, 9);
    JXaction_class::lizi(layer, play->position(), 9);
    JXaction_class::action1(play, 0, true);

    KXLabelBMFont* best = screen::label("", screen::kSmallFont, screen::kWhite);
    setAp_lm(best);
    best->setPosition(at + glint::Vec2(55.f, 23.f));
    layer->addChild(best, 0);
    KXLabelBMFont* target = screen::label("", screen::kSmallFont, screen::kWhite);
    setAp_lm(target);
    target->setPosition(at + glint::Vec2(55.f, 94.f));
    screen::setNumber(target, mGame::getTager());
    layer->addChild(target, 0);

    if (r.mode == 1) {
        KXSprite* ice = screen::picture("p34-16.png");
        ice->setPosition(at + glint::Vec2(140.f, 94.f));
        layer->addChild(ice, 1);
        actionJX(ice);
    } else if (r.mode == 2) {
        // The first call draws the two kinds of items to bring down.
        const int kinds[2] = {mGame::sget_tsflag(true, true), mGame::sget_tsflag(false, false)};
        for (int i = 0; i < 2; ++i) {
            std::snprintf(text, sizeof text, "p6-%02d.png", kinds[i] + 1);
            KXSprite* item = screen::picture(text);
            item->setPosition(at + glint::Vec2(i == 0 ? 135.f : 200.f, 94.f));
            layer->addChild(item, 1);
            actionJX(item);
        }
    }

    const char* modePictures[3] = {"p11-01.png1", "p11-02.png1", "p11-03.png1"};
    layer->addChild(screen::picture(modePictures[r.mode]), -1);
    const int result = r.bestResult[PlayerRecord::tableIndex(r.mode, level)];
    if (r.mode == 2) {
        if (result == 0) std::snprintf(text, sizeof text, "----");
        else std::snprintf(text, sizeof text, "%d", result);
    } else if (result == 0) {
        std::snprintf(text, sizeof text, "--:--");
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", result / 60, result % 60);
    }
    best->setString(text);

    addPanelBoosters(layer, background);
    refreshWallet();
    return layer;
}

void PageMain::addPanelBoosters(glint::Layer* layer, glint::Node* background) {
    const PlayerRecord& r = *PageData::shareData();
    int order[6] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 40; ++i) {
        const int a = static_cast<int>(kx_rand() % 6);
        std::swap(order[a], order[(a + 1) % 6]);
    }
    char name[24];
    for (int s = 0; s < 3; ++s) {
        const int k = order[s];
        std::snprintf(name, sizeof name, "p11-%02d.png", k + 4);
        KXMenu* b = screen::button(name, this, &PageMain::GoShop);
        b->setTag(k);
        b->setKXMenuPriority(TouchShield::kAbovePriority);
        b->setPosition(background->position() + kSlotOffset[s]);
        layer->addChild(b, 40, k);
        kx_repeat_scale_button(b, 0, 1.8f, 1.2f, true);
        JXaction_class::lizi(layer, b->position(), 40);

        panelLock[s] = nullptr;
        if (!r.boosterUnlocked[k]) {
            KXSprite* lock = screen::picture("p11-15.png");
            lock->setAnchorPoint(glint::Point(0.5f, 0.9f));
            lock->setPosition(b->position() + glint::Vec2(20.f, -20.f));
            lock->runAction(glint::RepeatForever::create(glint::Sequence::create(
                {glint::RotateTo::create(0.6f, 30.f), glint::RotateTo::create(0.6f, -30.f)})));
            layer->addChild(lock, 41);
            panelLock[s] = lock;
        }
        KXLabelBMFont* count = screen::label("", screen::kSmallFont, screen::kBlack);
        count->setPosition(b->position() + glint::Vec2(30.f, -30.f));
        layer->addChild(count, 42);
        panelCount[s] = count;
        panelBooster[s] = k;
    }
}

void PageMain::GoGame(KXMenu*) {
    if (!guard->lock(true)) return;
    // The lives are looked at again here, not only when the panel opened: a player who left the
    // lives page with the back key is still without a life.
    if (PageShop::sGetLives() < 1) {
        PageData::shareData()->outOfLives = 0;
        pushScreen(__FILE__, __LINE__, &PageLives::kx_clone);
        return;
    }
    calls->busy = 0;
    goToScreen(__FILE__, __LINE__, "PageGame", &PageGame::kx_clone);
}

void PageMain::GoBack(KXMenu*) {
    if (!guard->lock(true)) return;
    calls->busy = 0;
    guard->holdFor(kPanelCloseTime);
    if (panel) {
        panel->removeChildByTag(kShieldTag);
        panel->runAction(glint::ScaleTo::create(kPanelCloseTime, 0.f));
    }
    if (dimLayer) dimLayer->runAction(glint::FadeTo::create(0.5f, 0));
    setTouchEnabled(true);
}

void PageMain::GoShop(KXMenu* button) {
    if (!guard->lock(true)) return;
    PlayerRecord& r = *PageData::shareData();
    const int k = button->tag();
    if (k < 0 || k > 5) return;
    r.shopReturn = 0;
    r.shopPage = r.boosterUnlocked[k] ? k + 4 : k + 20;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
}
