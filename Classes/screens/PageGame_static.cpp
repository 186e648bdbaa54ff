#include "PageGame.h"

PageGame* PageGame::pgame = nullptr;
int PageGame::m_count = 0;

void PageGame::setGameData(int, int, int, int) {
    if (!pgame) return;
}

void PageGame::setProp(int, int, int) {
    if (!pgame) return;
}

void PageGame::up_prop_num() {
    if (!pgame) return;
}

void PageGame::end_ts() {
    if (!pgame) return;
}

void PageGame::begin_ts(int) {
    if (!pgame) return;
}

bool PageGame::takeEndOfLevel() {
    if (!pgame) return false;
    return false;
}

void PageGame::showDoubleScore(bool) {
    if (!pgame) return;
}

void PageGame::wheelLost() {
    if (!pgame) return;
}
