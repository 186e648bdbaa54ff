// mGame: the per-frame callbacks that run once the start-up sequence has finished.
#include "game.h"

#include "PageGame.h"
#include "game_fx.h"
#include "kexovo.h"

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
    if (!budgetWarned && !bonusMode && used + (mode == 2 ? 5 : 10) == budget) budgetWarned = showTip(6, kx_pos_mm(0, 0));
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
    // Score labels rest to be shown again; everything else leaves the effect layer.
    if (node->tag() == kLabelTag || node->tag() == kBigLabelTag) {
        auto* label = static_cast<ScoreLabel*>(node);
        hc_queue<ScoreLabel*>& resting = restingLabels[node->tag() == kBigLabelTag ? 1 : 0];
        label->rest();
        if (!resting.full()) return resting.push_back(label);
    }
    node->removeFromParent();
}
