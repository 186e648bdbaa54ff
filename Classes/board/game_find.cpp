// mGame: the match finder — runs of three or more equal colours through a cell, and the scan
// of the whole board that records every match once.
#include "game.h"

namespace {

constexpr bool isColour(int type) { return PieceKind::isColour(type); }

}  // namespace

// Collects one straight run through pos along one axis, walking first up and then down the axis
// until a cell doesn't fit. The set is emptied first, so a start without a colour yields an empty
// run. The state of the start cell isn't tested here, so callers pick cells that may match.
void mGame::findGood(const POS& pos, PosSet& run, bool horizontal) {
    run.clear();
    const int c = board[pos].type;
    if (!isColour(c)) return;
    run.insert(pos);
    const int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    for (int dir : {1, -1}) {
        for (POS p(pos.x + dir * dx, pos.y + dir * dy);; p = POS(p.x + dir * dx, p.y + dir * dy)) {
            _gData& cell = board[p];
            // Arriving pieces may extend a run, but a cell already marked kMatched ends it, which
            // keeps a recorded cell out of a second match.
            if (cell.type != c ||
                (cell.state != CellState::kIdle && cell.state != CellState::kArriving))
                break;
            run.insert(p);
        }
    }
}

bool mGame::findGood(const POS& pos) {
    PosSet h, v, cross;
    POS centre;
    findGood(pos, h, true);
    if (h.size() < 3) {
        findGood(pos, v, false);
        if (v.size() < 3) return false;
        centre = v.nth(1);
        // A horizontal run of one or two cells must go, or the marking below would clear a
        // neighbour that matches nothing.
        h.clear();
        for (POS p : v) {
            findGood(p, cross, true);
            if (cross.size() >= 3) {
                h = cross;
                centre = p;
                break;
            }
        }
    }
    // The centre of a cross is the first cell of the horizontal run with a vertical run through it.
    if (h.size() >= 3) {
        centre = h.nth(1);
        for (POS p : h) {
            findGood(p, cross, false);
            if (cross.size() >= 3) {
                v = cross;
                centre = p;
                break;
            }
        }
    }
    // The record is taken before any cell is marked. If none is to be had, the cells keep their
    // state and a later scan can find the match again.
    MatchRecord* m = matches.add();
    if (!m) return false;
    m->horizontal = h;
    m->vertical = v;
    m->centre = centre;
    for (POS p : h) board[p].state = CellState::kMatched;
    for (POS p : v) board[p].state = CellState::kMatched;
    return true;
}

void mGame::findGood() {
    // While initStep is at most 15, a cell's type alone is enough to start a search; later an
    // unlocked piece is needed. A locked piece can still join a run begun at another cell.
    const bool beforePieces = initStep <= 15;
    for (int y = 0; y < ghigh; ++y) {
        for (int x = y & 1; x < gwith; ++x) {
            const POS p(x, y);
            _gData& c = board[p];
            if (bonusMode && c.piece && c.type == PieceKind::kBooster) {
                const int effect = c.piece->flag;
                if (effect == Special::kArea || effect == Special::kCross) {
                    activations.push_back(_cData{p, Special::kUndecidedColour, effect});
                } else if (effect == Special::kColour) {
                    // The first neighbour holding a coloured piece decides the colour. With no
                    // such neighbour nothing is queued, and the booster stays for a later scan.
                    const POS around[8] = {POS(x - 1, y - 1), POS(x, y - 1),    POS(x + 1, y - 1),
                                           POS(x - 1, y),     POS(x + 1, y),    POS(x - 1, y + 1),
                                           POS(x, y + 1),     POS(x + 1, y + 1)};
                    for (const POS& q : around) {
                        _gData& n = board[q];
                        if (n.piece && isColour(n.piece->type)) {
                            activations.push_back(_cData{p, n.piece->type, Special::kColour});
                            break;
                        }
                    }
                }
                continue;
            }
            if (c.state != CellState::kIdle || !isColour(c.type)) continue;
            if ((c.piece && !c.piece->locked) || beforePieces) findGood(p);
        }
    }
}
