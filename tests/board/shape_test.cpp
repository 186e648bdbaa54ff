// Board shapes: the table patterns on boards of every height, punched holes, refill sources and
// the fixed shapes of variants 0 and 2.
#include "board/game_shapes.h"
#include "kexovo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The shape as text, top board row first ('+' cell, '.' hole).
std::vector<std::string> rowsOf(const BoardShape& s) {
    std::vector<std::string> out;
    for (int y = s.rows - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < BoardLimits::kColumns; ++x) row += s.cell(POS(x, y)) ? '+' : '.';
        out.push_back(row);
    }
    return out;
}

std::vector<POS> everyPosition(int rows) {
    std::vector<POS> all;
    for (int i = 0; i < rows * BoardLimits::kColumns; ++i) all.push_back(BoardLimits::position(i));
    return all;
}

TEST(Shape, PatternsKeepTheirEndsAndGrowFromTheMiddle) {
    // Pattern 2 has a different row at every height, so the copy order shows.
    const std::vector<std::string> nine = {"...+++...", "..+++++..", ".+++++++.",
                                           "+++++++++", ".+++++++.", "+++++++++",
                                           ".+++++++.", "..+++++..", "...+++..."};
    EXPECT_EQ(rowsOf(BoardShape::fromPattern(2, 0, 9)), nine);
    const std::vector<std::string> thirteen = {
        "...+++...", "..+++++..", ".+++++++.", "+++++++++", ".+++++++.", "..+++++..", ".+++++++.",
        "..+++++..", ".+++++++.", "+++++++++", ".+++++++.", "..+++++..", "...+++..."};
    EXPECT_EQ(rowsOf(BoardShape::fromPattern(2, 0, 13)), thirteen);
    // 11 rows: pattern rows 0-5 and 8-12.
    std::vector<std::string> eleven = rowsOf(BoardShape::fromPattern(2, 0, 11));
    EXPECT_EQ(eleven[5], "..+++++..");
    EXPECT_EQ(eleven[6], ".+++++++.");
}

TEST(Shape, TaperedTopRowsAreFedFromTheSlope) {
    BoardShape s = BoardShape::fromPattern(0, 0, 9);
    // The top row's three cells are where new pieces enter.
    for (int x = 3; x <= 5; ++x) EXPECT_EQ(*s.feeds.find(POS(x, 8)), POS::Zero()) << x;
    // Column 2 of the second row: holes left, above-left and above, cells right and above-right.
    ASSERT_NE(s.feeds.find(POS(2, 7)), nullptr);
    EXPECT_EQ(*s.feeds.find(POS(2, 7)), POS(3, 8));
    EXPECT_EQ(*s.feeds.find(POS(6, 7)), POS(5, 8));  // the mirror image
    EXPECT_EQ(s.feeds.find(POS(1, 7)), nullptr);     // a hole has no source
    EXPECT_EQ(s.feeds.size(), s.cellCount());

    PosSet spawn, exits;
    s.flowEnds(spawn, exits);
    EXPECT_EQ(spawn.size(), 3);
    EXPECT_TRUE(exits.contains(POS(0, 0)));
    EXPECT_FALSE(exits.contains(POS(4, 8)));
}

TEST(Shape, ColumnPatternsAreFedStraightDown) {
    BoardShape s = BoardShape::fromPattern(5, 0, 9);  // rows 2, 4, 7, 10 have holes in columns 3-5
    for (POS p : s.feeds.cells()) {
        const POS& src = *s.feeds.find(p);
        if (src == POS::Zero()) continue;
        EXPECT_EQ(src.x, p.x);
        EXPECT_GT(src.y, p.y);
        EXPECT_TRUE(s.cell(src));
        for (int y = p.y + 1; y < src.y; ++y) EXPECT_FALSE(s.cell(POS(p.x, y))) << "skipped a cell";
    }
}

TEST(Shape, LaterLevelsPunchHolesButNeverEmptyTheBottomRows) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        kx_srand(seed);
        for (int pattern : {0, 3, 6, 11}) {
            BoardShape plain = BoardShape::fromPattern(pattern, 20, 11);
            BoardShape punched = BoardShape::fromPattern(pattern, 89, 11);
            EXPECT_LT(punched.cellCount(), plain.cellCount())
                << "pattern " << pattern << " seed " << seed;
            EXPECT_GE(punched.cellCount(), plain.cellCount() - ((89 % 15) / 3 + 1 + 2)) << pattern;
        }
    }
}

TEST(Shape, TheSquareSitsInTheMiddleOfEveryHeight) {
    for (int rows = 9; rows <= 13; ++rows) {
        BoardShape s = BoardShape::generate(2, 2, 50, rows, nullptr, 0);
        int h = (rows - 9) / 2;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(s.cell(POS(x, y)), x >= 1 && x <= 7 && y > h && y < h + 8)
                    << x << "," << y << " of " << rows;
        EXPECT_EQ(s.cellCount(), 49);
        EXPECT_TRUE(s.feeds.empty());
    }
}

TEST(Shape, RandomHolesStayWithinTheLevelsLimit) {
    // A position becomes a hole with a chance of 1 in 8, so small limits are reached on some
    // boards and large ones only bound the count.
    struct Case {
        int mode, level, limit;
        bool reached;
    };
    const Case cases[] = {{0, 0, 0, true}, {2, 0, 0, true},     {0, 1, 2, true},   {2, 3, 1, true},
                          {0, 4, 4, true}, {1, 104, 20, false}, {2, 104, 10, true}};
    for (const Case& c : cases) {
        int most = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            kx_srand(seed);
            std::vector<POS> order = everyPosition(11);
            BoardShape s = BoardShape::generate(0, c.mode, c.level, 11, order.data(),
                                                static_cast<int>(order.size()));
            int holes = 99 - s.cellCount();
            EXPECT_LE(holes, c.limit) << "mode " << c.mode << " level " << c.level;
            most = std::max(most, holes);
        }
        if (c.reached) {
            EXPECT_EQ(most, c.limit)
                << "reached on some board: mode " << c.mode << " level " << c.level;
        }
    }
}

}  // namespace

