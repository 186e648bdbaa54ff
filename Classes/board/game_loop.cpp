// mGame: the per-frame callbacks that run once the start-up sequence has finished.
#include "game.h"

#include "game_fx.h"
#include "hNode.h"
#include "kexovo.h"

#include "glint/actions.h"

void mGame::action_up(float) {
    for (int i = 0; i < disposals.size(); ++i) {
        _gAction& a = disposals[i];
        if (a.node && --a.frames <= 0) {
            dispose(static_cast<glint::Node*>(a.node));
            a.node = nullptr;
        }
    }
    while (!disposals.empty() && !disposals.front().node) disposals.pop_front();
    while (disposals.size() > BoardLimits::kQueueRoom && disposals.front().node) {
        dispose(static_cast<glint::Node*>(disposals.front().node));
        disposals.pop_front();
    }
    // The running-out tip, once an attempt; a tip refused for the moment (another tip just
    // showed) is tried again while the count still says so.
    if (used <= 1) budgetWarned = false;
    if (!budgetWarned && !bonusMode && used + (mode == LevelMode::kItems ? 5 : 10) == budget)
        budgetWarned = showTip(Tip::kRunningOut, kx_pos_mm(0, 0));
    listener_->boardCounters(score, used, goalA, goalB);
}

void mGame::warmPools() {
    // Every effect the board plays, the refill sounds 50-58 among them.
    for (int n : {Sound::kAreaEffect, Sound::kCrossEffect, Sound::kColourEffect, Sound::kUpgrade,
                  Sound::kShuffle, Sound::kPick, Sound::kSwap, Sound::kItemDrops,
                  Sound::kDoubleScore, Sound::kIceCracks, Sound::kIceGrows, Sound::kDelivery,
                  Sound::kMatch, Sound::kSpecialMade, Sound::kSuperMade})
        hNode::s_preloadPM(n);
    for (int k = 0; k < Sound::kLandings; ++k) hNode::s_preloadPM(Sound::kFirstLanding + k);
    while (burstCount < kMaxBursts) {
        bursts[burstCount] = PieceBurst::create();
        boardLayer->addChild(bursts[burstCount++], DrawOrder::kRaised);
    }
    particles.reserve("ptx.plist", fxLayer, DrawOrder::kEffect, 32);
    particles.reserve("bao.plist", fxLayer, DrawOrder::kEffect, 32);
    particles.reserve("flower.plist", fxLayer, DrawOrder::kEffect, 32, true);
    particles.reserve("sagaup.plist", fxLayer, DrawOrder::kEffect, 2);
    if (mode == LevelMode::kIce) particles.reserve("ice.plist", fxLayer, DrawOrder::kEffect, 16);
    // A score label lives 60 frames: a cleared board with double score shows two a cell.
    static constexpr int kLabels[2] = {160, 16};
    for (int big = 0; big < 2; ++big) {
        while (restingLabels[big].size() < kLabels[big])
            restingLabels[big].push_back(makeScoreLabel(big != 0));
    }
    for (int column = 0; column < 2; ++column)
        while (restingBeams[column].size() < 8) restingBeams[column].push_back(makeBeam(!column));
    // A tip shows for two seconds, at most one a second.
    while (restingTips.size() + unshownTips.size() < 3) unshownTips.push_back(makeTip());
    // The lights of the upgrade and the shuffle, and the blinks of the upgrade's markers.
    prepareLights();
    prepareMarkerBlinks();
    prepareHintMoves();
    // Pieces to renew as specials, ice and delivery marks before the first ones retire.
    while (retiredPieces.size() < 32) {
        mSaga* piece = mSaga::create(PieceKind::kFirstColour, Special::kPlain, POS::Zero());
        if (!piece) break;
        piece->retain();
        retiredPieces.push_back(piece);
    }
    // The engine keeps the records of finished animations for the next ones: animating every
    // piece and pooled node at once now gives it room for the busiest frame of play.
    // (The base class runs them, so a piece does not count them among its motions.)
    auto touch = [](glint::Node* node) {
        node->glint::Node::runAction(glint::DelayTime::create(0.f));
    };
    for (_gData& c : board)
        if (c.piece) touch(c.piece);
    for (int i = 0; i < piecePool.size(); ++i) touch(piecePool[i]);
    for (int big = 0; big < 2; ++big)
        for (int i = 0; i < restingLabels[big].size(); ++i) touch(restingLabels[big][i]);
    for (int i = 0; i < burstCount; ++i)
        for (glint::Node* part : bursts[i]->children()) touch(part);
    for (int i = 0; i < lightsMade; ++i) touch(lights[i]);
}

glint::Node* mGame::reclaim(int tag) {
    for (int i = 0; i < disposals.size(); ++i) {
        auto* node = static_cast<glint::Node*>(disposals[i].node);
        if (!node || node->tag() != tag || node->runningActionCount() != 0) continue;
        disposals[i].node = nullptr;
        return node;
    }
    return nullptr;
}

void mGame::queueDisposal(glint::Node* node, int frames) {
    // A burst of effects in one frame (a board cleared with double score) must neither overrun
    // the queue nor leave it at 197: the oldest go at once.
    while (disposals.size() >= BoardLimits::kQueueRoom) {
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
