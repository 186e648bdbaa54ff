// mGame: recycling pieces that leave the board, and the rings that carry them out.
#include "game.h"

#include <vector>

void mGame::_gpush(mSaga* piece, bool keep) {
    lastMoveFrame = frame;
    if (!piece) return;
    // Room is made before the push, so the pool never reaches 197.
    if (piecePool.size() >= 196) {
        mSaga* dropped = nullptr;
        if (piecePool.front()->actions == 0) dropped = piecePool.pop_front();
        else if (piecePool.back()->actions == 0) dropped = piecePool.pop_back();
        else dropped = piecePool.pop_front();  // its vanishing is cut short
        if (dropped) retire(dropped);
    }
    // Booster pieces wait for their turn to drop in with the drop items.
    const bool item = piece->type == 9 || (keep && piece->type == 8);
    const bool special = piece->type >= 1 && piece->type <= 8 && piece->flag != 0;
    if (keep) {
        if (item) itemPool.push_front(piece);
        else if (special) piecePool.push_front(piece);
        else piecePool.push_back(piece);
    } else if (item) {
        itemPool.push_back(piece);
    } else if (special) {
        // A special piece is not used again: it finishes its effect on the effect layer.
        piece->retain();
        piece->removeFromParent(false);
        fxLayer->addChild(piece, -8000);
        piece->release();
        piece->setTag(kRetiringTag);
        queueDisposal(piece, 60);
    } else {
        piecePool.push_rand(piece);
    }
    if (piece->pos != POS::Zero()) {
        _gData& c = board[piece->pos];
        if (c.piece == piece) c.piece = nullptr;
    }
}

void mGame::upRotate(int ringIndex, bool forward) {
    hc_queue<POS>& r = rings[ringIndex];
    const int n = r.size();
    for (int i = 0; i < n; ++i) {
        mSaga* piece = board[r[i]].piece;
        if (!piece) continue;
        std::vector<glint::Point> path;
        path.reserve(19);
        for (int k = 1; k <= 19; ++k) path.push_back(ptp(r.wrap(forward ? i + k : i - k)));
        piece->runAction(glint::Spawn::create(
            {glint::Sequence::create(
                 {glint::CatmullRomTo::create(1.f, std::move(path)), glint::Place::create(m_outp)}),
             glint::FadeOut::create(1.f)}));
        _gpush(piece, false);
    }
}
