// PageGame: what the board reports (the screen is its listener), and the static entries through
// which the rest of the game reaches the live screen.
#include "PageGame.h"

#include "KXLabelBMFont.h"
#include "PageFush.h"
#include "kexovo.h"

// Passes the board's calls on to the live screen through pgame, which the scene factory sets and
// the destructor clears. Without a screen these entries do nothing, and takeEndOfLevel answers
// false.
PageGame* PageGame::pgame = nullptr;
int PageGame::m_count = 0;

// ---------------------------------------------------------------------------------------------
// The board's reports

void PageGame::boardCounters(int score, int used, int goalA, int goalB) {
    _setGameData(score, used, goalA, goalB);
}

void PageGame::boosterStockChanged() { up_myts(); }

void PageGame::queuedBoostersChanged(int cross, int colour, int area) {
    _setProp(cross, 0);
    _setProp(colour, 1);
    _setProp(area, 2);
}

void PageGame::introductionStarted(int booster) { _begin_ts(booster); }

void PageGame::introductionEnded() { _end_ts(); }

bool PageGame::boardAtRest() {
    if (!attempt_.takePendingEnd()) return false;
    holdBoard();
    OverLayer();
    return true;
}

void PageGame::doubleScoreChanged(bool on) {
    if (doubleBadge) doubleBadge->setVisible(on);
}

void PageGame::boardDead() { kx_push_scene_from_normal(PageFush::__scene1()); }

// ---------------------------------------------------------------------------------------------
// Static entries

void PageGame::setGameData(int score, int used, int counter1, int counter2) {
    if (pgame) pgame->_setGameData(score, used, counter1, counter2);
}

void PageGame::setProp(int q0, int q1, int q2) {
    if (pgame) pgame->queuedBoostersChanged(q0, q1, q2);
}

void PageGame::up_prop_num() {
    if (pgame) pgame->up_myts();
}

void PageGame::end_ts() {
    if (pgame) pgame->_end_ts();
}

void PageGame::begin_ts(int j) {
    if (pgame) pgame->_begin_ts(j);
}

bool PageGame::takeEndOfLevel() { return pgame && pgame->boardAtRest(); }

void PageGame::showDoubleScore(bool on) {
    if (pgame) pgame->doubleScoreChanged(on);
}

void PageGame::wheelLost() {
    // Once the goal is reached the level is won: a dead board in the bonus run is reshuffled
    // and the run goes on to the won panel, whatever the wheel drew.
    if (!pgame || !pgame->attempt_.loseOnWheel()) return;
    pgame->panelKind = PanelKind::kLost;
    pgame->OverLayer();
}
