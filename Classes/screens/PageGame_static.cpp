// PageGame: the static entries through which the board reaches the live screen.
#include "PageGame.h"

#include "KXLabelBMFont.h"

// Passes the board's calls on to the live screen through pgame, which the scene factory sets and
// the destructor clears. Without a screen these entries do nothing, and takeEndOfLevel answers
// false.
PageGame* PageGame::pgame = nullptr;
int PageGame::m_count = 0;

void PageGame::setGameData(int score, int used, int counter1, int counter2) {
    if (pgame) pgame->_setGameData(score, used, counter1, counter2);
}

void PageGame::setProp(int q0, int q1, int q2) {
    if (!pgame) return;
    pgame->_setProp(q0, 0);
    pgame->_setProp(q1, 1);
    pgame->_setProp(q2, 2);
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

bool PageGame::takeEndOfLevel() {
    if (!pgame) return false;
    PageGame& g = *pgame;
    switch (g.endState) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 9:
        case 16:
            // Moves on to a state with no case here, 1 to 2 or 16 to 17, so an ending opens its
            // panel once.
            ++g.endState;
            g.holdBoard();
            g.OverLayer();
            return true;
        default: return false;
    }
}

void PageGame::showDoubleScore(bool on) {
    if (pgame && pgame->doubleBadge) pgame->doubleBadge->setVisible(on);
}

void PageGame::wheelLost() {
    if (!pgame) return;
    pgame->panelKind = 3;
    // 32 has no case in takeEndOfLevel, so no second panel follows.
    pgame->endState = 32;
    pgame->OverLayer();
}
