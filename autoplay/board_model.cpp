/*
 * Plays moves on a small copy of the board without touching the real one. of() takes the snapshot,
 * listMoves() and swapStands() say which moves it allows, and play() carries one out: clear
 * matches, fire effects, let pieces fall, deliver items, and repeat while something clears. The
 * steps add up a ModelOutcome for the caller to weigh. They share cleared_, which lets a cell
 * clear once per pass, and pending_, the queue of effects set off but not yet fired. play()
 * changes the model, so a caller keeps a copy to try another move.
 */
#include "board_model.h"

#include "board_bot.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Points as the board scores them: a cleared piece, ice thinned and ice broken (instead of the
// piece's points), drop items of the first two kinds and of the others.
constexpr int kPiecePoints = 17, kThickIcePoints = 152, kThinIcePoints = 430,
              kRareItemPoints = 1200, kItemPoints = 233;
// Values of ice_, where 0 is no ice: a hit takes thick to thin and thin to nothing.
constexpr int8_t kThin = 1, kThick = 2;

}  // namespace

ModelOutcome& ModelOutcome::operator+=(const ModelOutcome& o) {
    points += o.points;
    cleared += o.cleared;
    specialsMade += o.specialsMade;
    iceBroken += o.iceBroken;
    iceThinned += o.iceThinned;
    itemsDelivered += o.itemsDelivered;
    itemRowsDown += o.itemRowsDown;
    cascades += o.cascades;
    return *this;
}

BoardModel BoardModel::of(mGame& board) {
    BoardModel m;
    m.rows_ = std::clamp(mGame::ghigh, 0, kRows);
    m.mode_ = board.modeOf();
    m.itemKindA_ = board.itemKind(true);
    m.itemKindB_ = board.itemKind(false);
    // Becomes the highest colour number on the board, and at least 3: pieces of colours 1, 2 and 5
    // give 5, not 3.
    int colours = 3;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < m.rows_; ++y) {
            m.feed_[x][y] = POS::Zero();
            m.kind_[x][y] = PieceKind::kNone;
            _gData& c = board.cell(POS(x, y));
            m.cell_[x][y] = c.playable();
            if (!m.cell_[x][y]) continue;
            if (c.piece) {
                m.kind_[x][y] = static_cast<int8_t>(c.piece->type);
                m.flag_[x][y] = static_cast<int8_t>(c.piece->flag);
                if (PieceKind::isColour(c.piece->type)) colours = std::max(colours, c.piece->type);
            }
            if (c.cover) m.ice_[x][y] = c.cover->flag == PieceFlag::kThinIce ? kThin : kThick;
        }
    m.colours_ = colours;
    for (POS p : board.exitCellSet())
        if (m.in(p.x, p.y)) m.exit_[p.x][p.y] = true;
    // Without set exits each column delivers at its lowest playable cell; y rises from the bottom,
    // so the first one found is it.
    if (board.exitCellSet().empty())
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < m.rows_; ++y)
                if (m.cell_[x][y]) {
                    m.exit_[x][y] = true;
                    break;
                }
    m.hasFeeds_ = !board.feedMap().empty();
    for (POS p : board.feedMap().cells())
        if (const POS* source = board.feedMap().find(p); source && m.in(p.x, p.y))
            m.feed_[p.x][p.y] = *source;
    return m;
}

bool BoardModel::wantedItem(int x, int y) const {
    return in(x, y) && kind_[x][y] == PieceKind::kDropItem &&
           (flag_[x][y] == itemKindA_ || flag_[x][y] == itemKindB_);
}

int BoardModel::iceLeft() const {
    int n = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y) n += ice_[x][y] != 0;
    return n;
}

// An item at y = 7 above an exit at y = 2 adds 5, and one on an exit adds 0. The way is measured
// straight down the column, even on boards with feeds.
int BoardModel::itemRowsLeft() const {
    int rows = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y)
            if (wantedItem(x, y)) {
                // Down its column to the lowest exit under it (the board's bottom otherwise).
                int to = 0;
                for (int e = y; e >= 0; --e)
                    if (exit_[x][e]) {
                        to = e;
                        break;
                    }
                rows += y - to;
            }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Moves

