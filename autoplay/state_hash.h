// state_hash: the state of the running level as one number, for replays to prove that they
// play the same frames. It covers what play changes: every cell (state, countdowns, ice, the
// piece's kind, mark and exact position, moving pieces included), the board's counters (frame,
// start-up step, score, used budget, goals, reshuffles, pools) and the screen around it (level
// clock, stars, the panel, which page runs).
//
// Depends on: the in-level screen (PageGame) and its board.
#pragma once

#include <cstdint>

// The hash of the in-level screen that runs now (a fixed value when there is none).
uint64_t levelStateHash();
