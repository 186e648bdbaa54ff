// board_invariants: the rules a board must keep in play, checked after every frame.
//
// At every frame: no piece in two cells or in a cell and a pool at once, every piece in a cell
// lies on the board layer, cell states stay within -1..4, the pools and the disposal queue stay
// below 197 entries, the score never goes down (except to 0 on a restart), and a drop item
// leaves the board only where items are delivered or while a reshuffle or the shuffle booster
// carries every piece out.
// On a settled board (every cell idle, nothing waiting to clear): every playable cell holds
// exactly one piece whose board position is its cell, and holes hold none.
//
// Depends on: the board controller (mGame) only.
#pragma once

#include "board/game.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class BoardInvariants {
  public:
    // Violations kept in full; more are counted only.
    static constexpr size_t kKeep = 64;

    explicit BoardInvariants(mGame& board);

    // Checks the board after frame `frame` (a number for the reports).
    void check(uint64_t frame);
    // Whether every playable cell is idle and nothing waits to be cleared or fired.
    static bool settledBoard(mGame& board);

    const std::vector<std::string>& violations() const { return violations_; }
    size_t violationCount() const { return count_; }
    bool clean() const { return count_ == 0; }
    // Settled frames checked so far.
    uint64_t settledChecks() const { return settledChecks_; }

  private:
    void fail(uint64_t frame, const std::string& what);
    bool deliveryCell(const POS& p);

    mGame& board_;
    int lastScore_ = 0;
    std::unordered_map<const mSaga*, POS> items_;  // drop items on the board, by last cell
    std::vector<std::string> violations_;
    size_t count_ = 0;
    uint64_t settledChecks_ = 0;
};