int BoardModel::run(int x, int y, int dx, int dy) const {
    // Kinds of any sort are compared, so callers test isColour() first; a line of drop items would
    // count as a run too.
    const int k = kind_[x][y];
    int n = 1;
    for (int s : {1, -1})
        for (int i = 1;
             in(x + s * i * dx, y + s * i * dy) && kind_[x + s * i * dx][y + s * i * dy] == k; ++i)
            ++n;
    return n;
}

bool BoardModel::matchesAt(int x, int y) const {
    return isColour(x, y) && (run(x, y, 1, 0) >= 3 || run(x, y, 0, 1) >= 3);
}

// Whether the swap would hold. The tests go from cheap to costly: both cells playable, next to
// each other, pieces worth exchanging, a special that goes off, and last a match.
bool BoardModel::swapStands(const POS& a, const POS& b) const {
    if (!in(a.x, a.y) || !in(b.x, b.y) || !cell_[a.x][a.y] || !cell_[b.x][b.y]) return false;
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) + std::abs(dy) != 1) {
        // A diagonal pair goes round a corner of holes only.
        if (std::abs(dx) != 1 || std::abs(dy) != 1 || playable(a.x + dx, a.y) ||
            playable(a.x, a.y + dy))
            return false;
    }
    const int ka = kind_[a.x][a.y], kb = kind_[b.x][b.y];
    if (ka < 0 || kb < 0) return false;  // an empty cell, or a refill not seen yet
    if (ka == kb && (ka != PieceKind::kDropItem || flag_[a.x][a.y] == flag_[b.x][b.y]))
        return false;
    // Each piece is judged with the other as its partner: a colour booster goes off only beside a
    // colour, other boosters and super pieces whatever the partner.
    for (const auto& [p, partner] : {std::pair{a, kb}, std::pair{b, ka}}) {
        const int k = kind_[p.x][p.y], f = flag_[p.x][p.y];
        if (k == PieceKind::kBooster && (f != Special::kColour || PieceKind::isColour(partner)))
            return true;
        if (PieceKind::isColour(k) && f == Special::kSuper) return true;
    }
    BoardModel& self = const_cast<BoardModel&>(*this);
    std::swap(self.kind_[a.x][a.y], self.kind_[b.x][b.y]);
    const bool matched = matchesAt(a.x, a.y) || matchesAt(b.x, b.y);
    std::swap(self.kind_[a.x][a.y], self.kind_[b.x][b.y]);
    return matched;
}

