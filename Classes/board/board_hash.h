// board_hash: the board's whole state mixed into a hash — what two runs of a level compare to
// prove they played alike (the golden games, the determinism tests, replays).
//
// It covers everything play depends on that can be read without changing it: every cell (its
// state, tile, countdown, the special it will get, the piece's kind and mark, the ice), the
// counters (score, used budget, goals, ice, double score, frame, the shuffle booster's step),
// the pools, the queues, the reshuffles, and the generator's next value (peeked, then put
// back).
#pragma once

#include "glint/hash.h"

class mGame;

// Mixes the board's state into h (a chain: hash after hash of one run).
void hashBoardState(glint::Fnv1a& h, mGame& board);
