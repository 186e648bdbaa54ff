// mGame: the six boosters of the bar — use_prop with its refusals, the booster pieces it adds
// to the refill stream, the upgrade of the piece touched while it is armed, and the end of an
// in-place upgrade.
//
// Index: use_prop · up_prop_num · the upgrade target · propts_end · stopBoosters.
//
// Stocks are the record's; the board takes one when a booster is used (the upgrade when it
// arms) and never when it refuses. Saving the record is the screen's.
#include "game.h"

#include "hNode.h"
#include "record/PageData.h"

namespace {

// The booster piece flag of bar boosters 0, 1, 2: cross, colour, area.
constexpr int kPieceFlag[3] = {Special::kCross, Special::kColour, Special::kArea};

}  // namespace

// ---------------------------------------------------------------------------------------------
// use_prop

int mGame::use_prop(int k) {
    if (k < 0 || k >= Booster::kCount) return 0;
    if (startBooster != 0) {
        // An introduction on the bar shows its booster at work, for free; nothing else acts.
        if (startBooster <= Booster::kLastOnBoardIntro || startBooster != k + 1) return 0;
        switch (k) {
            case Booster::kUpgrade:
                boosterArmed = 1;
                prop_xz_b();
                break;
            case Booster::kDoubleScore:
                doubleScore += Booster::kDoubleSeconds;
                hNode::s_fsPM(Sound::kDoubleScore);
                break;
            case Booster::kShuffle:
                if (shuffleStep >= 1 && shuffleStep <= 192) break;  // already under way
                shuffleStep = 1;
                unschedule(&mGame::my_up);
                everyFrame<&mGame::use_fush>();
                break;
            default: break;
        }
        return 0;
    }
    if (frame <= 4 || initStep <= 120) return 0;
    lastBooster = k;
    int32_t& stock = PageData::shareData()->boosters[k];
    switch (k) {
        case Booster::kCrossPiece:
        case Booster::kColourPiece:
        case Booster::kAreaPiece: {
            // An empty stock adds nothing and says so: a use that did nothing is no use.
            if (itemPool.size() > 24 || stock <= 0) return 0;
            mSaga* piece = makePiece(PieceKind::kBooster, kPieceFlag[k], POS::Zero());
            if (!piece) return 0;
            boardLayer->addChild(piece, DrawOrder::kPiece);
            itemPool.push_back(piece);
            --stock;
            listener_->boosterStockChanged();
            up_prop_num();
            return 1;
        }
        case Booster::kUpgrade:
            if (boosterArmed || boosterBusy || !matches.empty() || !activations.empty()) return 0;
            boosterArmed = 1;
            if (stock > 0) {
                --stock;
                listener_->boosterStockChanged();
            }
            prop_xz_b();
            return 1;
        case Booster::kDoubleScore:
            if (doubleScore >= Booster::kDoubleSeconds || stock <= 0) return 0;
            --stock;
            listener_->boosterStockChanged();
            doubleScore += Booster::kDoubleSeconds;
            hNode::s_fsPM(Sound::kDoubleScore);
            return 1;
        default:  // Booster::kShuffle
            if (boosterArmed || boosterBusy || !matches.empty() || !activations.empty() ||
                (shuffleStep >= 1 && shuffleStep <= 180) || stock <= 0 || specialPending())
                return 0;
            --stock;
            shuffleStep = 1;
            listener_->boosterStockChanged();
            unschedule(&mGame::my_up);
            everyFrame<&mGame::use_fush>();
            return 1;
    }
}

// A cleared cell still counting down to the special piece its match made: a shuffle now would
// refill the cell and the special would never appear.
bool mGame::specialPending() {
    for (const _gData& c : board)
        if (c.state == CellState::kCleared && c.nextType != PieceKind::kNone) return true;
    return false;
}

void mGame::up_prop_num() {
    int cross = 0, colour = 0, area = 0;
    for (int i = 0; i < itemPool.size(); ++i) {
        const mSaga* p = itemPool[i];
        if (!p || p->type != PieceKind::kBooster) continue;
        if (p->flag == Special::kCross) ++cross;
        else if (p->flag == Special::kColour) ++colour;
        else if (p->flag == Special::kArea) ++area;
    }
    listener_->queuedBoostersChanged(cross, colour, area);
}

// ---------------------------------------------------------------------------------------------
// The upgrade target

// A colour piece below the super piece, or a booster piece below the colour booster, becomes
// the next of its kind in place; anything else leaves the lights running.
bool mGame::upgradeAt(const POS& cell) {
    _gData& c = board[cell];
    mSaga* old = c.piece;
    if (!c.playable() || !old) return false;
    const bool colour = PieceKind::isColour(old->type) && old->flag < Special::kSuper;
    const bool booster = old->type == PieceKind::kBooster && old->flag < Special::kColour;
    if (!colour && !booster) return false;
    mSaga* upgraded = makePiece(old->type, old->flag + 1, cell);
    if (!upgraded) return false;
    boardLayer->addChild(upgraded, DrawOrder::kPiece);
    prop_xz_e();
    prop_ts(cell, old, upgraded);
    hNode::s_fsPM(Sound::kUpgrade);
    return true;
}

void mGame::propts_end() {
    boosterBusy = 0;
    settled = 1;
    hideMarkers();
    everyFrame<&mGame::my_up>();
    touchesHeld = false;
}

void mGame::stopBoosters() {
    unschedule(&mGame::use_fush);
    unschedule(glint::ScheduleKey(&mGame::propts_end));
    if (shuffleStep >= 1 && shuffleStep <= 192) shuffleStep = 0;
    boosterBusy = 0;
    touchesHeld = false;
    prop_xz_e();
    hideMarkers();
}

void mGame::hideMarkers() {
    for (mSaga* m : markers) {
        if (!m) continue;
        m->stopAllActions();
        m->setVisible(false);
    }
}
