// mGame: the end-of-level bonus run — once the goal is reached every refill comes from a
// sequence that opens with a booster piece and mixes in special pieces, booster pieces on the
// board fire by themselves (the match finder asks for them), and the board plays on until it
// has settled with nothing left to clear.
#include "game.h"

#include "kexovo.h"

namespace {

int anyColour() { return static_cast<int>(kx_rand() % 7) + 1; }

}  // namespace

mSaga* mGame::bonusPop() {
    // A piece placed nowhere yet, on the board layer.
    auto newPiece = [this](int kind, int flag) {
        mSaga* piece = makePiece(kind, flag, POS::Zero());
        if (piece) boardLayer->addChild(piece, DrawOrder::kPiece);
        return piece;
    };
    const unsigned n = ++bonusCount;
    if (n == 1) return newPiece(PieceKind::kBooster, Special::kArea);
    if (n <= 40 && n % 8 == 2) {
        const int kind = static_cast<int>(kx_rand() & 7) + 1;
        const int flag = static_cast<int>(kx_rand() % 3) + 1;
        return newPiece(kind, flag);
    }
    if (n <= 60) {
        // An empty pool gives a new piece, as a busy one does: the run must not run dry.
        if (piecePool.empty()) return newPiece(anyColour(), Special::kPlain);
        mSaga* front = piecePool.pop_front();
        if (front->actions == 0) return front;
        front->removeFromParent();
        return newPiece(anyColour(), Special::kPlain);
    }
    if (n <= 100) {
        const int colour = bonusColour;
        bonusColour = bonusColour % 7 + 1;
        return newPiece(colour, Special::kPlain);
    }
    return newPiece(anyColour(), Special::kPlain);
}

void mGame::bonusPraise() {
    // Praise for the cascades of the run: the one time tips are shown while the won flag is up.
    if (!matches.empty()) {
        ++bonusPraiseCount;
        int tip = -1;
        if (bonusPraiseCount > 3) tip = static_cast<int>((kx_rand() & 1) + 4);
        else if (bonusPraiseCount >= 2) tip = static_cast<int>(kx_rand() % 6);
        if (tip >= 0) showTip(tip, kx_pos_mm(0, 0));
    } else if (static_cast<int>(frame - lastMoveFrame) <= 2) {
        bonusPraiseCount = 0;
    }
}
