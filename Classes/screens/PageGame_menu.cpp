// PageGame: the wallet and the bottom row, the guard every HUD button passes, the texts of the
// wallet and the booster stock, and the double-score badge's blink.
#include "PageGame.h"

#include "PageShop.h"
#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level_exits.h"
#include "record/PageData.h"
#include "screen_parts.h"

#include <cstdint>
#include <cstdio>

// Returns true when the press may act. The click sounds even for a refused press; an accepted one
// shuts out further presses for 0.25 s, for the panel buttons too, since overCall and overBack
// also pass through here.
bool PageGame::lock_menu() {
    hNode::s_fsPM(screen::Effect::kClick);
    if (menuLock) return false;
    menuLock = 1;
    scheduleOnce(
        glint::ScheduleKey::named("menuLock"), [this](float) { menuLock = 0; }, 0.25f);
    return true;
}

void PageGame::MenuCall(KXMenu* button) {
    // lock_menu() runs first, so a press made while a panel is open still clicks and takes the
    // lock.
    if (!lock_menu() || panelOpen) return;
    PlayerRecord& r = *PageData::shareData();
    r.shopReturn = 1;
    switch (button->tag()) {
        case kLivesTag: pushShop(3, 1); break;
        // What gold and jewels buy: boosters (the overview) and lives.
        case kGoldTag: pushShop(0, 1); break;
        case kJewelTag: pushShop(3, 1); break;
        case kMapTag: goToMap(); break;
        case kSoundOnTag:
        case kSoundOffTag: {
            // The visible button shows the current state, so pressing the sound-on button gives on
            // = false: 0 is stored and the sound-off button takes its place.
            const bool on = button->tag() == kSoundOffTag;
            r.sound = on ? 1 : 0;
            soundOnButton->setVisible(on);
            soundOffButton->setVisible(!on);
            hNode::s_soundOn = on;
            PageData::shareInstance()->save();
            break;
        }
        case kShareTag: kx_share_screen_gbk(""); break;
        case kMoreTag: kx_show_moreapps(); break;
        case kPauseTag:
            // Must be set before OverLayer(), which picks the panel's contents by it and tags the
            // close button with it.
            panelKind = PanelKind::kPause;
            OverLayer();
            board->pauseSchedulerAndActions();
            break;
        default: break;
    }
}

void PageGame::up_myts() {
    const PlayerRecord& r = *PageData::shareData();
    char text[16];
    screen::setNumber(livesLabel, PageShop::sGetLives(), kWalletNumberWidth);
    screen::setNumber(goldLabel, r.gold, kWalletNumberWidth);
    screen::setNumber(jewelLabel, r.jewels, kWalletNumberWidth);
    for (int k = 0; k < 6; ++k) {
        if (!r.boosterUnlocked[k]) continue;
        // The pointer is cleared with the removal, so later calls skip a lock that is already
        // gone.
        if (boosterLocks[k]) {
            boosterLocks[k]->removeFromParent();
            boosterLocks[k] = nullptr;
        }
        screen::setNumber(boosterCountLabels[k], r.boosters[k], kStockNumberWidth, 0.75f);
        boosterCountLabels[k]->setVisible(true);
    }
    // Levels count from 0: level() 0 is shown as 1.
    std::snprintf(text, sizeof text, "%d", attempt_.level() + 1);
    levelLabel->setString(text);
}

// Only boosters 0 to 2 have a queued label; other k are ignored, and a value of 0 blanks the text.
void PageGame::_setProp(int value, int k) {
    if (k < 0 || k > 2 || !queuedLabels[k]) return;
    char text[16] = "";
    if (value != 0) std::snprintf(text, sizeof text, "%d", value);
    queuedLabels[k]->setString(text);
}

void PageGame::blinkBadge(float) {
    if (!doubleBadge->isVisible()) return;
    const glint::Point at = scoreLabel->position();
    // The score label is anchored at its left edge, so half its width puts the badge over the
    // number's middle, followed anew as the score widens.
    doubleBadge->setPosition(at.x + scoreLabel->contentSize().width * 0.5f, at.y);
    doubleBadge->setOpacity(doubleBadge->opacity() == 0 ? 255 : 0);
}

void PageGame::playmusic_xx(glint::Node*, void* n) {
    // The pointer itself carries the effect number and is never dereferenced.
    hNode::s_fsPM(static_cast<int>(reinterpret_cast<intptr_t>(n)));
}
