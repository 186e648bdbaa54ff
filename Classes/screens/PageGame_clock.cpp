// PageGame: the counters the board reports every frame, drawn as the level attempt reads them —
// the goal counters, the score, the budget counter and its blinks, the stars earned.
#include "PageGame.h"
#include "screen_parts.h"

#include "PageFush.h"
#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level/game_rules.h"
#include "record/PageData.h"

#include "glint/actions.h"

#include <cstdio>
#include <cstdlib>

namespace {}  // namespace

// Everything drawn here comes from one report to the attempt, which may return nothing, and then
// the labels stay as they are. A fresh attempt is reset first, so that stars earned in the same
// report are not hidden again.
void PageGame::_setGameData(int score, int used, int c1, int c2) {
    if (!board) return;
    const std::optional<LevelAttempt::Review> seen = attempt_.report(score, used, c1, c2);
    if (!seen) return;
    if (seen->fresh) freshStart();

    char text[32];
    const int target = attempt_.target();
    if (attempt_.mode() == LevelMode::kScore) {
        std::snprintf(text, sizeof text, "%d", target);
        goalLabel1->setString(text);
    } else if (attempt_.mode() == LevelMode::kIce) {
        std::snprintf(text, sizeof text, "%d/%d", attempt_.shownCounter(0, c1), target);
        goalLabel1->setString(text);
    } else {
        // The remaining modes split the target over two counters, the second taking the odd unit:
        // a target of 15 shows as 7 and 8.
        std::snprintf(text, sizeof text, "%d/%d", attempt_.shownCounter(0, c1), target / 2);
        goalLabel1->setString(text);
        std::snprintf(text, sizeof text, "%d/%d", attempt_.shownCounter(1, c2),
                      target - target / 2);
        goalLabel2->setString(text);
    }
    if (seen->scoreChanged || seen->force) {
        std::snprintf(text, sizeof text, "%d", score);
        scoreLabel->setString(text);
    }
    if (seen->staged) {
        panelKind = attempt_.pendingPanel();
        // The counter would otherwise keep the last unit it showed under the offer or lost
        // panel.
        showBudgetEnd(used);
    }
    if (seen->budgetShown) showBudget(used);
    if (seen->goalReached) {
        panelKind = attempt_.pendingPanel();
        board->setBonusMode(1);
    }
    // Only newly earned stars are played: going from 1 to 3 passes 2 and 3.
    if (seen->starsAfter > seen->starsBefore) earnStars(seen->starsBefore + 1, seen->starsAfter);
}

// Star numbers count from 1 and the arrays from 0. Each star owns its pulse, which is stopped
// before it is run again, and the spark may be missing.
void PageGame::earnStars(int from, int to) {
    for (int n = from; n <= to; ++n) {
        KXSprite* star = starSprites[n - 1];
        star->stopAllActions();
        star->setVisible(true);
        star->setScale(0.f);
        star->runAction(starPulses_[n - 1].get());
        if (glint::ParticleSystem* spark = starSparks_[n - 1].get()) spark->resetSystem();
    }
}

// Undoes what an earlier attempt left on the page: pulses still running, visible stars and the
// bonus mode that a reached goal switched on.
void PageGame::freshStart() {
    for (KXSprite* star : starSprites) {
        star->stopAllActions();
        star->setVisible(false);
    }
    PageFush::makeAllAvailable();
    board->setBonusMode(0);
}

// ---------------------------------------------------------------------------------------------
// The budget counter

void PageGame::buildBudgetBlinks() {
    // The red twin that blinks against the counter in the budget's last seconds or moves, its
    // blinks and the beeps after a move, made before play so that the last seconds allocate
    // nothing.
    const bool moves = attempt_.mode() == LevelMode::kItems;
    hNode::s_preloadPM(screen::Effect::kBeep);
    KXLabelBMFont* twin = hudLabel("", screen::kRed);
    twin->setAnchorPoint(glint::Point(0.f, 0.5f));
    twin->setPosition(budgetLabel->position());
    twin->setOpacity(0);
    twin->setVisible(false);  // not drawn before its first blink
    // The tag depends on the mode, and the show methods look the twin up by the same tag, so this
    // must run before the first showBudget.
    topLayer->addChild(twin, Z::kText, moves ? kMovesTwinTag : kClockTwinTag);
    // Only the moves twin is placed again later; the clock twin keeps the position set above.
    twinPlaced_ = !moves;
    if (moves) {
        // Counter and twin run in opposite phase, one fading out while the other fades in, so
        // white and red text alternate.
        movesBlink_ = glint::RepeatForever::create(
            glint::Sequence::create({glint::FadeOut::create(0.5f), glint::FadeIn::create(0.5f)}));
        movesTwinBlink_ = glint::RepeatForever::create(
            glint::Sequence::create({glint::FadeIn::create(0.5f), glint::FadeOut::create(0.5f)}));
        // With the beep played at once in showMovesLeft, these delays make four beeps a quarter of
        // a second apart.
        static constexpr float kLater[3] = {0.25f, 0.5f, 0.75f};
        for (int i = 0; i < 3; ++i)
            laterBeeps_[i] = glint::Sequence::create(
                {glint::DelayTime::create(kLater[i]),
                 glint::CallWithData::create(
                     [this](glint::Node* n, void* d) { playmusic_xx(n, d); },
                     reinterpret_cast<void*>(static_cast<intptr_t>(screen::Effect::kBeep)))});
    } else {
        // The clock blinks run once, not forever: 0.95 seconds for the twin and 0.9 for the
        // counter, and showTimeLeft starts them anew for each value it draws.
        clockTwinBlink_ =
            glint::Sequence::create({glint::FadeIn::create(0.4f), glint::FadeOut::create(0.55f)});
        clockBlink_ =
            glint::Sequence::create({glint::FadeOut::create(0.5f), glint::FadeIn::create(0.4f)});
    }
}