void BoardModel::listMoves(std::vector<BotMove>& out) const {
    out.clear();
    static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y) {
            if (!cell_[x][y] || kind_[x][y] < 0) continue;
            const int k = kind_[x][y], f = flag_[x][y];
            if ((k == PieceKind::kBooster && (f == Special::kArea || f == Special::kCross)) ||
                (PieceKind::isColour(k) && f == Special::kSuper))
                out.push_back(BotMove{BotMove::Kind::Tap, POS(x, y), POS(x, y), 6});
            for (const auto& s : kSteps) {
                const POS a(x, y), b(x + s[0], y + s[1]);
                if (!swapStands(a, b)) continue;
                // A quick look at how much it lines up, for rollouts that cannot try them all.
                BoardModel& self = const_cast<BoardModel&>(*this);
                std::swap(self.kind_[a.x][a.y], self.kind_[b.x][b.y]);
                // A swap that only fires a special stays at 1; one that lines up 4 and 3 gets 1 +
                // 4 + 3 = 8.
                int value = 1;
                for (const POS& p : {a, b})
                    if (isColour(p.x, p.y)) {
                        const int h = run(p.x, p.y, 1, 0), v = run(p.x, p.y, 0, 1);
                        value += (h >= 3 ? h : 0) + (v >= 3 ? v : 0);
                    }
                std::swap(self.kind_[a.x][a.y], self.kind_[b.x][b.y]);
                out.push_back(BotMove{BotMove::Kind::Swap, a, b, value});
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Playing a move

int8_t BoardModel::sample(const Refill& refill) {
    // Without a generator the refill stays unknown, so a plan does not count on colours it cannot
    // foresee.
    if (!refill.random) return kUnknown;
    // Two colour refills in a row never share a colour.
    const int n = std::max(2, refill.colours);
    int c = std::uniform_int_distribution<int>(1, n)(*refill.random);
    // Moves to the next number and wraps: with n = 5 a repeated 2 becomes 3 and a repeated 5
    // becomes 1.
    if (c == lastRefill_) c = c % n + 1;
    lastRefill_ = c;
    return static_cast<int8_t>(c);
}

void BoardModel::clearCell(int x, int y, int colour, bool byEffect, ModelOutcome& o) {
    if (!playable(x, y) || cleared_[x][y]) return;
    const int k = kind_[x][y];
    if (k == PieceKind::kNone || k == PieceKind::kDropItem) return;  // items survive effects
    // Marked before anything else, so two effects crossing here score once and take one layer of
    // ice.
    cleared_[x][y] = true;
    // The effect is queued, not fired at once, and its flag is read before being wiped below. When
    // the queue is full the piece still clears but its effect is dropped.
    if (carriesEffect(k, flag_[x][y]) && pendingCount_ < static_cast<int>(std::size(pending_)))
        pending_[pendingCount_++] = Pending{static_cast<int8_t>(x), static_cast<int8_t>(y),
                                            flag_[x][y], static_cast<int8_t>(colour)};
    (void)byEffect;
    kind_[x][y] = PieceKind::kNone;
    flag_[x][y] = Special::kPlain;
    ++o.cleared;
    int points = kPiecePoints;
    if (ice_[x][y] == kThin) {
        ice_[x][y] = 0;
        ++o.iceBroken;
        points = kThinIcePoints;
    } else if (ice_[x][y] == kThick) {
        ice_[x][y] = kThin;
        ++o.iceThinned;
        points = kThickIcePoints;
    }
    o.points += points;
}

// Carries out one effect from (x, y): the 3 x 3 block, the full row and column, every piece of one
// colour, or all three in turn. The block may reach past the edges, since clearCell() ignores such
// cells. The colour steers the colour effect and is handed on to the specials that get hit.
void BoardModel::fire(int x, int y, int effect, int colour, ModelOutcome& o) {
    auto block = [&] {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) clearCell(x + dx, y + dy, colour, true, o);
    };
    auto cross = [&] {
        for (int i = 0; i < kCols; ++i) clearCell(i, y, colour, true, o);
        for (int j = 0; j < rows_; ++j) clearCell(x, j, colour, true, o);
    };
    auto allOf = [&] {
        int c = colour;
        if (!PieceKind::isColour(c)) {
            // The board draws one; a player expects the commonest.
            int count[PieceKind::kLastColour + 1] = {};
            for (int i = 0; i < kCols; ++i)
                for (int j = 0; j < rows_; ++j)
                    if (isColour(i, j)) ++count[kind_[i][j]];
            // The scan starts at colour 1 and keeps the first maximum, so on a tie the lower
            // number wins: counts of 4, 7 and 7 give colour 2.
            c = static_cast<int>(std::max_element(count + 1, count + PieceKind::kLastColour + 1) -
                                 count);
        }
        clearCell(x, y, c, true, o);
        for (int i = 0; i < kCols; ++i)
            for (int j = 0; j < rows_; ++j)
                if (kind_[i][j] == c) clearCell(i, j, c, true, o);
    };
    // The cell fires once: mark it before its own effect reaches it.
    if (in(x, y) && !cleared_[x][y] && kind_[x][y] != PieceKind::kNone) {
        // Reached by a piece fired straight from play(); one taken from the queue was already
        // cleared and scored by clearCell().
        cleared_[x][y] = true;
        kind_[x][y] = PieceKind::kNone;
        flag_[x][y] = Special::kPlain;
        ++o.cleared;
        o.points += kPiecePoints;
    }
    switch (effect) {
        case Special::kArea: block(); break;
        case Special::kCross: cross(); break;
        case Special::kColour: allOf(); break;
        case Special::kSuper:
            block();
            cross();
            allOf();
            break;
        default: break;
    }
}

// Finds all runs, joins those that cross, clears them and leaves the specials they earn. Returns
// false, with the board unchanged, when there is no run. The swapped cells are where a new special
// should appear; play() passes them on its first pass only.
bool BoardModel::clearMatches(const POS* swapped, int swappedCount, ModelOutcome& o) {
    // Runs of three or more, each cell marked with the runs through it.
    int hRun[kCols][kRows], vRun[kCols][kRows];
    int lengthOf[2 * BoardLimits::kMaxPositions], runCount = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y) hRun[x][y] = vRun[x][y] = -1;
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < kCols;) {
            int n = 1;
            if (isColour(x, y))
                while (x + n < kCols && kind_[x + n][y] == kind_[x][y]) ++n;
            if (isColour(x, y) && n >= 3) {
                for (int i = 0; i < n; ++i) hRun[x + i][y] = runCount;
                lengthOf[runCount++] = n;
            }
            x += n;
        }
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_;) {
            int n = 1;
            if (isColour(x, y))
                while (y + n < rows_ && kind_[x][y + n] == kind_[x][y]) ++n;
            if (isColour(x, y) && n >= 3) {
                for (int i = 0; i < n; ++i) vRun[x][y + i] = runCount;
                lengthOf[runCount++] = n;
            }
            y += n;
        }
    if (runCount == 0) return false;

    // Runs that share a cell make one match.
    int group[2 * BoardLimits::kMaxPositions];
    for (int r = 0; r < runCount; ++r) group[r] = r;
    auto root = [&](int r) {
        while (group[r] != r) r = group[r] = group[group[r]];
        return r;
    };
    // A cell in both a row run and a column run joins the two: row run 0 and column run 2 end with
    // root 2, and their match is kept at that index.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y)
            if (hRun[x][y] >= 0 && vRun[x][y] >= 0) group[root(hRun[x][y])] = root(vRun[x][y]);

    struct Match {
        int h = 0, v = 0, cells = 0, colour = 0;
        POS centre = POS::Zero(), crossing = POS::Zero(), second = POS::Zero();
        int seen = 0;
    };
    Match matches[2 * BoardLimits::kMaxPositions];
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < kCols; ++x) {
            const int r = hRun[x][y] >= 0 ? hRun[x][y] : vRun[x][y];
            if (r < 0) continue;
            Match& m = matches[root(r)];
            m.colour = kind_[x][y];
            // Each cell is visited once, so this counts distinct cells, while h and v count a
            // crossing in both runs: two crossing runs of 3 give 5 cells but h + v = 6.
            ++m.cells;
            if (m.seen++ == 1) m.second = POS(x, y);
            if (hRun[x][y] >= 0 && vRun[x][y] >= 0 && m.crossing == POS::Zero())
                m.crossing = POS(x, y);
            for (int s = 0; s < swappedCount; ++s)
                if (swapped[s] == POS(x, y)) m.centre = swapped[s];
        }
    for (int r = 0; r < runCount; ++r) {
        Match& m = matches[root(r)];
        bool horizontal = false;
        for (int x = 0; x < kCols && !horizontal; ++x)
            for (int y = 0; y < rows_; ++y)
                if (hRun[x][y] == r) {
                    horizontal = true;
                    break;
                }
        (horizontal ? m.h : m.v) += lengthOf[r];
    }
    int groups = 0;
    for (int r = 0; r < runCount; ++r) groups += root(r) == r;

    // Clear every matched cell (a special in one fires), then leave the new specials.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y) {
            // Clearing empties kind_, so it has to wait until the runs and colours have been
            // gathered from it.
            const int r = hRun[x][y] >= 0 ? hRun[x][y] : vRun[x][y];
            if (r >= 0) clearCell(x, y, matches[root(r)].colour, false, o);
        }
    for (int r = 0; r < runCount; ++r) {
        if (root(r) != r) continue;
        const Match& m = matches[r];
        // A match of 3 earns no bonus. A lone match of 4 gets (120 - 90) x 1 = 30 points; with a
        // second match in the same pass it gets 60.
        if (m.cells > 3) o.points += (m.cells * 30 - 90) * groups;
        // The summed length of the joined runs picks the special. A straight 4, 5 or 6 gives area,
        // colour or super; crossing runs of 3 + 4 = 7 give a cross, and 4 + 4 = 8 a super.
        const int h = m.h + m.v;
        const bool cross = m.h >= 3 && m.v >= 3;
        int flag = Special::kPlain;
        if (!cross) {
            flag = h == 4   ? Special::kArea
                   : h == 5 ? Special::kColour
                   : h >= 6 ? Special::kSuper
                            : 0;
        } else {
            flag = h <= 7 ? Special::kCross : Special::kSuper;
        }
        if (flag == Special::kPlain) continue;
        // The moved piece's cell is preferred, then the crossing, then the second cell of the run.
        POS at = m.centre != POS::Zero() ? m.centre : cross ? m.crossing : m.second;
        if (!in(at.x, at.y)) continue;
        // The cell is still marked in cleared_, so effects fired later in this pass leave the new
        // special standing.
        kind_[at.x][at.y] = static_cast<int8_t>(m.colour);
        flag_[at.x][at.y] = static_cast<int8_t>(flag);
        ++o.specialsMade;
    }
    return true;
}

