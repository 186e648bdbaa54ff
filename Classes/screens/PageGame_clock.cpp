// PageGame: the counters the board reports every frame, and the level clock they drive — the
// budget's stages (an offer each time it runs out, lost the fifth time), the goal, the stars.
#include "PageGame.h"

#include "PageFush.h"
#include "board/game.h"
#include "board/hNode.h"
#include "kexovo.h"
#include "level/game_rules.h"
#include "record/PageData.h"

#include "glint/actions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr glint::Color3B kHudColour{0, 255, 234};
constexpr glint::Color3B kRed{255, 0, 0};
constexpr int kBeep = 40;

bool pending(uint32_t endState) {
    return endState == 1 || endState == 3 || endState == 5 || endState == 7 || endState == 9;
}

// The budget an extension stage still shows: r' and whether it is the red (second) extension.
struct Remaining {
    int shown;
    bool red;
};
Remaining remainingOf(int r, int A) {
    if (r > 0) return {r, false};
    if (r > -A) return {r + A, false};
    if (r > -2 * A) return {r + 2 * A, true};
    if (r > -3 * A) return {r + 3 * A, false};
    return {r + 4 * A, false};
}

}  // namespace

void PageGame::_setGameData(int score, int used, int c1, int c2) {
    if (!board) return;
    const bool same =
        score == shown_.score && used == shown_.used && c1 == shown_.c1 && c2 == shown_.c2;
    if (same && (score != 0 || used != 0 || c1 != 0 || c2 != 0)) return;
    const bool force = same;

    shownScore = static_cast<uint32_t>(score);
    if (endState <= 8) shownUsed = static_cast<uint32_t>(used);
    if (used == 0) freshStart();

    const int mode = board->modeOf();
    const int target = board->targetOf(), budget = board->budgetOf();
    char text[32];
    if (mode == 0) {
        std::snprintf(text, sizeof text, "%d", target);
        goalLabel1->setString(text);
    } else if (mode == 1) {
        std::snprintf(text, sizeof text, "%d/%d", c1, target);
        goalLabel1->setString(text);
    } else {
        std::snprintf(text, sizeof text, "%d/%d", c1, target / 2);
        goalLabel1->setString(text);
        std::snprintf(text, sizeof text, "%d/%d", c2, target - target / 2);
        goalLabel2->setString(text);
    }
    if (score != shown_.score || force) {
        std::snprintf(text, sizeof text, "%d", score);
        scoreLabel->setString(text);
    }

    const int A = getAddTs(true);
    const int r = budget - used;
    bool staged = false;
    if (r <= 0) {
        if (endState == 0) {
            endState = 1;
            setPlayJewe(0);
            panelKind = 2;
            staged = true;
        } else if ((endState == 1 || endState == 2) && r <= -A) {
            endState = 3;
            setPlayJewe(1);
            panelKind = 2;
            staged = true;
        } else if ((endState == 3 || endState == 4) && r <= -2 * A) {
            endState = 5;
            setPlayJewe(2);
            panelKind = 2;
            staged = true;
        } else if ((endState == 5 || endState == 6) && r <= -3 * A) {
            endState = 7;
            setPlayJewe(3);
            panelKind = 2;
            staged = true;
        } else if ((endState == 7 || endState == 8) && r <= -4 * A) {
            endState = 9;
            panelKind = 3;
            staged = true;
        }
    }

    if (!staged) {
        if (!pending(endState)) budgetOnce_ = false;
        if ((used != shown_.used || force) && endState <= 8 &&
            !(pending(endState) && budgetOnce_)) {
            if (pending(endState)) budgetOnce_ = true;
            showBudget(used, r, A);
        }

        if (used != 0) {
            const uint32_t before = endState;
            const uint32_t t = static_cast<uint32_t>(target);
            const bool reached = mode == 0   ? static_cast<uint32_t>(score) >= t
                                 : mode == 1 ? static_cast<uint32_t>(c1) >= t
                                             : static_cast<uint32_t>(c1) >= t / 2 &&
                                                   static_cast<uint32_t>(c2) >= t - t / 2;
            if (endState <= 15 && reached) {
                endState = 16;
                panelKind = 1;
                board->setBonusMode(1);
            }
            if (before <= 8) updateStars(score, used, c1, c2);
        }
    }
    // A report that moved the budget to its next stage is not kept: the next report, even an
    // identical one, still checks the goal, so a goal reached in the same report as the budget's
    // end wins the level before the board has settled and asked for the offer.
    if (!staged) shown_ = Shown{score, used, c1, c2, target};
}

void PageGame::updateStars(int score, int used, int c1, int c2) {
    const int mode = board->modeOf();
    const int target = board->targetOf();
    const float u = static_cast<float>(used), B = static_cast<float>(board->budgetOf());
    // The progress towards the goal, against `factor` of the target.
    auto beyond = [&](float factor) {
        if (mode == 0) return static_cast<float>(score) > static_cast<float>(target) * factor;
        if (mode == 1) return static_cast<float>(c1) > static_cast<float>(target) * factor;
        const uint32_t t = static_cast<uint32_t>(target);
        const uint32_t progress = std::min<uint32_t>(static_cast<uint32_t>(c1), t / 2) +
                                  std::min<uint32_t>(static_cast<uint32_t>(c2), t - t / 2);
        return progress > static_cast<uint32_t>(static_cast<float>(target) * factor);
    };
    int stars = starsEarned;
    if (used <= 2 && endState == 16) {
        stars = 3;
    } else if (endState == 16) {
        if (u < 0.71f * B) stars = 3;
        else if (u < 0.81f * B) stars = 2;
        else if (u < 0.91f * B) stars = std::max(stars, 1);
    } else if (stars == 0) {
        if ((u < 0.3f * B && beyond(0.35f)) || (u < 0.6f * B && beyond(0.68f)) ||
            (u < 0.8f * B && beyond(0.85f)))
            stars = 1;
    } else if (stars == 1) {
        if ((u < 0.4f * B && beyond(0.55f)) || (u < 0.7f * B && beyond(0.85f))) stars = 2;
    }
    if (stars > starsEarned) earnStars(starsEarned + 1, stars);
    starsEarned = static_cast<int8_t>(stars);
}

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

