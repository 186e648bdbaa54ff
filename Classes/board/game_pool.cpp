// mGame: recycling pieces that leave the board, and the rings that carry them out.
#include "game.h"

#include <utility>
#include <vector>

void mGame::_gpush(mSaga* piece, bool keep) {
    lastMoveFrame = frame;
    if (!piece) return;
    // Room is made before the push, so the pool stays below 197: with a piece at rest, the
    // front or the back one if it is, else the first from the front. Pieces still moving are
    // kept (a shuffle carries specials out to the front of the pool, and they must come back);
    // only a pool of moving pieces at its capacity gives up its front one.
    if (piecePool.size() >= BoardLimits::kQueueRoom) {
        int drop = -1;
        if (piecePool.front()->actions == 0) drop = 0;
        else if (piecePool.back()->actions == 0) drop = piecePool.size() - 1;
        for (int i = 1; drop < 0 && i < piecePool.size() - 1; ++i)
            if (piecePool[i]->actions == 0) drop = i;
        if (drop < 0 && piecePool.size() >= hc_queue<mSaga*>::kCapacity - 1) drop = 0;
        if (drop == piecePool.size() - 1) {
            retire(piecePool.pop_back());
        } else if (drop >= 0) {
            for (int i = drop; i > 0; --i) std::swap(piecePool[i], piecePool[i - 1]);
            retire(piecePool.pop_front());
        }
    }
    // Booster pieces wait for their turn to drop in with the drop items.
    const bool item =
        piece->type == PieceKind::kDropItem || (keep && piece->type == PieceKind::kBooster);
    const bool special = carriesEffect(piece->type, piece->flag);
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
        fxLayer->addChild(piece, DrawOrder::kRetiring);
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