// Closes the gaps after a clear and fills what stays empty from sample(). It also counts the rows
// that wanted items came down, which shows progress short of a delivery.
void BoardModel::fall(const Refill& refill, ModelOutcome& o) {
    auto wanted = [&](int x, int y) { return wantedItem(x, y); };
    if (!hasFeeds_) {
        for (int x = 0; x < kCols; ++x) {
            // Holes are jumped over: with cells at 0, 2 and 3, a hole at 1 and cell 0 empty, the
            // pieces of 2 and 3 land on 0 and 2, and 3 is refilled.
            int to = 0;  // the next playable cell from the bottom to fill
            for (int y = 0; y < rows_; ++y) {
                if (!cell_[x][y] || kind_[x][y] == PieceKind::kNone) continue;
                while (to < rows_ && !cell_[x][to]) ++to;
                if (to != y) {
                    if (wanted(x, y)) o.itemRowsDown += y - to;
                    kind_[x][to] = kind_[x][y];
                    flag_[x][to] = flag_[x][y];
                    kind_[x][y] = PieceKind::kNone;
                    flag_[x][y] = Special::kPlain;
                }
                ++to;
            }
            for (int y = 0; y < rows_; ++y)
                if (cell_[x][y] && kind_[x][y] == PieceKind::kNone) kind_[x][y] = sample(refill);
        }
        return;
    }
    // Along the feeds: an empty cell takes the piece of the cell that feeds it, or a new piece
    // where new pieces come in, until nothing moves.
    for (int pass = 0; pass < 4 * kRows; ++pass) {
        // Stays false once no empty cell can be filled. The pass limit ends the loop even if the
        // feeds form a ring.
        bool moved = false;
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < kCols; ++x) {
                if (!cell_[x][y] || kind_[x][y] != PieceKind::kNone) continue;
                const POS s = feed_[x][y];
                if (playable(s.x, s.y)) {
                    // The source is empty for now; this cell tries again in the next pass.
                    if (kind_[s.x][s.y] == PieceKind::kNone) continue;
                    if (wanted(s.x, s.y) && s.y > y) o.itemRowsDown += s.y - y;
                    kind_[x][y] = kind_[s.x][s.y];
                    flag_[x][y] = flag_[s.x][s.y];
                    kind_[s.x][s.y] = PieceKind::kNone;
                    flag_[s.x][s.y] = Special::kPlain;
                } else {
                    kind_[x][y] = sample(refill);
                    flag_[x][y] = Special::kPlain;
                }
                moved = true;
            }
        if (!moved) break;
    }
}

