// mGame: the per-frame callbacks that run once the start-up sequence has finished.
#include "game.h"

#include "PageGame.h"

void mGame::my_up(float) {
    // Clearing, countdowns, falling, refills, matching, ice, hints and the level clock run
    // here once play lands; until then the board holds still and counts its frames.
    ++frame;
}

void mGame::action_up(float) {
    for (int i = 0; i < disposals.size(); ++i) {
        _gAction& a = disposals[i];
        if (a.node && --a.frames <= 0) {
            static_cast<glint::Node*>(a.node)->removeFromParent();
            a.node = nullptr;
        }
    }
    while (!disposals.empty() && !disposals.front().node) disposals.pop_front();
    while (disposals.size() > 196 && disposals.front().node) {
        static_cast<glint::Node*>(disposals.front().node)->removeFromParent();
        disposals.pop_front();
    }
    PageGame::setGameData(score, used, goalA, goalB);
}
