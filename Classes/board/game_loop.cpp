// mGame: the per-frame callbacks that run once the start-up sequence has finished.
#include "game.h"

#include "game_fx.h"
#include "kexovo.h"
#include "screens/PageGame.h"

void mGame::action_up(float) {
    for (int i = 0; i < disposals.size(); ++i) {
        _gAction& a = disposals[i];
        if (a.node && --a.frames <= 0) {
            dispose(static_cast<glint::Node*>(a.node));
            a.node = nullptr;
        }
    }
    while (!disposals.empty() && !disposals.front().node) disposals.pop_front();
    while (disposals.size() > 196 && disposals.front().node) {
        dispose(static_cast<glint::Node*>(disposals.front().node));
        disposals.pop_front();
    }
    // The running-out tip, once an attempt; a tip refused for the moment (another tip just
    // showed) is tried again while the count still says so.
    if (used <= 1) budgetWarned = false;
    if (!budgetWarned && !bonusMode && used + (mode == 2 ? 5 : 10) == budget)
        budgetWarned = showTip(6, kx_pos_mm(0, 0));
    PageGame::setGameData(score, used, goalA, goalB);
}

void mGame::queueDisposal(glint::Node* node, int frames) {
    // A burst of effects in one frame (a board cleared with double score) must neither overrun
    // the queue nor leave it at 197: the oldest go at once.
    while (disposals.size() >= 196) {
        if (auto* old = static_cast<glint::Node*>(disposals.front().node)) dispose(old);
        disposals.pop_front();
    }
    disposals.push_back(_gAction{node, frames});
}

void mGame::dispose(glint::Node* node) {
    // Score labels, tips and beams rest to be shown again, special pieces retire; everything
    // else leaves the effect layer.
    switch (node->tag()) {
        case kLabelTag:
        case kBigLabelTag: {
            auto* label = static_cast<ScoreLabel*>(node);
            hc_queue<ScoreLabel*>& resting = restingLabels[node->tag() == kBigLabelTag ? 1 : 0];
            label->rest();
            if (!resting.full()) return resting.push_back(label);
            break;
        }
        case kTipTag: {
            auto* tip = static_cast<TipSprite*>(node);
            tip->rest();
            if (!restingTips.full()) return restingTips.push_back(tip);
            break;
        }
        case kRowBeamTag:
        case kColumnBeamTag: {
            auto* beam = static_cast<BeamSprite*>(node);
            hc_queue<BeamSprite*>& resting = restingBeams[node->tag() == kColumnBeamTag ? 1 : 0];
            beam->rest();
            if (!resting.full()) return resting.push_back(beam);
            break;
        }
        case kRetiringTag: return retire(static_cast<mSaga*>(node));
        default: break;
    }
    node->removeFromParent();
}

mSaga* mGame::makePiece(int type, int flag, const POS& pos) {
    if (retiredPieces.empty()) return mSaga::create(type, flag, pos);
    mSaga* piece = retiredPieces.pop_front();
    piece->renew(type, flag, pos);
    // The queue's reference goes to the frame's pool, as a new piece's would.
    piece->autorelease();
    return piece;
}

void mGame::retire(mSaga* piece) {
    if (!piece) return;
    piece->stopAllActions();
    if (retiredPieces.full()) return piece->removeFromParent();
    piece->retain();
    piece->removeFromParent();
    retiredPieces.push_back(piece);
}
