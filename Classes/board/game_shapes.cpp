// Index: shape table · variant dispatch · variant 0 · variant 1 (copy, punching, sources) ·
// variants 2-4 · flow ends.
#include "game_shapes.h"

#include "kexovo.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kCols = BoardLimits::kColumns;

// ---------------------------------------------------------------------------------------------
// Shape table

constexpr char kFull[] = "+++++++++";
constexpr char kNone[] = "---------";

struct PatternRows {
    const char* row[mData::kPatternRows];
};

const PatternRows kPatternRowsTable[mData::kPatterns] = {
    {{"___+++___", "__+++++__", "_+++++++_", kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull,
      kFull, kFull}},
    {{kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, "_+++++++_",
      "__+++++__", "___+++___"}},
    {{"___+++___", "__+++++__", "_+++++++_", kFull, "_+++++++_", "__+++++__", "_+++++++_",
      "__+++++__", "_+++++++_", kFull, "_+++++++_", "__+++++__", "___+++___"}},
    {{kFull, "+-+++++++", "++++-++++", "++++-++++", "++++-++++", "+++--++++", "++++--+++",
      "++++-++++", "++++-++++", "++++-++++", kFull, "++++++-++", kFull}},
    {{kFull, "++-+++-++", kFull, "++-+++-++", "++++-++++", kFull, "++-+++-++", kFull, "++-+++-++",
      kFull, "++-+++-++", "++++-++++", kFull}},
    {{kFull, kFull, "+++---+++", kFull, "+++---+++", kFull, kFull, "+++---+++", kFull, kFull,
      "+++---+++", kFull, kFull}},
    {{kFull, "++++-++++", "++++-++++", "++-----++", "++++-++++", "+++---+++", "++-----++",
      "+++---+++", "++++-++++", "++++-++++", "+-++-++-+", kFull, kFull}},
    {{"-+++++++-", "-+++++++-", "-+++++++-", "-+++++++-", "-+++++++-", kNone, kNone, kNone, kNone,
      kNone, kNone, kNone, kNone}},
    {{kFull, "+++---+++", "+-+++++-+", "++++-++++", "+-+-+-+-+", "+-+-+-+-+", "+-+++++-+",
      "++++-++++", kFull, kNone, kNone, kNone, kNone}},
    {{"++++-++++", "-++++++++", "++++++-++", "++-++++++", "++++++++-", "-+++-++++", "+++++-+++",
      "++-++++++", "+++++++-+", "++++-+++-", "+++-+++++", "++++++-++", "+-+++-+++"}},
    {{kFull, kFull, kFull, "+++---+++", "+++---+++", "+++---+++", kFull, kFull, kFull, kNone, kNone,
      kNone, kNone}},
    {{"+++-+-+++", "++++-++++", "++-+++-++", kFull, "+++-+-+++", "++-+-+-++", "++-+++-++",
      "+-+++++-+", "+-+++++-+", "++-+++-++", "+++-+-+++", "++++-++++", kFull}},
    {{kFull, kFull, kFull, "++++-++++", "+++-+-+++", "++++-++++", kFull, kFull, kFull, kNone, kNone,
      kNone, kNone}},
};

// The stored form: 13 NUL-terminated rows of 10 bytes per pattern.
struct StoredTable {
    char bytes[mData::kPatterns][mData::kPatternRows * mData::kRowBytes];
    StoredTable() {
        for (int n = 0; n < mData::kPatterns; ++n)
            for (int r = 0; r < mData::kPatternRows; ++r)
                std::memcpy(bytes[n] + r * mData::kRowBytes, kPatternRowsTable[n].row[r],
                            mData::kRowBytes);
    }
};

const StoredTable& storedTable() {
    static const StoredTable table;
    return table;
}

// A pattern copied out of the table, one row per pattern row.
struct Rows {
    char row[mData::kPatternRows][mData::kRowBytes];
    explicit Rows(int pattern) { std::memcpy(row, mData::game_str_back(pattern), sizeof row); }
};

int countCells(const char* row) {
    int n = 0;
    for (int c = 0; c < kCols; ++c) n += row[c] == '+';
    return n;
}

}  // namespace

const char* mData::game_str_back(int n) {
    if (n < 0 || n >= kPatterns) n = 0;
    return storedTable().bytes[n];
}

