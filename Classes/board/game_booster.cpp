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
#include "screens/PageGame.h"

namespace {

// The booster piece flag of bar boosters 0, 1, 2: cross, colour, area.
constexpr int kPieceFlag[3] = {2, 3, 1};

}  // namespace

// ---------------------------------------------------------------------------------------------
// use_prop

int mGame::use_prop(int k) {
    if (k < 0 || k > 5) return 0;
    if (startBooster != 0) {
        // An introduction on the bar shows its booster at work, for free; nothing else acts.
        if (startBooster <= 3 || startBooster != k + 1) return 0;
        switch (startBooster) {
            case 4:
                boosterArmed = 1;
                prop_xz_b();
                break;
            case 5:
                doubleScore += 15;
                hNode::s_fsPM(17);
                break;
            case 6:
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
        case 0:
        case 1:
        case 2: {
            // An empty stock adds nothing and says so: a use that did nothing is no use.
            if (itemPool.size() > 24 || stock <= 0) return 0;
            mSaga* piece = makePiece(8, kPieceFlag[k], POS::Zero());
            if (!piece) return 0;
            boardLayer->addChild(piece, 20);
            itemPool.push_back(piece);
            --stock;
            PageGame::up_prop_num();
            up_prop_num();
            return 1;
        }
        case 3:
            if (boosterArmed || boosterBusy || !matches.empty() || !activations.empty()) return 0;
            boosterArmed = 1;
            if (stock > 0) {
                --stock;
                PageGame::up_prop_num();
            }
            prop_xz_b();
            return 1;
        case 4:
            if (doubleScore >= 15 || stock <= 0) return 0;
            --stock;
            PageGame::up_prop_num();
            doubleScore += 15;
            hNode::s_fsPM(17);
            return 1;
        default:
            if (boosterArmed || boosterBusy || !matches.empty() || !activations.empty() ||
                (shuffleStep >= 1 && shuffleStep <= 180) || stock <= 0 || specialPending())
                return 0;
            --stock;
            shuffleStep = 1;
            PageGame::up_prop_num();
            unschedule(&mGame::my_up);
            everyFrame<&mGame::use_fush>();
            return 1;
    }
}

// A cleared cell still counting down to the special piece its match made: a shuffle now would
// refill the cell and the special would never appear.
bool mGame::specialPending() {
    for (const _gData& c : board)
        if (c.state == 2 && c.nextType != -1) return true;
    return false;
}

void mGame::up_prop_num() {
    int cross = 0, colour = 0, area = 0;
    for (int i = 0; i < itemPool.size(); ++i) {
        const mSaga* p = itemPool[i];
        if (!p || p->type != 8) continue;
        if (p->flag == 2) ++cross;
        else if (p->flag == 3) ++colour;
        else if (p->flag == 1) ++area;
    }
    PageGame::setProp(cross, colour, area);
}

// ---------------------------------------------------------------------------------------------
// The upgrade target

// A colour piece below the super piece, or a booster piece below the colour booster, becomes
// the next of its kind in place; anything else leaves the lights running.
bool mGame::upgradeAt(const POS& cell) {
    _gData& c = board[cell];
    mSaga* old = c.piece;
    if (!c.playable() || !old) return false;
    const bool colour = old->type >= 1 && old->type <= 7 && old->flag < 4;
    const bool booster = old->type == 8 && old->flag < 3;
    if (!colour && !booster) return false;
    mSaga* upgraded = makePiece(old->type, old->flag + 1, cell);
    if (!upgraded) return false;
    boardLayer->addChild(upgraded, 20);
    prop_xz_e();
    prop_ts(cell, old, upgraded);
    hNode::s_fsPM(5);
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