void PageGame::freshStart() {
    starsEarned = 0;
    for (KXSprite* star : starSprites) {
        star->stopAllActions();
        star->setVisible(false);
    }
    endState = 0;
    PageFush::makeAllAvailable();
    board->setBonusMode(0);
}

// ---------------------------------------------------------------------------------------------
// The budget counter

void PageGame::buildBudgetBlinks() {
    // The red twin that blinks against the counter in the budget's last seconds or moves, its
    // blinks and the beeps after a move, made before play so that the last seconds allocate
    // nothing.
    const bool moves = board->modeOf() == 2;
    hNode::s_preloadPM(kBeep);
    KXLabelBMFont* twin = hudLabel("", kRed);
    twin->setAnchorPoint(glint::Point(0.f, 0.5f));
    twin->setPosition(budgetLabel->position());
    twin->setOpacity(0);
    twin->setVisible(false);  // not drawn before its first blink
    topLayer->addChild(twin, 5, moves ? kMovesTwinTag : kClockTwinTag);
    twinPlaced_ = !moves;
    if (moves) {
        movesBlink_ = glint::RepeatForever::create(
            glint::Sequence::create({glint::FadeOut::create(0.5f), glint::FadeIn::create(0.5f)}));
        movesTwinBlink_ = glint::RepeatForever::create(
            glint::Sequence::create({glint::FadeIn::create(0.5f), glint::FadeOut::create(0.5f)}));
        static constexpr float kLater[3] = {0.25f, 0.5f, 0.75f};
        for (int i = 0; i < 3; ++i)
            laterBeeps_[i] = glint::Sequence::create(
                {glint::DelayTime::create(kLater[i]),
                 glint::CallWithData::create(
                     [this](glint::Node* n, void* d) { playmusic_xx(n, d); },
                     reinterpret_cast<void*>(static_cast<intptr_t>(kBeep)))});
    } else {
        clockTwinBlink_ =
            glint::Sequence::create({glint::FadeIn::create(0.4f), glint::FadeOut::create(0.55f)});
        clockBlink_ =
            glint::Sequence::create({glint::FadeOut::create(0.5f), glint::FadeIn::create(0.4f)});
    }
}

void PageGame::showBudget(int used, int r, int A) {
    const Remaining left = remainingOf(r, A);
    budgetLabel->setColor(left.red ? kRed : kHudColour);
    if (board->modeOf() == 2) showMovesLeft(used, left.shown);
    else showTimeLeft(left.shown);
}

void PageGame::showMovesLeft(int used, int shown) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", used, used + shown);
    budgetLabel->stopAllActions();
    budgetLabel->setString(text);
    auto* twin = static_cast<KXLabelBMFont*>(topLayer->childByTag(kMovesTwinTag));
    if (shown > 5) {
        twin->stopAllActions();
        twin->setOpacity(0);
        budgetLabel->setOpacity(255);
        return;
    }
    if (shown <= 4) {
        hNode::s_fsPM(kBeep);
        for (glint::RefPtr<glint::Action>& beep : laterBeeps_) {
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
        twin->setPosition(at.x, shown <= 4 ? at.y - 5 : at.y);
        twinPlaced_ = true;
    }
    budgetLabel->runAction(movesBlink_.get());
    twin->runAction(movesTwinBlink_.get());
}

void PageGame::showTimeLeft(int shown) {
    char text[32];
    const int magnitude = std::abs(shown);
    std::snprintf(text, sizeof text, shown < 0 ? "-%02d:%02d" : "%02d:%02d", magnitude / 60,
                  magnitude % 60);
    auto* twin = static_cast<KXLabelBMFont*>(topLayer->childByTag(kClockTwinTag));
    if (shown <= 9) {
        twin->setString(text);
        twin->setVisible(true);
        twin->stopAllActions();
        twin->runAction(clockTwinBlink_.get());
        budgetLabel->stopAllActions();
        budgetLabel->runAction(clockBlink_.get());
        hNode::s_fsPM(kBeep);
    } else {
        twin->stopAllActions();
        twin->setOpacity(0);
    }
    budgetLabel->setString(text);
}

// ---------------------------------------------------------------------------------------------
// Extension and prices

int PageGame::getAddTs(bool refresh) {
    if (refresh) extension_ = GameRules::extension(board->modeOf(), board->levelOf(), extension_);
    return extension_;
}

void PageGame::setPlayJewe(int offer) {
    playPrice = GameRules::playOnPrice(board->levelOf(), offer);
}

uint32_t PageGame::getPassJewe() const { return GameRules::passPrice(board->levelOf()); }