int BoardShape::cellCount() const {
    int n = 0;
    for (int y = 0; y < rows; ++y) n += countCells(grid[y]);
    return n;
}

// ---------------------------------------------------------------------------------------------
// Variant dispatch

BoardShape BoardShape::generate(int variant, int mode, int level, int rows, const POS* shuffled,
                                int count) {
    BoardShape s;
    s.rows = rows < BoardLimits::kMinRows
                 ? BoardLimits::kMinRows
                 : (rows > BoardLimits::kMaxRows ? BoardLimits::kMaxRows : rows);
    std::memset(s.grid, '-', sizeof s.grid);
    switch (variant) {
        case 0: s.randomHoles(mode, level, shuffled, count); break;
        case 1: s.patternWithFeeds(level); break;
        case 2: s.square(); break;
        case 3: s.patternWithAddedCells(level); break;
        case 4: s.patternWithRemovedCells(level); break;
        default: break;  // no shape: every position is a hole
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Variant 0: holes at random places of the shuffled order, at most sqrt(L) (mode 2) or sqrt(4L)

void BoardShape::randomHoles(int mode, int level, const POS* shuffled, int count) {
    std::memset(grid, '+', sizeof grid);
    int limit = static_cast<int>(
        std::sqrt(static_cast<double>(mode == LevelMode::kItems ? level : 4 * level)));
    int holes = 0;
    for (int i = 0; i < count && holes < limit; ++i) {
        const POS& p = shuffled[i];
        if ((kx_rand() & 0xFFFF) <= 8210 && p.y >= 0 && p.y < rows && p.x >= 0 && p.x < kCols) {
            grid[p.y][p.x] = '-';
            ++holes;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Variant 1: a table pattern, extra holes from level 21 on, and where each cell is refilled from

namespace {

// The copy of a pattern on a board of `rows` rows, indexed from the top board row (t = 0).
struct Copy {
    int rows;
    char row[BoardLimits::kMaxRows][mData::kRowBytes];

    bool cell(int t, int c) const {
        return t >= 0 && t < rows && c >= 0 && c < kCols && row[t][c] == '+';
    }
    POS at(int t, int c) const { return POS(c, rows - 1 - t); }
};

// The top four and bottom four pattern rows, and the middle ones a board of that height has
// room for (4, then 8, 5, 7 and 6), in pattern order.
Copy copyPattern(int pattern, int rows) {
    static constexpr int kMiddleByHeight[5] = {4, 8, 5, 7, 6};
    bool take[mData::kPatternRows] = {true,  true,  true, true, false, false, false,
                                      false, false, true, true, true,  true};
    for (int k = 0; k < rows - 8; ++k) take[kMiddleByHeight[k]] = true;
    Copy copy{rows, {}};
    const char* src = mData::game_str_back(pattern);
    int t = 0;
    for (int j = 0; j < mData::kPatternRows; ++j)
        if (take[j]) std::memcpy(copy.row[t++], src + j * mData::kRowBytes, mData::kRowBytes);
    return copy;
}

void punchHoles(Copy& copy, int level) {
    const int rows = copy.rows;
    int n = level > 39 ? (level % 15) / 3 + (rows - 9) / 2 + 2 : (level % 15) / 5 + 1;
    while (n > 0) {
        uint32_t r = kx_rand();
        int t0 = static_cast<int>(r % static_cast<uint32_t>(rows));
        uint32_t o = r >> 4;
        bool punched = false;
        for (int visited = 0; visited < rows && !punched && n > 0; ++visited) {
            int t = (t0 + visited) % rows;
            char* row = copy.row[t];
            int cells = countCells(row);
            if (cells < 6) continue;
            if (cells == 9) {
                int c = static_cast<int>(o % 9);
                if (row[c] == '+') row[c] = '-', punched = true;
            } else if (cells == 8) {
                int c = static_cast<int>(o % 7);
                if (row[c] == '+' && row[c + 1] == '+' && row[c + 2] == '+')
                    row[c + 1] = '-', punched = true;
            } else if (t >= rows - 3) {
                // The bottom rows keep their few cells, but the draw still spends the hole now
                // and then, so that narrow shapes do not go on forever.
                if ((kx_rand() & 0x3FFF) <= 8191) --n;
            } else {
                int c = static_cast<int>(o & 3);
                if (row[c + 1] == '+' && row[c + 2] == '+' && row[c + 3] == '+')
                    row[c + 3] = '-', punched = true;
            }
        }
        if (!punched) return;
        --n;
    }
}

// Nearest cell straight above (t, c), searching from `from` rows up to `to` rows up.
const POS* straightUp(const Copy& copy, int t, int c, int from, int to, POS& out) {
    for (int k = from; k <= to; ++k)
        if (copy.cell(t - k, c)) return &(out = copy.at(t - k, c));
    return nullptr;
}

// The first column where row t and the row above differ, walking from `first` towards `last`;
// -1 when they agree.
int firstDifference(const Copy& copy, int t, int first, int last) {
    int step = first <= last ? 1 : -1;
    for (int j = first; j != last + step; j += step)
        if (copy.cell(t, j) != copy.cell(t - 1, j)) return j;
    return -1;
}

// Refill source of a cell of patterns 0-2 (tapered ends): pieces slide diagonally along the
// slopes so the narrow rows still fill.
POS taperedSource(const Copy& copy, int t, int c) {
    if (t == 0) return POS::Zero();
    const POS U = copy.at(t - 1, c), UL = copy.at(t - 1, c - 1), UR = copy.at(t - 1, c + 1);
    const bool u = copy.cell(t - 1, c), ul = copy.cell(t - 1, c - 1), ur = copy.cell(t - 1, c + 1);
    const bool l = copy.cell(t, c - 1), r = copy.cell(t, c + 1);
    POS up;
    auto randomDiagonal = [&]() { return (kx_rand() >> (c / 2)) & 1 ? UL : UR; };

    if (c == 0) return u ? U : UR;
    if (c == kCols - 1) return u ? U : UL;

    if (l && r && ul && ur) {
        if (c >= 3 && c <= 5) return u ? U : randomDiagonal();
        int j = c <= 2 ? firstDifference(copy, t, 0, c - 1)
                       : firstDifference(copy, t, kCols - 1, c + 1);
        if (j < 0) return u ? U : (c <= 2 ? UR : UL);
        bool here = copy.cell(t, j);
        if (c <= 2) return here ? UR : UL;
        return here ? UL : UR;
    }
    if (l && r) {
        if (u) {
            if (ul) return c <= 5 ? U : UL;
            if (ur) return c <= 2 ? UR : U;
            return U;
        }
        if (ul) return UL;
        if (ur) return UR;
        if (straightUp(copy, t, c, 2, t - 1, up)) return up;
        return POS::Zero();
    }
    if (l || r) {
        if (c >= 3 && c <= 5 && u) return U;
        // Left neighbour only: prefer the right diagonal, the gap side; and the mirror.
        const bool first = l ? ur : ul, last = l ? ul : ur;
        if (first) return l ? UR : UL;
        if (u) return U;
        if (last) return l ? UL : UR;
        if (straightUp(copy, t, c, 2, t - 1, up)) return up;
        return l ? copy.at(t, c - 1) : copy.at(t, c + 1);
    }
    if (u) return U;
    if (ul && ur) {
        if (c <= 2) return UR;
        if (c >= 6) return UL;
        return randomDiagonal();
    }
    if (ul) return UL;
    if (ur) return UR;
    if (straightUp(copy, t, c, 2, t - 1, up)) return up;
    return POS::Zero();
}

}  // namespace

void BoardShape::patternWithFeeds(int level) {
    const int f = level / 15;
    if (f == 0) {
        pattern = static_cast<int>(kx_rand() % 3);
        if (pattern == 2) pattern = 3;
    } else if (f == 1) {
        pattern = static_cast<int>(kx_rand() & 3);
    } else if (f <= 3) {
        pattern = static_cast<int>(kx_rand() % 6);
    } else if (f <= 5) {
        pattern = static_cast<int>(kx_rand() % 7);
    } else {
        pattern = static_cast<int>(kx_rand() & 7);
        if (pattern == 7) pattern = 11;
    }
    buildPattern(level);
}

BoardShape BoardShape::fromPattern(int pattern, int level, int rows) {
    BoardShape s = generate(-1, 0, level, rows, nullptr, 0);
    s.pattern = pattern < 0 || pattern >= mData::kPatterns ? 0 : pattern;
    s.buildPattern(level);
    return s;
}

void BoardShape::buildPattern(int level) {
    Copy copy = copyPattern(pattern, rows);
    if (level > 20) punchHoles(copy, level);

    for (int t = 0; t < rows; ++t) {
        for (int c = 0; c < kCols; ++c) {
            grid[rows - 1 - t][c] = copy.row[t][c] == '+' ? '+' : '-';
            if (!copy.cell(t, c)) continue;
            if (pattern >= 3 && pattern <= 6) {
                POS up;
                feeds.set(copy.at(t, c), straightUp(copy, t, c, 1, t, up) ? up : POS::Zero());
            } else if (pattern <= 2) {
                feeds.set(copy.at(t, c), taperedSource(copy, t, c));
            }
        }
    }

    if (pattern == 11) {
        // Sideways conveyors, alternating direction row by row. Holes get a source too, so a
        // cell fed across a hole takes the piece beyond it.
        for (int y = 0; y < rows; ++y) {
            bool even = (y & 1) == 0;
            feeds.set(POS(even ? 0 : kCols - 1, y), POS::Zero());
            for (int c = 1; c <= kCols - 2; ++c) feeds.set(POS(c, y), POS(even ? c - 1 : c + 1, y));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Variants 2-4

void BoardShape::square() {
    const int h = (rows - 9) / 2;
    for (int y = h + 1; y < h + 8; ++y)
        for (int c = 1; c <= 7; ++c) grid[y][c] = '+';
}

void BoardShape::patternWithAddedCells(int level) {
    if (kx_rand() & 0x80) pattern = 8;
    else pattern = level > 49 ? 10 : 12;
    int n = pattern == 8 ? 6 : (pattern == 10 ? 4 : 0);
    if (level > 13) n -= (level % 15) / 3;
    Rows src(pattern);
    for (int k = 0; k < n; ++k) {
        uint32_t r = kx_rand();
        int row = static_cast<int>(r % 9), col = static_cast<int>((r >> 4) % 9);
        if (src.row[row][col] != '+') src.row[row][col] = '+';
    }
    // Nine pattern rows, one row up on a taller board so that the shape sits in the middle.
    const int offset = rows <= 10 ? 0 : 1;
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < kCols; ++c) grid[i + offset][c] = src.row[i][c] == '+' ? '+' : '-';
}

void BoardShape::patternWithRemovedCells(int level) {
    pattern = 9;
    int n = 5 - (level % 30) / 3;
    if (level > 90) n -= (level - 84) / 7;
    Rows src(pattern);
    // The table's holes of this pattern are '-'; a removed cell becomes the other hole mark,
    // '_', so that adding (n > 0) may reopen a table hole but never one it removed itself.
    int count = 0;
    while (count != n) {
        int col = static_cast<int>(kx_rand() % 9);
        int row = static_cast<int>(kx_rand() % static_cast<uint32_t>(rows));
        char& ch = src.row[row][col];
        if (count < n && ch != '_') {
            ch = '+';
            ++count;
        }
        if (count > n && ch == '+') {
            ch = '_';
            --count;
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int c = 0; c < kCols; ++c) grid[rows - 1 - j][c] = src.row[j][c] == '+' ? '+' : '-';
}

// ---------------------------------------------------------------------------------------------
// Flow ends

void BoardShape::flowEnds(PosSet& spawnCells, PosSet& exitCells) const {
    spawnCells.clear();
    exitCells.clear();
    if (feeds.empty()) return;
    PosSet sources;
    for (POS p : feeds.cells()) {
        const POS& src = *feeds.find(p);
        if (src == POS::Zero()) {
            if (cell(p)) spawnCells.insert(p);
        } else {
            sources.insert(src);
        }
    }
    // Every playable cell that feeds no other cell, also those the table gives no source (the
    // ends of pattern 11's conveyors): drop items leave the board there.
    for (int y = 0; y < rows && y < BoardLimits::kMaxRows; ++y)
        for (int x = 0; x < BoardLimits::kColumns; ++x)
            if (cell(POS(x, y)) && !sources.contains(POS(x, y))) exitCells.insert(POS(x, y));
}
