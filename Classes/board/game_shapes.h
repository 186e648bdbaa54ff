// game_shapes: the board shapes of the five variants, the 13-pattern shape table and the refill
// sources of shaped boards.
//
// A shape is built from the level, the mode, the board's height and the framework's generator
// (kx_rand), before any tile exists, so the shape rules can be checked without a scene. Every
// draw happens in a fixed order; the same generator state gives the same shape.
//
// Variants: 0 random holes, 1 a pattern of the table with punched holes and refill sources,
// 2 a 7 x 7 square, 3 pattern 8, 10 or 12 with cells added, 4 pattern 9 with cells removed.
#pragma once

#include "game_board.h"

// The shape table: 13 patterns of 13 rows of 9 characters ('+' cell, '-' or '_' hole), stored
// as 10-byte NUL-terminated rows.
struct mData {
    static constexpr int kPatterns = 13;
    static constexpr int kPatternRows = 13;
    static constexpr int kRowBytes = 10;
    // Pattern n (130 bytes, row 0 first); pattern 0 for n out of range.
    static const char* game_str_back(int n);
};

struct BoardShape {
    int rows = BoardLimits::kMinRows;
    int pattern = -1;  // the table pattern used, -1 for variants 0 and 2
    // '+' for a cell, anything else a hole; [row from the bottom][column].
    char grid[BoardLimits::kMaxRows][BoardLimits::kColumns] = {};
    // Refill sources (variant 1 only): the cell each cell is refilled from; (-3, -3) = new
    // pieces enter there.
    FeedMap feeds;

    bool cell(const POS& p) const {
        return p.x >= 0 && p.x < BoardLimits::kColumns && p.y >= 0 && p.y < rows &&
               grid[p.y][p.x] == '+';
    }
    int cellCount() const;

    // The shape of `variant` for a board of `rows` rows. `shuffled` (every position in a random
    // order, `count` of them) decides where variant 0 tries its holes.
    static BoardShape generate(int variant, int mode, int level, int rows, const POS* shuffled,
                               int count);
    // Variant 1 with a given table pattern (0-12): the copy, the punched holes of `level` and the
    // refill sources.
    static BoardShape fromPattern(int pattern, int level, int rows);

    // Cells fed with new pieces, and playable cells that feed no other cell (from the refill
    // sources; none for a shape without them).
    void flowEnds(PosSet& spawnCells, PosSet& exitCells) const;

  private:
    void randomHoles(int mode, int level, const POS* shuffled, int count);
    void patternWithFeeds(int level);
    void buildPattern(int level);
    void square();
    void patternWithAddedCells(int level);
    void patternWithRemovedCells(int level);
};