// Takes each drop item off an exit cell, in item levels only. Unwanted kinds leave and score too
// but do not count as delivered. The gaps are left for fall() to close.
void BoardModel::deliver(ModelOutcome& o) {
    if (mode_ != LevelMode::kItems) return;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < rows_; ++y)
            if (exit_[x][y] && kind_[x][y] == PieceKind::kDropItem) {
                if (wantedItem(x, y)) ++o.itemsDelivered;
                o.points += flag_[x][y] > 1 ? kItemPoints : kRareItemPoints;
                kind_[x][y] = PieceKind::kNone;
                flag_[x][y] = Special::kPlain;
            }
}

// Plays one move and what it sets off. The move must lie on the board, as those from listMoves()
// do, because its cells index the arrays unchecked.
ModelOutcome BoardModel::play(const BotMove& move, const Refill& refill) {
    ModelOutcome o;
    for (auto& column : cleared_) std::fill(std::begin(column), std::end(column), false);
    pendingCount_ = 0;
    POS swapped[2] = {move.from, move.to};
    int swappedCount = 0;
    if (move.kind == BotMove::Kind::Tap) {
        const int k = kind_[move.from.x][move.from.y], f = flag_[move.from.x][move.from.y];
        // A tapped booster takes its colour from what it clears; a super piece fires its cross.
        if (k == PieceKind::kBooster)
            fire(move.from.x, move.from.y, f, Special::kUndecidedColour, o);
        else fire(move.from.x, move.from.y, Special::kCross, k, o);
    } else if (move.kind == BotMove::Kind::Swap) {
        const POS a = move.from, b = move.to;
        std::swap(kind_[a.x][a.y], kind_[b.x][b.y]);
        std::swap(flag_[a.x][a.y], flag_[b.x][b.y]);
        swappedCount = 2;
        // Both cells are tested before either fires, since the first effect could clear part of
        // the other's match.
        const bool matchA = matchesAt(a.x, a.y), matchB = matchesAt(b.x, b.y);
        // A booster or super piece in the pair fires at its new cell with its partner's colour,
        // unless its own cell matched (then it fires as part of the match).
        for (const auto& [p, q, matched] : {std::tuple{a, b, matchA}, std::tuple{b, a, matchB}}) {
            if (matched) continue;
            // Read anew for each cell: if the first effect has taken the second piece, the cell is
            // empty and does not fire again here, and clearCell() has queued what it carried.
            const int k = kind_[p.x][p.y], f = flag_[p.x][p.y], partner = kind_[q.x][q.y];
            if (k == PieceKind::kBooster && (f != Special::kColour || PieceKind::isColour(partner)))
                fire(p.x, p.y, f,
                     PieceKind::isColour(partner) ? partner : Special::kUndecidedColour, o);
            else if (PieceKind::isColour(k) && f == Special::kSuper)
                fire(p.x, p.y, Special::kSuper, k, o);
        }
    }
    bool first = true;
    for (int pass = 0; pass < 64; ++pass) {
        const bool matched = clearMatches(swapped, first ? swappedCount : 0, o);
        first = false;
        // The chain: effects fire breadth first and add the specials they hit.
        for (int i = 0; i < pendingCount_; ++i) {
            const Pending p = pending_[i];
            fire(p.x, p.y, p.effect == Special::kSuper ? Special::kSuper : p.effect, p.colour, o);
        }
        // The first pass counts even with no match and an empty queue: an effect fired above may
        // have left gaps that still need filling.
        const bool anything = matched || pendingCount_ > 0 || pass == 0;
        pendingCount_ = 0;
        // The marks belong to cells, not pieces, so they are lifted before other pieces fall into
        // those cells.
        for (auto& column : cleared_) std::fill(std::begin(column), std::end(column), false);
        if (!anything) break;
        fall(refill, o);
        // A delivery leaves a gap through which another item may drop onto the exit, so it is
        // tried again, eight rounds at most. Each delivered item scores, so a round without points
        // ends it.
        for (int d = 0; d < 8; ++d) {
            ModelOutcome delivered;
            deliver(delivered);
            o += delivered;
            if (delivered.points == 0) break;
            fall(refill, o);
        }
        if (pass > 0) ++o.cascades;
    }
    return o;
}
