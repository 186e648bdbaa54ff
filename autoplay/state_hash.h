// state_hash: the state of the running level as one number, for replays to prove that they
// play the same frames. It covers which page runs, the screen around the board (level clock,
// stars, the shown score and budget, the panel) and the board's whole state as the board hashes
// it (board/board_hash.h: every cell, the counters, pools and queues, the generator's next
// value), with its start-up step and bonus run.
//
// Depends on: the in-level screen (PageGame) and its board.
#pragma once

#include <cstdint>

// The hash of the in-level screen that runs now (a fixed value when there is none).
uint64_t levelStateHash();
