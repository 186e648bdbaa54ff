// mGame: the start-booster introduction — the touches that carry out introductions 1 to 4 on
// the board, their ends, the pointing ring of introduction 2 and end_ts, which records the tip
// as done and lets play start.
//
// Index: touches during an introduction · end_ts · end_ts_1_3 · end_ts2 · ts_up.
//
// Introductions 1 and 3 end when the booster is touched; in 2 the player picks the colour
// booster and a neighbour (two taps, or a drag of one onto the other) and the two swap; in 4
// the piece touched while the lights run is upgraded. The board hands each end to the screen
// (its listener's introductionEnded), which closes its part and calls end_ts.
#include "game.h"

#include "record/PageData.h"

#include "glint/actions.h"

namespace {

constexpr int kHighlightMoveTag = 20146;

// Start booster j introduces bar booster j - 1.
constexpr int kCrossIntro = Booster::kCrossPiece + 1, kColourIntro = Booster::kColourPiece + 1,
              kAreaIntro = Booster::kAreaPiece + 1, kUpgradeIntro = Booster::kUpgrade + 1;
// introPick: nothing picked, the booster picked, or neighbour i picked (kPickNeighbour + i).
constexpr int kPickNone = 0, kPickBooster = 5, kPickNeighbour = 16;
// How end_ts2's swap was made: by taps, the booster dragged, the neighbour dragged.
constexpr int kByTaps = 0, kBoosterDragged = 1, kNeighbourDragged = 2;

bool pickedNeighbour(int pick) { return pick >= kPickNeighbour && pick < kPickNeighbour + 4; }

bool onBoard(const POS& p) {
    return p.x >= 0 && p.x < mGame::gwith && p.y >= 0 && p.y < mGame::ghigh;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Touches

void mGame::showHighlight(const POS& cell) {
    if (!highlight) return;
    highlight->stopActionByTag(kHighlightMoveTag);
    highlight->setPosition(ptp(cell));
    highlight->setVisible(true);
}

bool mGame::introTouchBegan(const POS& p) {
    switch (startBooster) {
        case kCrossIntro:
        case kAreaIntro:
            if (boosterSprite && p == boosterPos) end_ts_1_3();
            return false;
        case kColourIntro: {
            if (!boosterSprite) return false;
            if (p == boosterPos) {
                if (pickedNeighbour(introPick)) {
                    end_ts2(introPick - kPickNeighbour, kByTaps);
                    return false;
                }
                introPick = kPickBooster;
                showHighlight(p);
                return true;
            }
            for (int i = 0; i < 4; ++i) {
                if (!boosterCopies[i] || p != boosterAround[i]) continue;
                if (introPick == kPickBooster) {
                    end_ts2(i, kByTaps);
                    return false;
                }
                introPick = kPickNeighbour + i;
                showHighlight(p);
                return true;
            }
            introPick = kPickNone;
            if (highlight) highlight->setVisible(false);
            return false;
        }
        case kUpgradeIntro:
            if (boosterArmed && onBoard(p) && upgradeAt(p)) listener_->introductionEnded();
            return false;
        default: return false;
    }
}

// The picked booster or neighbour follows the finger; reaching its partner swaps them.
void mGame::introTouchMoved(const glint::Point& at, const POS& cell) {
    if (startBooster != kColourIntro || !boosterSprite) return;
    if (introPick == kPickBooster) {
        boosterSprite->setPosition(at);
        if (highlight) highlight->setPosition(at);
        for (int i = 0; i < 4; ++i)
            if (boosterCopies[i] && cell == boosterAround[i]) return end_ts2(i, kBoosterDragged);
    } else if (pickedNeighbour(introPick) && boosterCopies[introPick - kPickNeighbour]) {
        boosterCopies[introPick - kPickNeighbour]->setPosition(at);
        if (highlight) highlight->setPosition(at);
        if (cell == boosterPos) end_ts2(introPick - kPickNeighbour, kNeighbourDragged);
    }
}

void mGame::introTouchEnded() {
    if (startBooster != kColourIntro || !boosterSprite) return;
    boosterSprite->setPos(boosterPos, true);
    for (int i = 0; i < 4; ++i)
        if (boosterCopies[i]) boosterCopies[i]->setPos(boosterAround[i], true);
    if (!highlight) return;
    POS home = POS::Zero();
    if (introPick == kPickBooster) home = boosterPos;
    else if (pickedNeighbour(introPick)) home = boosterAround[introPick - kPickNeighbour];
    if (home == POS::Zero()) return highlight->setVisible(false);
    highlight->stopActionByTag(kHighlightMoveTag);
    glint::Action* back = glint::MoveTo::create(0.3f, ptp(home));
    back->setTag(kHighlightMoveTag);
    highlight->runAction(back);
}

void mGame::removeIntroNode(glint::Node*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Ends

void mGame::end_ts() {
    if (startBooster == 0) return;
    PlayerRecord& record = *PageData::shareData();
    record.tipsDone |= 1u << startBooster;
    record.tipsDue &= ~(1u << startBooster);
    startBooster = 0;
    // An upgrade that ended the introduction holds play for its 0.5 s and starts it itself.
    if (!isScheduled(glint::ScheduleKey(&mGame::propts_end))) everyFrame<&mGame::my_up>();
}

void mGame::end_ts_1_3() {
    if (startBooster == 0) return;
    activations.push_back(_cData{boosterPos, Special::kUndecidedColour,
                                 boosterSprite ? boosterSprite->flag : Special::kPlain});
    board[boosterPos].reset_b(true);
    removeIntroNode(dimLayer);
    removeIntroNode(boosterSprite);
    removeIntroNode(ring);
    listener_->introductionEnded();
}

void mGame::end_ts2(int n, int kind) {
    if (startBooster == 0 || n < 0 || n > 3 || !boosterCopies[n]) return;
    activations.push_back(_cData{boosterAround[n], boosterCopies[n]->type, Special::kColour});
    for (int i = 0; i < 4; ++i) {
        if (!boosterCopies[i]) continue;
        if (i == n) {
            _gData& b = board[boosterPos];
            _gData& m = board[boosterAround[n]];
            if (b.piece) b.piece->setOpacity(255);
            if (m.piece) m.piece->setOpacity(255);
            b.swap_b(m);
            // A dragged piece goes on from where the finger left it.
            if (kind == kBoosterDragged && m.piece && boosterSprite)
                m.piece->setPosition(boosterSprite->position());
            if (kind == kNeighbourDragged && b.piece)
                b.piece->setPosition(boosterCopies[n]->position());
            if (b.piece) b.piece->setPos(boosterPos, true);
            if (m.piece) m.piece->setPos(boosterAround[n], true);
        } else {
            board[boosterAround[i]].reset_b(true);
        }
        removeIntroNode(boosterCopies[i]);
    }
    removeIntroNode(boosterSprite);
    removeIntroNode(dimLayer);
    removeIntroNode(highlight);
    removeIntroNode(ring);
    findGood(boosterPos);
    unschedule(&mGame::ts_up);
    listener_->introductionEnded();
}

// ---------------------------------------------------------------------------------------------
// The pointing ring of introduction 2

void mGame::ts_up(float) {
    if (startBooster != kColourIntro || !ring) {
        unschedule(&mGame::ts_up);
        return;
    }
    // The first call acts, then every 120th.
    if (ringCalls != 0 && ringCalls < 120) {
        ++ringCalls;
        return;
    }
    ringCalls = 1;
    auto nextNeighbour = [this]() {
        for (int k = 0; k < 4; ++k) {
            const int i = (ringCursor + k) % 4;
            if (boosterCopies[i]) return i;
        }
        return -1;
    };
    // For-ever pointing between p1 and p2, from p2.
    auto point = [this](glint::Point at, float rotation, glint::Vec2 p1, glint::Vec2 p2) {
        ring->setRotation(rotation);
        ring->stopAllActions();
        ring->setPosition(at + p2);
        ring->runAction(glint::RepeatForever::create(glint::Sequence::create(
            {glint::MoveTo::create(0.3f, at + p1), glint::MoveTo::create(0.3f, at + p2)})));
    };
    if (introPick == kPickNone || introPick == kPickBooster) {
        const int i = nextNeighbour();
        if (i < 0) return;
        const glint::Point to = ptp(boosterAround[i]);
        ringCursor = (i + 1) % 4;
        if (introPick == kPickNone) {
            const glint::Point from = ptp(boosterPos);
            ring->setPosition(from);
            ring->setRotation(-45.f);
            ring->stopAllActions();
            ring->runAction(glint::Sequence::create(
                {glint::MoveTo::create(0.5f, to), glint::MoveTo::create(0.5f, from),
                 glint::MoveTo::create(0.5f, to), glint::MoveTo::create(0.45f, from)}));
            return;
        }
        static constexpr float kOnNeighbour[4][5] = {
            {0, 0, 20, 0, -30}, {90, -20, 0, 30, 0}, {-90, 20, 0, -30, 0}, {180, 0, 30, 0, -20}};
        const float* k = kOnNeighbour[i];
        point(to, k[0], glint::Vec2(k[1], k[2]), glint::Vec2(k[3], k[4]));
        return;
    }
    if (pickedNeighbour(introPick)) {
        static constexpr float kOnBooster[4][5] = {
            {180, 0, 30, 0, -20}, {90, 20, 0, -30, 0}, {-90, -20, 0, 30, 0}, {0, 0, 20, 0, -30}};
        const float* k = kOnBooster[introPick - kPickNeighbour];
        point(ptp(boosterPos), k[0], glint::Vec2(k[1], k[2]), glint::Vec2(k[3], k[4]));
    }
}
