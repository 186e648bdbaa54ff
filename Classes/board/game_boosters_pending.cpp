// mGame: the bar's entries into the board until the boosters' board side arrives — every use
// is refused, and the end of an introduction starts play (this unit then goes).
#include "game.h"

#include "record/PageData.h"

int mGame::use_prop(int) { return 0; }

void mGame::end_ts() {
    if (startBooster == 0) return;
    PlayerRecord& r = *PageData::shareData();
    r.tipsDone |= 1u << startBooster;
    r.tipsDue &= ~(1u << startBooster);
    startBooster = 0;
    schedule(&mGame::my_up);
}
