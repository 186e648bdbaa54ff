// mGame: swap input — one touch at a time turned into drag swaps, tap-tap swaps and pieces fired
// by a tap — and chick_good, which decides whether a swap stands.
//
// Index: touches · chick_dwon · chick_move and the hole redirect · chick_up · chick_good.
#include "game.h"

#include "hNode.h"

#include "glint/actions.h"

#include <cstdlib>

namespace {

bool onBoard(const POS& p) {
    return p.x >= 0 && p.x < mGame::gwith && p.y >= 0 && p.y < mGame::ghigh;
}

bool isSuperPiece(const mSaga* p) {
    return PieceKind::isColour(p->type) && p->flag == Special::kSuper;
}

}  // namespace

void mGame::showSpinnerAt(const POS& cell) {
    spinner->setPosition(ptp(cell));
    spinner->setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Touches

bool mGame::touchBegan(glint::Touch* touch, glint::Event*) {
    if (!settled || bonusMode || touchesHeld) return false;
    const POS cell = ptp(convertTouchToNodeSpace(touch));
    // A start-booster introduction and an armed booster take touches their own way; the board
    // makes no swap meanwhile.
    if (startBooster != 0) return introTouchBegan(cell);
    if (!onBoard(cell)) return false;
    lastMoveFrame = frame;
    if (boosterArmed) {
        // Whichever booster was pressed since, an armed upgrade waits for its piece: the armed
        // state is the upgrade's alone.
        upgradeAt(cell);
        return false;
    }
    if (chick_dwon(cell) == 1) return true;
    tipRing->setVisible(false);
    return false;
}

void mGame::touchMoved(glint::Touch* touch, glint::Event*) {
    const glint::Point at = convertTouchToNodeSpace(touch);
    if (startBooster != 0) return introTouchMoved(at, ptp(at));
    POS f = ptp(at);
    if (f != touchCell && onBoard(f) && !board[f].playable()) {
        // Dragging onto a hole beside a corner means the piece diagonally behind it.
        setTpos(touchCell, Neighbourhood::kBlock);
        auto hole = [this](int i) { return !board[tpos[i]].playable(); };
        auto piece = [this](int i) { return board[tpos[i]].piece != nullptr; };
        const int dx = f.x - touchCell.x, dy = f.y - touchCell.y;
        int to = 0;
        if (dx == 0 && dy == -1) to = hole(4) && piece(1) ? 1 : (hole(6) && piece(3) ? 3 : 0);
        else if (dx == -1 && dy == 0) to = hole(2) && piece(1) ? 1 : (hole(8) && piece(7) ? 7 : 0);
        else if (dx == 1 && dy == 0) to = hole(8) && piece(9) ? 9 : (hole(2) && piece(3) ? 3 : 0);
        else if (dx == 0 && dy == 1) to = hole(4) && piece(7) ? 7 : (hole(6) && piece(9) ? 9 : 0);
        if (to) f = tpos[to];
    }
    chick_move(f);
    if (dragArmed && f == touchCell) {
        // Inside its own cell the piece follows the finger.
        if (mSaga* p = board[touchCell].piece) p->setPosition(at);
        spinner->setPosition(at);
    } else {
        tipRing->setVisible(false);
    }
}

void mGame::touchEnded(glint::Touch* touch, glint::Event*) {
    if (startBooster != 0) return introTouchEnded();
    const POS cell = ptp(convertTouchToNodeSpace(touch));
    if (onBoard(cell)) chick_up(cell);
}

void mGame::touchCancelled(glint::Touch*, glint::Event*) {
    // A drag taken away by the system must not leave its piece under the lost finger.
    if (!dragArmed) return;
    dragArmed = 0;
    if (mSaga* p = board[touchCell].piece) p->setPos(touchCell, true);
    spinner->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// chick_dwon

int mGame::chick_dwon(const POS& cell) {
    _gData& c = board[cell];
    if (!c.piece || c.state != CellState::kIdle) return 0;
    touchCell = cell;
    mSaga* piece = c.piece;
    // Boosters of the area and cross effects and super pieces fire at a tap; that is a move.
    if (piece->type == PieceKind::kBooster &&
        (piece->flag == Special::kArea || piece->flag == Special::kCross)) {
        if (mode == LevelMode::kItems) ++used;
        activations.push_back(_cData{cell, Special::kUndecidedColour, piece->flag});
        return 0;
    }
    if (isSuperPiece(piece)) {
        if (mode == LevelMode::kItems) ++used;
        activations.push_back(_cData{cell, piece->type, Special::kCross});
        return 0;
    }
    if (selectionFlag) {
        _gData& selected = board[pairCell];
        if (selected.piece && selected.state == CellState::kIdle) {
            dragArmed = 0;
            const int r = chick_good();
            if (r == 0) {
                pairCell = touchCell;
                showSpinnerAt(touchCell);
                return 0;
            }
            if (r == 1) {
                selectionFlag = 0;
                spinner->setVisible(false);
                if (mode == LevelMode::kItems) ++used;
                hNode::s_fsPM(Sound::kSwap);
                return 0;
            }
        }
        selectionFlag = 0;
    }
    hNode::s_fsPM(Sound::kPick);
    dragArmed = 1;
    pairCell = touchCell;
    showSpinnerAt(touchCell);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// chick_move

void mGame::chick_move(const POS& cell) {
    if (!dragArmed || cell == touchCell) return;
    dragArmed = 0;
    mSaga* touched = board[touchCell].piece;
    if (onBoard(cell)) {
        pairCell = cell;
        const int r = chick_good();
        if (r == 1) {
            selectionFlag = 0;
            spinner->setVisible(false);
            if (mode == LevelMode::kItems) ++used;
            hNode::s_fsPM(Sound::kSwap);
            return;
        }
        // Not a pair: the piece goes home; refused: it bounced home already. Either way it
        // stays selected for a second tap.
        if (r == -1 && touched) touched->setPos(touchCell, true);
    } else if (touched) {
        // Off the board: home again (the move is replaced, a special's pulse goes on).
        touched->setPos(touchCell, true);
    }
    pairCell = touchCell;
    selectionFlag = 1;
    showSpinnerAt(touchCell);
}

// ---------------------------------------------------------------------------------------------
// chick_up

void mGame::chick_up(const POS&) {
    if (!dragArmed) return;
    selectionFlag = 1;
    pairCell = touchCell;
    showSpinnerAt(touchCell);
    if (mSaga* p = board[touchCell].piece) p->setPos(touchCell, true);
}

// ---------------------------------------------------------------------------------------------
// chick_good

void mGame::bounce(mSaga* a, mSaga* b) {
    const glint::Point pa = ptp(a->pos), pb = ptp(b->pos);
    a->runBounce(pb, pa);
    b->runBounce(pa, pb);
}

bool mGame::swapCombination(const POS& self, const POS& partner, bool partnerMatched) {
    mSaga* p = board[self].piece;
    mSaga* q = board[partner].piece;
    if (!p || !q) return false;
    if (p->type == PieceKind::kBooster) {
        const bool colourPartner = PieceKind::isColour(q->type);
        // The colour booster needs a colour to clear.
        if (p->flag == Special::kColour && !colourPartner) return false;
        const int colour =
            colourPartner ? q->type : (partnerMatched ? Special::kUndecidedColour : q->type);
        activations.push_back(_cData{self, colour, p->flag});
        return true;
    }
    if (isSuperPiece(p)) {
        activations.push_back(_cData{self, p->type, Special::kSuper});
        return true;
    }
    return false;
}

int mGame::chick_good() {
    if (!onBoard(pairCell) || !onBoard(touchCell)) {
        h_assert("Classes/game", "chick_good", 1327);
        return -1;
    }
    const int dx = pairCell.x - touchCell.x, dy = pairCell.y - touchCell.y;
    bool pair = std::abs(dx) + std::abs(dy) == 1;
    if (std::abs(dx) == 1 && std::abs(dy) == 1) {
        // A diagonal swap goes round a corner of holes only.
        pair = roundsHoleCorner(touchCell, dx, dy);
    }
    if (!pair) return -1;
    _gData& a = board[touchCell];
    _gData& b = board[pairCell];
    if (!a.piece || !b.piece) return -1;
    // A cell taken by a match (or being cleared) since the finger went down is no partner: its
    // piece belongs to the clearing now.
    auto free = [](const _gData& c) {
        return c.state == CellState::kIdle || c.state == CellState::kArriving;
    };
    if (!free(a) || !free(b)) return -1;
    if (a.piece->type == b.piece->type &&
        (a.piece->type != PieceKind::kDropItem || a.piece->flag == b.piece->flag)) {
        bounce(a.piece, b.piece);
        return 0;
    }

    a.swap_b(b);
    bool touchMatched = false, pairMatched = false;
    if (a.type != PieceKind::kDropItem && findGood(touchCell)) {
        matches[matches.size() - 1].centre = touchCell;
        touchMatched = true;
    }
    if (b.type != PieceKind::kDropItem && findGood(pairCell)) {
        matches[matches.size() - 1].centre = pairCell;
        pairMatched = true;
    }
    bool stands = touchMatched || pairMatched;
    if (touchMatched != pairMatched) {
        swapCombination(touchMatched ? pairCell : touchCell, touchMatched ? touchCell : pairCell,
                        true);
    } else if (!stands) {
        const bool first = swapCombination(touchCell, pairCell, false);
        const bool second = swapCombination(pairCell, touchCell, false);
        stands = first || second;
    }
    if (stands) {
        a.piece->setPos(touchCell, true);
        b.piece->setPos(pairCell, true);
        return 1;
    }
    a.swap_b(b);
    bounce(a.piece, b.piece);
    return 0;
}
