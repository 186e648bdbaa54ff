/*
 * Watches a live board and records each broken rule as text. check() walks the cells to gather the
 * pieces they hold, tests that list against itself and the pools, and then compares the score and
 * the drop items with the call before. Since lastScore_ and items_ carry over between calls, one
 * checker belongs to one board and is called after each frame.
 */
#include "board_invariants.h"

#include "board_bot.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string at(const POS& p) {
    char text[24];
    std::snprintf(text, sizeof text, "(%d,%d)", p.x, p.y);
    return text;
}

}  // namespace

// Starting from the board's present score lets a checker join a game already under way.
BoardInvariants::BoardInvariants(mGame& board) : board_(board), lastScore_(board.scoreOf()) {}

bool BoardInvariants::settledBoard(mGame& board) { return BoardBot::boardStill(board); }

// With no exits set, the lowest playable cell of the column delivers: if y = 0 is a hole and y = 1
// is not, only y = 1 counts.
bool BoardInvariants::deliveryCell(const POS& p) {
    const PosSet& exits = board_.exitCellSet();
    if (!exits.empty()) return exits.contains(p);
    for (int y = 0; y < mGame::ghigh; ++y)
        if (board_.cell(POS(p.x, y)).playable()) return y == p.y;
    return false;
}

void BoardInvariants::fail(uint64_t frame, const std::string& what) {
    // Past 64 the texts stop but the count goes on, which keeps a long failing run from piling up
    // strings.
    if (violations_.size() < kKeep)
        violations_.push_back("frame " + std::to_string(frame) + ": " + what);
    ++count_;
}

void BoardInvariants::check(uint64_t frame) {
    mGame& b = board_;
    // Every piece of a cell, to find one held twice.
    std::vector<const mSaga*> held;
    held.reserve(BoardLimits::kMaxPositions);
    // A reshuffle and the shuffle booster empty the board on purpose (and an upgrade replaces a
    // piece in place); it is whole again when they end.
    const bool carriedOut = b.isReshuffling() || b.boosterBusyOf();
    const bool settled = b.started() && !carriedOut && settledBoard(b);
    if (settled) ++settledChecks_;
    std::unordered_map<const mSaga*, POS> items;

    for (int y = 0; y < mGame::ghigh; ++y) {
        for (int x = 0; x < mGame::gwith; ++x) {
            const POS p(x, y);
            _gData& c = b.cell(p);
            if (c.state < CellState::kHole || c.state > CellState::kArriving)
                fail(frame, "cell " + at(p) + " in state " + std::to_string(c.state));
            if (!c.playable()) {
                if (c.piece) fail(frame, "hole " + at(p) + " holds a piece");
                continue;
            }
            if (!c.piece) {
                if (settled) fail(frame, "settled cell " + at(p) + " has no piece");
                continue;
            }
            held.push_back(c.piece);
            if (c.piece->parent() != b.pieceLayer())
                fail(frame, "piece of " + at(p) + " is not on the board layer");
            if (settled && c.piece->pos != p)
                fail(frame, "settled cell " + at(p) + " holds the piece of " + at(c.piece->pos));
            if (c.piece->type == PieceKind::kDropItem) items[c.piece] = p;
        }
    }
    // Sorting puts a piece held twice next to itself, and binary_search() below relies on it too.
    std::sort(held.begin(), held.end());
    if (std::adjacent_find(held.begin(), held.end()) != held.end())
        fail(frame, "a piece lies in two cells");
    for (hc_queue<mSaga*>* pool : {&b.piecePoolQueue(), &b.itemPoolQueue()}) {
        if (pool->size() >= 197)
            fail(frame, "a pool holds " + std::to_string(pool->size()) + " pieces");
        for (int i = 0; i < pool->size(); ++i)
            if (std::binary_search(held.begin(), held.end(), (*pool)[i]))
                fail(frame, "a piece is in a cell and a pool");
    }
    if (b.disposalCount() >= 197)
        fail(frame, "the disposal queue holds " + std::to_string(b.disposalCount()));

    const int score = b.scoreOf();
    // A fall to 0 passes only while usedOf() is 0 as well, which is how a restart looks.
    if (score < lastScore_ && !(score == 0 && b.usedOf() == 0)) {
        fail(frame,
             "score went down from " + std::to_string(lastScore_) + " to " + std::to_string(score));
    }
    lastScore_ = score;

    for (const auto& [item, cell] : items_) {
        if (items.count(item) || carriedOut || b.initStepOf() <= 121) continue;
        // A swap and a delivery can happen in one frame: the item's own position tells where it
        // left from, as long as it is still in the item pool (otherwise it is gone altogether).
        const hc_queue<mSaga*>& pool = b.itemPoolQueue();
        bool pooled = false;
        for (int i = 0; i < pool.size() && !pooled; ++i) pooled = pool[i] == item;
        // The pool search has to come first: item->pos may be read only once the pointer is known
        // to be in the pool, since a piece found nowhere may no longer exist.
        if (!pooled) fail(frame, "drop item last seen at " + at(cell) + " no longer exists");
        else if (!deliveryCell(item->pos))
            fail(frame,
                 "drop item left the board at " + at(item->pos) + " without being delivered");
    }
    // The items found now are the ones the next call must account for.
    items_ = std::move(items);
}