namespace {

bool patternCell(int pattern, int row, int column) {
    return mData::game_str_back(pattern)[row * mData::kRowBytes + column] == '+';
}

// Variant 3: nine pattern rows, bottom row first (one row up on boards taller than 10), and a
// few cells added to them; everything else is a hole.
TEST(Shape, VariantThreeAddsCellsToItsNineRows) {
    struct Case {
        int level, added;
    };  // the most cells pattern 8 may gain (pattern 10: 2 fewer)
    for (const Case& c : {Case{0, 6}, Case{13, 6}, Case{14, 2}, Case{50, 5}, Case{104, 2}}) {
        for (int rows = 9; rows <= 13; ++rows) {
            const int offset = rows <= 10 ? 0 : 1;
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                kx_srand(seed);
                BoardShape s = BoardShape::generate(3, 0, c.level, rows, nullptr, 0);
                ASSERT_TRUE(s.pattern == 8 || s.pattern == (c.level > 49 ? 10 : 12)) << s.pattern;
                const int most =
                    s.pattern == 8 ? c.added : (s.pattern == 10 ? std::max(0, c.added - 2) : 0);
                int added = 0;
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < 9; ++x) {
                        const int i = y - offset;
                        const std::string where = std::to_string(x) + "," + std::to_string(y) +
                                                  " rows " + std::to_string(rows) + " level " +
                                                  std::to_string(c.level);
                        if (i < 0 || i > 8) {
                            EXPECT_FALSE(s.cell(POS(x, y))) << where;
                        } else if (patternCell(s.pattern, i, x)) {
                            EXPECT_TRUE(s.cell(POS(x, y))) << where;
                        } else {
                            added += s.cell(POS(x, y));
                        }
                    }
                EXPECT_LE(added, most) << "pattern " << s.pattern << " level " << c.level;
                EXPECT_TRUE(s.feeds.empty());
            }
        }
    }
}

// Variant 4: pattern 9 upside down (pattern row j on board row rows - 1 - j); early levels of a
// thirty open up to n of its holes, later ones close exactly -n of its cells.
TEST(Shape, VariantFourOpensOrClosesTheLevelsCount) {
    struct Case {
        int level, n;
    };
    const Case cases[] = {{0, 5},   {12, 1},  {15, 0}, {18, -1},
                          {29, -4}, {57, -4}, {95, 3}, {104, -1}};
    for (const Case& c : cases) {
        for (int rows = 9; rows <= 13; ++rows) {
            int base = 0;
            for (int j = 0; j < rows; ++j)
                for (int x = 0; x < 9; ++x) base += patternCell(9, j, x);
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                kx_srand(seed);
                BoardShape s = BoardShape::generate(4, 2, c.level, rows, nullptr, 0);
                EXPECT_EQ(s.pattern, 9);
                for (int j = 0; j < rows; ++j)
                    for (int x = 0; x < 9; ++x) {
                        const bool was = patternCell(9, j, x), is = s.cell(POS(x, rows - 1 - j));
                        // Opening never closes a cell, closing never opens a hole.
                        if (c.n >= 0 && was) {
                            EXPECT_TRUE(is) << x << "," << j << " level " << c.level;
                        }
                        if (c.n <= 0 && !was) {
                            EXPECT_FALSE(is) << x << "," << j << " level " << c.level;
                        }
                    }
                if (c.n < 0) {
                    EXPECT_EQ(s.cellCount(), base + c.n) << "level " << c.level << " rows " << rows;
                } else {
                    EXPECT_LE(s.cellCount(), base + c.n) << "level " << c.level << " rows " << rows;
                }
            }
        }
    }
}

// Pattern 11 feeds its rows sideways, left to right on even rows and right to left on odd ones.
TEST(Shape, PatternElevenRunsItsRowsAsConveyors) {
    for (int rows = 9; rows <= 13; ++rows) {
        BoardShape s = BoardShape::fromPattern(11, 0, rows);
        for (int y = 0; y < rows; ++y) {
            const bool even = y % 2 == 0;
            const int entry = even ? 0 : 8, end = even ? 8 : 0;
            ASSERT_NE(s.feeds.find(POS(entry, y)), nullptr) << y;
            EXPECT_EQ(*s.feeds.find(POS(entry, y)), POS::Zero()) << y;
            EXPECT_EQ(s.feeds.find(POS(end, y)), nullptr)
                << "row " << y << " ends without a source";
            for (int x = 1; x <= 7; ++x) {
                ASSERT_NE(s.feeds.find(POS(x, y)), nullptr) << x << "," << y;
                EXPECT_EQ(*s.feeds.find(POS(x, y)), POS(even ? x - 1 : x + 1, y)) << x << "," << y;
            }
        }
        PosSet spawn, exits;
        s.flowEnds(spawn, exits);
        for (POS p : spawn) EXPECT_EQ(p.x, p.y % 2 == 0 ? 0 : 8) << p.x << "," << p.y;
        EXPECT_FALSE(spawn.empty());
        // The ends of the rows feed no cell: they are exits, with or without a source.
        for (int y = 0; y < rows; ++y) {
            const POS end(y % 2 == 0 ? 8 : 0, y);
            if (s.cell(end)) {
                EXPECT_TRUE(exits.contains(end)) << end.x << "," << end.y;
            }
        }
    }
}

}  // namespace
