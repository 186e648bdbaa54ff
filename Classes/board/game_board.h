// game_board: the board's plain data — cells, the cell map, position sets, refill sources and
// match records — held in fixed arrays so that nothing in the board's loops touches the heap.
//
// Positions on a board (9 columns, at most 13 rows, at most 128 positions) have the dense index
// row * 9 + column, which grows in POS order (row first, then column). Every container here
// iterates in that order, so "the first cell of a set" is the lowest row's leftmost cell.
//
// Positions off the board read as holes: the cell map hands out a fresh default cell for them
// (no tile, no piece, state -1), and writes to it are forgotten at the next such lookup.
#pragma once

#include "game_terms.h"
#include "h_class.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

class mSaga;

// ---------------------------------------------------------------------------------------------
// Limits

struct BoardLimits {
    static constexpr int kColumns = 9;
    static constexpr int kCellSize = 80;  // a cell's width and height in design units
    static constexpr int kEntryRow = 15;  // the row above the board that refills drop in from
    static constexpr int kMinRows = 9;
    static constexpr int kMaxRows = 13;
    static constexpr int kMaxPositions = 128;
    static_assert(kColumns * kMaxRows <= kMaxPositions);
    // The piece pool and the disposal queue make room before they pass this many entries, so
    // they stay below 197.
    static constexpr int kQueueRoom = 196;

    static constexpr int index(const POS& p) { return p.y * kColumns + p.x; }
    static constexpr POS position(int index) { return POS(index % kColumns, index / kColumns); }
};

// ---------------------------------------------------------------------------------------------
// _gData: one board cell

struct _gData {
    mSaga* tile = nullptr;         // background tile; flag -1 marks a hole; null = not on the board
    mSaga* piece = nullptr;        // the piece lying in the cell
    mSaga* cover = nullptr;        // ice (kind 10), drawn above the piece
    mSaga* marker = nullptr;       // spawn / exit marker (kind 11) of mode 2
    int type = PieceKind::kNone;   // cached kind of the piece
    int state = CellState::kHole;  // hole, idle, matched, cleared, empty or arriving
    int nextType = -1;             // kind to create when the countdown ends, -1 = none
    int nextFlag = 0;
    int countdown = -1;    // ticks before a cleared cell is finalised, -1 = idle
    int iceTimer = 0;      // ticks before thin ice thickens again
    int settle = 0;        // ticks an arrived piece still counts as moving
    bool vacated = false;  // emptied by its piece falling on (a fall looks past two such)
    POS pos;               // where the cell is (set by the map)

    // Whether the cell is part of the board's shape (a tile that is not a hole).
    bool playable() const;
    // With refresh, recomputes type from the piece (-1 for a hole or no piece); returns type.
    int getType(bool refresh);
    // Puts a piece in the cell (a different piece there leaves the scene) on the board layer at
    // draw order 20.
    void add_b(mSaga* newPiece);
    // Puts a cover in the cell the same way, at draw order 1212122.
    void add_c(mSaga* newCover);
    // Exchanges the two cells' pieces and refreshes both type caches.
    void swap_b(_gData& other);
    // Snaps the piece to the cell (draw order 19 - row) and shows it at full opacity, scale 1.
    void reset_b(bool visible);
    // Snaps the piece to the cell without touching its looks.
    void reset_pb();
    // Takes the source cell's piece, which moves here in 0.1 s (source empties, this settles).
    void getFrom612(_gData& source);
    // Places a new piece into the cell (refills, reshuffles), moving in when animated.
    void push_b(mSaga* newPiece, bool animated);
};

// ---------------------------------------------------------------------------------------------
// PosSet: an ordered set of board positions (a bit per dense index)

class PosSet {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = POS;
        using difference_type = std::ptrdiff_t;
        using pointer = const POS*;
        using reference = POS;

        POS operator*() const { return BoardLimits::position(index_); }
        iterator& operator++() {
            index_ = set_->nextFrom(index_ + 1);
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator!=(const iterator& o) const { return index_ != o.index_; }
        bool operator==(const iterator& o) const { return index_ == o.index_; }

      private:
        friend class PosSet;
        iterator(const PosSet* set, int index) : set_(set), index_(index) {}
        const PosSet* set_;
        int index_;
    };

