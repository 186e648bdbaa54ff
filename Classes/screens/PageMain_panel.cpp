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
// Draw orders on the panel, bottom to top: the shield that takes every touch, the background,
// the mode's picture, the texts, the goal's pictures, the star slots and the stars, the level's
// number, the play and close buttons, the booster slots with their locks and stock counts.
constexpr int kShieldZ = -100, kBackgroundZ = -2, kModeZ = -1, kTextZ = 0, kGoalZ = 1, kSlotsZ = 3,
              kNumberZ = 3, kStarZ = 4, kPlayZ = 9, kCloseZ = 20, kBoosterZ = 40, kLockZ = 41,
              kCountZ = 42, kItemCountZ = kGoalZ + 1;
// Where the slots' booster buttons sit on the panel.
constexpr glint::Vec2 kSlotOffset[3] = {{-35.f, -125.f}, {75.f, -125.f}, {185.f, -125.f}};
// The stock of a slot's booster: black on a light badge at the button's lower right.
constexpr glint::Vec2 kStockOffset{30.f, -30.f};
// Room the texts have: the level number up to the paper's edge, the goal and the best result
// in their fields, the budget line on its cushion.
constexpr float kLevelNumberWidth = 218.f, kFieldTextWidth = 190.f, kLineWidth = 470.f;
// The line under the goal that says the budget, on the overlay's cushion.
constexpr glint::Vec2 kLineOffset{0.f, -39.f};
// The count of each kind of item to bring down, in the lower right corner of its picture (its
// lower right corner there, at the height where the goal's field begins): inside the picture and
// the field whatever the count, where the picture alone would leave the text hanging over both.
constexpr glint::Vec2 kItemCountCorner{32.f, -24.f};
constexpr float kItemCountWidth = 44.f, kItemCountScale = 0.7f;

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
        r.mode = LevelMode::kScore;
        r.variant = 0;
    } else {
        r.mode = static_cast<int>(kx_rand() % GameRules::kModeCount);
        r.variant = static_cast<int>(r.mode == LevelMode::kItems ? kx_rand() & 3 : kx_rand() % 5);
        if (r.mode != LevelMode::kItems && r.variant == 2) r.variant = 1;
    }

    glint::Layer* layer = glint::Layer::create();
    layer->addChild(TouchShield::create(), kShieldZ, kShieldTag);
    KXSprite* background = screen::picture(kBackground);
    layer->addChild(background, kBackgroundZ);
    const glint::Point at = background->position();

    KXMenu* close = screen::button("p10-01.png1", this, &PageMain::GoBack);
    close->setKXMenuPriority(TouchShield::kAbovePriority);
    kx_a_to_b(kBackground, background, "p10-01.png1", close);
    layer->addChild(close, kCloseZ);
    JXaction_class::action1(close, 0, true);
    JXaction_class::lizi(layer, close->position(), kCloseZ);

    char text[48];
    std::snprintf(text, sizeof text, "%d", level + 1);
    KXLabelBMFont* number = screen::label(text, screen::kBigFont, screen::kWhite);
    setAp_lm(number);
    number->setPosition(at + glint::Vec2(80.f, 274.f));
    screen::fitWidth(number, kLevelNumberWidth);
    layer->addChild(number, kNumberZ);

    const int stars = r.stars[PlayerRecord::tableIndex(r.mode, level)];
    if (stars >= 3) placed(layer, background, "p11-14.png1", kStarZ);
    if (stars >= 2) placed(layer, background, "p11-13.png1", kStarZ);
    if (stars >= 1) placed(layer, background, "p11-12.png1", kStarZ);
    placed(layer, background, "p11-11.png1", kSlotsZ);

    KXMenu* play = panelPlay_ = screen::button("p11-10.png1", this, &PageMain::GoGame);
    play->setKXMenuPriority(TouchShield::kAbovePriority);
    layer->addChild(play, kPlayZ);
    JXaction_class::lizi(layer, play->position(), kPlayZ);
    JXaction_class::action1(play, 0, true);

    KXLabelBMFont* best = screen::label("", screen::kSmallFont, screen::kWhite);
    setAp_lm(best);
    best->setPosition(at + glint::Vec2(55.f, 23.f));
    layer->addChild(best, kTextZ);
    KXLabelBMFont* target = screen::label("", screen::kSmallFont, screen::kWhite);
    setAp_lm(target);
    target->setPosition(at + glint::Vec2(55.f, 94.f));
    // Of drop items the panel says how many of each kind (below, on their pictures): a total
    // beside two pictures read as that many of each.
    if (r.mode != LevelMode::kItems) screen::setNumber(target, mGame::getTager(), kFieldTextWidth);
    layer->addChild(target, kTextZ);

    if (r.mode == LevelMode::kIce) {
        KXSprite* ice = screen::picture("p34-16.png");
        ice->setPosition(at + glint::Vec2(140.f, 94.f));
        layer->addChild(ice, kGoalZ);
        actionJX(ice);
    } else if (r.mode == LevelMode::kItems) {
        // The first call draws the two kinds of items to bring down.
        const int kinds[2] = {mGame::sget_tsflag(true, true), mGame::sget_tsflag(false, false)};
        const int goal = mGame::getTager();
        const int counts[2] = {goal / 2, goal - goal / 2};
        for (int i = 0; i < 2; ++i) {
            std::snprintf(text, sizeof text, "p6-%02d.png", kinds[i] + 1);
            KXSprite* item = screen::picture(text);
            item->setPosition(at + glint::Vec2(i == 0 ? 135.f : 200.f, 94.f));
            layer->addChild(item, kGoalZ);
            actionJX(item);
            std::snprintf(text, sizeof text, "x%d", counts[i]);
            KXLabelBMFont* count = screen::label(text, screen::kSmallFont, screen::kWhite);
            count->setAnchorPoint(glint::Point(1.f, 0.f));
            count->setPosition(item->position() + kItemCountCorner);
            screen::fitWidth(count, kItemCountWidth, kItemCountScale);
            layer->addChild(count, kItemCountZ);
        }
    }
    addBudgetLine(layer, at, r.mode, GameRules::budget(r.mode, level, r.variant));

    const char* modePictures[3] = {"p11-01.png1", "p11-02.png1", "p11-03.png1"};
    layer->addChild(screen::picture(modePictures[r.mode]), kModeZ);
    const int result = r.bestResult[PlayerRecord::tableIndex(r.mode, level)];
    if (r.mode == LevelMode::kItems) {
        if (result == 0) std::snprintf(text, sizeof text, "----");
        else std::snprintf(text, sizeof text, "%d", result);
    } else if (result == 0) {
        std::snprintf(text, sizeof text, "--:--");
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", result / 60, result % 60);
    }
    best->setString(text);
    screen::fitWidth(best, kFieldTextWidth);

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
        layer->addChild(b, kBoosterZ, k);
        kx_repeat_scale_button(b, 0, 1.8f, 1.2f, true);
        JXaction_class::lizi(layer, b->position(), kBoosterZ);

        panelLock[s] = nullptr;
        if (!r.boosterUnlocked[k]) {
            KXSprite* lock = screen::picture("p11-15.png");
            lock->setAnchorPoint(glint::Point(0.5f, 0.9f));
            lock->setPosition(b->position() + glint::Vec2(20.f, -20.f));
            lock->runAction(glint::RepeatForever::create(glint::Sequence::create(
                {glint::RotateTo::create(0.6f, 30.f), glint::RotateTo::create(0.6f, -30.f)})));
            layer->addChild(lock, kLockZ);
            panelLock[s] = lock;
        }
        KXSprite* badge = screen::picture("p11-16.png");
        badge->setPosition(b->position() + kStockOffset);
        layer->addChild(badge, kCountZ);
        panelBadge[s] = badge;
        KXLabelBMFont* count = screen::label("", screen::kSmallFont, screen::kBlack);
        count->setPosition(b->position() + kStockOffset);
        layer->addChild(count, kCountZ);
        panelCount[s] = count;
        panelBooster[s] = k;
    }
}

void PageMain::addBudgetLine(glint::Layer* layer, glint::Point at, int mode, int budget) {
    char text[48];
    if (mode == 2) std::snprintf(text, sizeof text, "Bring the items down in %d moves!", budget);
    else
        std::snprintf(text, sizeof text, "%s in %d:%02d!",
                      mode == LevelMode::kScore ? "Reach the target score" : "Break all the ice",
                      budget / 60, budget % 60);
    KXLabelBMFont* line = screen::label(text, screen::kSmallFont, screen::kWhite);
    line->setPosition(at + kLineOffset);
    screen::fitWidth(line, kLineWidth, 0.9f);
    layer->addChild(line, kTextZ);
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
    // The tag indexes boosterUnlocked next, so anything outside 0 to 5 must stop here.
    if (k < 0 || k > 5) return;
    r.shopReturn = 0;
    // Booster 2 gives page code 6 when unlocked, its own page, and 22 when locked, which
    // PageShop::pageFor turns into bUlock(6).
    r.shopPage = r.boosterUnlocked[k] ? k + 4 : k + 20;
    pushScreen(__FILE__, __LINE__, &PageShop::kx_clone);
}