void PageGame::showBudget(int used) {
    const LevelAttempt::BudgetLeft left = attempt_.budgetLeft(used);
    budgetLabel->setColor(left.red ? screen::kRed : screen::kHudText);
    if (attempt_.mode() == LevelMode::kItems) showMovesLeft(used, left.shown);
    else showTimeLeft(left.shown);
}

void PageGame::showMovesLeft(int used, int shown) {
    char text[32];
    // The total is rebuilt from what is used and what is left: 12 used with 5 left reads 12/17.
    std::snprintf(text, sizeof text, "%d/%d", used, used + shown);
    budgetLabel->stopAllActions();
    budgetLabel->setString(text);
    auto* twin = static_cast<KXLabelBMFont*>(topLayer->childByTag(kMovesTwinTag));
    // Above five moves nothing blinks. Full opacity is restored because a blink stopped halfway
    // leaves the counter partly faded, as can happen when moves are added.
    if (shown > 5) {
        twin->stopAllActions();
        twin->setOpacity(0);
        budgetLabel->setOpacity(255);
        return;
    }
    // Five moves left blink silently; the beeps begin at four.
    if (shown <= 4) {
        hNode::s_fsPM(screen::Effect::kBeep);
        for (glint::RefPtr<glint::Action>& beep : laterBeeps_) {
            // The beep actions are kept and reused, and run on the page itself, so one still
            // waiting from the last move is stopped before it starts again.
            stopAction(beep.get());
            runAction(beep.get());
        }
    }
    twin->stopAllActions();
    twin->setString(text);
    twin->setVisible(true);
    if (!twinPlaced_) {
        // The twin stays where the first blink put it.
        const glint::Point at = budgetLabel->position();
        // The offset is decided once: a first blink at five moves puts the twin right on the
        // counter, a first blink at four or fewer puts it 5 lower.
        twin->setPosition(at.x, shown <= 4 ? at.y - 5 : at.y);
        twinPlaced_ = true;
    }
    budgetLabel->runAction(movesBlink_.get());
    twin->runAction(movesTwinBlink_.get());
}

void PageGame::showTimeLeft(int shown) {
    char text[32];
    // The sign is written separately because division and remainder of a negative number would
    // each carry it: -65 becomes -01:05.
    const int magnitude = std::abs(shown);
    std::snprintf(text, sizeof text, shown < 0 ? "-%02d:%02d" : "%02d:%02d", magnitude / 60,
                  magnitude % 60);
    auto* twin = static_cast<KXLabelBMFont*>(topLayer->childByTag(kClockTwinTag));
    // Negative values also take this branch, so the clock goes on blinking and beeping below zero.
    if (shown <= 9) {
        twin->setString(text);
        twin->setVisible(true);
        twin->stopAllActions();
        twin->runAction(clockTwinBlink_.get());
        budgetLabel->stopAllActions();
        budgetLabel->runAction(clockBlink_.get());
        hNode::s_fsPM(screen::Effect::kBeep);
    } else {
        twin->stopAllActions();
        twin->setOpacity(0);
    }
    budgetLabel->setString(text);
}

void PageGame::showBudgetEnd(int used) {
    char text[32];
    const bool moves = attempt_.mode() == LevelMode::kItems;
    // Used stands on both sides, so the counter reads as spent: 17 used gives 17/17.
    if (moves) std::snprintf(text, sizeof text, "%d/%d", used, used);
    else std::snprintf(text, sizeof text, "00:00");
    // Unlike the other show methods, this one accepts a missing twin.
    if (auto* twin = topLayer->childByTag(moves ? kMovesTwinTag : kClockTwinTag)) {
        twin->stopAllActions();
        twin->setOpacity(0);
    }
    // The moves blink repeats forever, so it has to be stopped and the opacity restored, or the
    // final text would go on fading.
    budgetLabel->stopAllActions();
    budgetLabel->setOpacity(255);
    budgetLabel->setString(text);
}

// ---------------------------------------------------------------------------------------------
// Extension and prices

int PageGame::getAddTs(bool) { return attempt_.extension(); }

// The attempt keeps the prices and the extension; the page only passes them on.
void PageGame::setPlayJewe(int offer) { attempt_.priceOffer(offer); }

uint32_t PageGame::getPassJewe() const { return attempt_.passPrice(); }
