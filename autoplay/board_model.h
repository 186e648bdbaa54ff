// board_model: the board as a player holds it in mind — the kinds and marks of the pieces, the
// holes, the ice, the exits and where refills come from — as plain data that a bot copies,
// tries a move on and plays forward, without touching the real board or the game's random
// stream.
//
//   BoardModel now = BoardModel::of(board);
//   now.listMoves(moves);                 // the swaps the game accepts, the taps that fire
//   BoardModel after = now;               // a copy
//   ModelOutcome o = after.play(moves[0], refill);
//
// What a move does follows the board's rules as a player learns them: a swap stands when it
// lines up three of a colour through one of its cells, or when one of the pair is a booster
// piece (the colour booster only with a colour) or a super piece; matches of 4, 5, 6 and more
// and crossing runs leave an area bomb, a colour bomb, a super piece and a cross bomb; effects
// clear a 3 x 3 block, a row and its column, or a colour, and chain through the specials they
// hit; ice under a cleared cell thins, then breaks; pieces fall down their columns (or along a
// shaped board's feeds) and drop items leave on the exit cells. Refills are unknown to a
// player: a Refill either leaves the cells unknown (nothing matches them) or samples colours
// from the bot's own generator, so a copy never draws from the game's generator.
//
// Depends on: the board controller (read only, to take the picture) and the board's terms.
#pragma once

#include "board/game.h"

#include <cstdint>
#include <random>
#include <vector>

struct BotMove;

// What a move did to a copy of the board.
struct ModelOutcome {
    int points = 0;          // score, as the board counts it
    int cleared = 0;         // pieces cleared
    int specialsMade = 0;    // special pieces left by matches
    int iceBroken = 0;       // thin ice broken (the ice goal)
    int iceThinned = 0;      // thick ice made thin
    int itemsDelivered = 0;  // drop items of the level's two kinds that left
    int itemRowsDown = 0;    // rows the level's drop items came down
    int cascades = 0;        // clearing passes after the first

    ModelOutcome& operator+=(const ModelOutcome& o);
};

// How a copy refills the cells that empty.
struct Refill {
    // Null: the new pieces are unknown (they match nothing, so only what is certain happens).
    std::mt19937* random = nullptr;
    int colours = 4;  // the palette the samples come from: colours 1..colours
};

class BoardModel {
  public:
    static constexpr int kCols = BoardLimits::kColumns;
    static constexpr int kRows = BoardLimits::kMaxRows;
    static constexpr int8_t kUnknown = -2;  // a refill not seen yet

    // The picture of the board as it shows now (read only).
    static BoardModel of(mGame& board);

    // Every move the game takes on the board as it stands: swaps that stand (orthogonal pairs,
    // diagonal pairs round a corner of holes) and taps that fire a piece. `out` is cleared.
    void listMoves(std::vector<BotMove>& out) const;
    // Whether the game takes the swap of a and b.
    bool swapStands(const POS& a, const POS& b) const;
    // Plays a move the game takes, to the end of its cascades.
    ModelOutcome play(const BotMove& move, const Refill& refill);

    int mode() const { return mode_; }
    int rows() const { return rows_; }
    int iceLeft() const;
    int kindAt(int x, int y) const { return in(x, y) ? kind_[x][y] : PieceKind::kNone; }
    int flagAt(int x, int y) const { return in(x, y) ? flag_[x][y] : 0; }
    int iceAt(int x, int y) const { return in(x, y) ? ice_[x][y] : 0; }
    bool playable(int x, int y) const { return in(x, y) && cell_[x][y]; }
    // Whether a drop item here is one the level asks for.
    bool wantedItem(int x, int y) const;
    // Rows a wanted drop item still has to come down, summed over the board.
    int itemRowsLeft() const;
    int colours() const { return colours_; }

  private:
    bool in(int x, int y) const { return x >= 0 && x < kCols && y >= 0 && y < rows_; }
    bool isColour(int x, int y) const { return in(x, y) && PieceKind::isColour(kind_[x][y]); }
    int run(int x, int y, int dx, int dy) const;
    bool matchesAt(int x, int y) const;
    // One pass: every run of three or more cleared, specials decided; false when none.
    bool clearMatches(const POS* swapped, int swappedCount, ModelOutcome& o);
    void fire(int x, int y, int effect, int colour, ModelOutcome& o);
    void clearCell(int x, int y, int colour, bool byEffect, ModelOutcome& o);
    void fall(const Refill& refill, ModelOutcome& o);
    void deliver(ModelOutcome& o);
    int8_t sample(const Refill& refill);

    int rows_ = 0;
    int mode_ = 0;
    int colours_ = 4;
    int itemKindA_ = -1, itemKindB_ = -1;
    int lastRefill_ = 0;
    int8_t kind_[kCols][kRows] = {};
    int8_t flag_[kCols][kRows] = {};
    int8_t ice_[kCols][kRows] = {};  // 0 none, 1 thin, 2 thick
    bool cell_[kCols][kRows] = {};
    bool exit_[kCols][kRows] = {};
    bool hasFeeds_ = false;
    POS feed_[kCols][kRows];  // the cell a cell takes its pieces from; (-3, -3): new pieces
    // Effects waiting to fire in this pass (cells and their effect and colour).
    struct Pending {
        int8_t x, y, effect, colour;
    };
    Pending pending_[BoardLimits::kMaxPositions * 2] = {};
    int pendingCount_ = 0;
    bool cleared_[kCols][kRows] = {};
};