    // False (nothing stored) for a position off the largest board.
    bool insert(const POS& p) {
        if (!onBoard(p)) return false;
        int i = BoardLimits::index(p);
        uint64_t bit = uint64_t(1) << (i & 63);
        bool fresh = !(words_[i >> 6] & bit);
        words_[i >> 6] |= bit;
        return fresh;
    }
    void erase(const POS& p) {
        if (onBoard(p))
            words_[BoardLimits::index(p) >> 6] &= ~(uint64_t(1) << (BoardLimits::index(p) & 63));
    }
    bool contains(const POS& p) const {
        if (!onBoard(p)) return false;
        int i = BoardLimits::index(p);
        return (words_[i >> 6] >> (i & 63)) & 1;
    }
    int size() const { return std::popcount(words_[0]) + std::popcount(words_[1]); }
    bool empty() const { return (words_[0] | words_[1]) == 0; }
    void clear() { words_[0] = words_[1] = 0; }
    // The k-th position in order (POS::Zero() past the end).
    POS nth(int k) const {
        for (POS p : *this)
            if (k-- == 0) return p;
        return POS::Zero();
    }
    iterator begin() const { return iterator(this, nextFrom(0)); }
    iterator end() const { return iterator(this, kEnd); }
    PosSet& operator|=(const PosSet& o) {
        words_[0] |= o.words_[0];
        words_[1] |= o.words_[1];
        return *this;
    }
    bool operator==(const PosSet& o) const = default;

  private:
    static constexpr int kEnd = BoardLimits::kMaxPositions;
    static constexpr bool onBoard(const POS& p) {
        return p.x >= 0 && p.x < BoardLimits::kColumns && p.y >= 0 && p.y < BoardLimits::kMaxRows;
    }
    int nextFrom(int i) const {
        for (; i < kEnd; i = (i | 63) + 1) {
            uint64_t w = words_[i >> 6] >> (i & 63);
            if (w) return i + std::countr_zero(w);
        }
        return kEnd;
    }
    uint64_t words_[2] = {0, 0};
};

// ---------------------------------------------------------------------------------------------
// CellMap: every cell of the board, by position

class CellMap {
  public:
    CellMap() { setRows(0); }
    // Resets every cell and sets the board's height (columns are always 9).
    void setRows(int rows);
    int rows() const { return rows_; }

    bool contains(const POS& p) const {
        return p.x >= 0 && p.x < BoardLimits::kColumns && p.y >= 0 && p.y < rows_;
    }
    // The cell at p; a fresh hole for a position off the board.
    _gData& operator[](const POS& p) {
        if (contains(p)) return cells_[BoardLimits::index(p)];
        outside_ = _gData();
        outside_.pos = p;
        return outside_;
    }
    // Cells in POS order.
    _gData* begin() { return cells_; }
    _gData* end() { return cells_ + rows_ * BoardLimits::kColumns; }

  private:
    _gData cells_[BoardLimits::kMaxPositions];
    _gData outside_;
    int rows_ = 0;
};

// ---------------------------------------------------------------------------------------------
// FeedMap: for shaped boards, the cell each cell is refilled from

class FeedMap {
  public:
    // (-3, -3) as the source: new pieces enter at the cell.
    void set(const POS& cell, const POS& source) {
        cells_.insert(cell);
        if (cells_.contains(cell)) sources_[BoardLimits::index(cell)] = source;
    }
    // The source of a cell, or null when the cell has none recorded.
    const POS* find(const POS& cell) const {
        return cells_.contains(cell) ? &sources_[BoardLimits::index(cell)] : nullptr;
    }
    const PosSet& cells() const { return cells_; }
    bool empty() const { return cells_.empty(); }
    int size() const { return cells_.size(); }
    void clear() { cells_.clear(); }

  private:
    PosSet cells_;
    POS sources_[BoardLimits::kMaxPositions];
};

// ---------------------------------------------------------------------------------------------
// Match records

// One match: its horizontal and vertical runs (each empty unless 3 or more long) and its centre.
struct MatchRecord {
    PosSet horizontal;
    PosSet vertical;
    POS centre;
};

// The matches found and not yet cleared (a record claims at least 3 of at most 117 cells).
class MatchList {
  public:
    static constexpr int kCapacity = 48;
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    // A new record at the end; null (reported) when the list is full.
    MatchRecord* add() {
        if (count_ == kCapacity) {
            h_assert("Classes/game", "MatchList::add", __LINE__);
            return nullptr;
        }
        records_[count_] = MatchRecord();
        return &records_[count_++];
    }
    MatchRecord& operator[](int i) { return records_[i]; }
    MatchRecord* begin() { return records_; }
    MatchRecord* end() { return records_ + count_; }

  private:
    MatchRecord records_[kCapacity];
    int count_ = 0;
};
