/*
 * Picks moves for a board and plays them as touches. BoardBot reads the live board into a View or
 * a BoardModel, values the moves found there and returns one according to its style. BoardPlayer
 * asks for a move once the board has been still long enough, turns it into a short script of
 * touches and sends one per step() call. Both classes draw from the bot's random generator, so
 * each draw by the player also shifts the bot's later choices.
 */
#include "board_bot.h"

#include "board_model.h"
#include "search_bot.h"

#include "glint/director.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kCols = BoardLimits::kColumns;
constexpr int kRows = BoardLimits::kMaxRows;

// The board as a player reads it: kind and mark of the piece in every cell, -1 for a hole or
// an empty cell.
struct View {
    int kind[kCols][kRows];
    int flag[kCols][kRows];
    bool cell[kCols][kRows];

    // Rows from mGame::ghigh up stay non-cells, so the fixed arrays are filled whatever the
    // level's height.
    explicit View(mGame& board) {
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                kind[x][y] = PieceKind::kNone;
                flag[x][y] = Special::kPlain;
                cell[x][y] = false;
                if (y >= mGame::ghigh) continue;
                _gData& c = board.cell(POS(x, y));
                cell[x][y] = c.playable();
                if (c.playable() && c.piece) {
                    kind[x][y] = c.piece->type;
                    flag[x][y] = c.piece->flag;
                }
            }
    }
    bool in(int x, int y) const { return x >= 0 && x < kCols && y >= 0 && y < mGame::ghigh; }
    int at(int x, int y) const { return in(x, y) ? kind[x][y] : PieceKind::kNone; }
    bool isCell(int x, int y) const { return in(x, y) && cell[x][y]; }

    // Length of the run of colour k through (x, y) along (dx, dy), the cell itself counted.
    int run(int x, int y, int dx, int dy, int k) const {
        // k must be a colour: at() answers kNone for each cell off the board, so a run of kNone
        // would never end.
        int n = 1;
        for (int s : {1, -1})
            for (int i = 1; at(x + s * i * dx, y + s * i * dy) == k; ++i) ++n;
        return n;
    }
    // Cells a piece of colour k at (x, y) would clear, with a bonus for a special piece.
    int valueAt(int x, int y) const {
        const int k = kind[x][y];
        if (!PieceKind::isColour(k)) return 0;
        const int h = run(x, y, 1, 0, k), v = run(x, y, 0, 1, k);
        // A cell in a row of 4 and a column of 1 is worth 4 + 5 = 9; one where two runs of 3 cross
        // is worth 3 + 3 + 5 = 11, the crossing counted twice.
        int value = (h >= 3 ? h : 0) + (v >= 3 ? v : 0);
        if (h >= 4 || v >= 4 || (h >= 3 && v >= 3)) value += 5;
        return value;
    }
};

// Whether a tap is listed for the piece. A kColour booster is left out here and comes up through
// swaps only.
bool fires(int kind, int flag) {
    return (kind == PieceKind::kBooster && (flag == Special::kArea || flag == Special::kCross)) ||
           (PieceKind::isColour(kind) && flag == Special::kSuper);
}

}  // namespace

// Idle cells alone are not enough: recorded matches or waiting activations would still change the
// board in a later frame.
bool BoardBot::boardStill(mGame& board) {
    if (!board.isSettled() || !board.matchRecords().empty() || board.activationCount() != 0)
        return false;
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = board.cell(POS(x, y));
            if (c.playable() && c.state != CellState::kIdle) return false;
        }
    return true;
}

// The values rank moves for the blind style: a tap 6, a booster swap 8, a super swap 10, otherwise
// what the two moved pieces line up. The largest that applies counts, so a swap making a run of 4
// (9) beats an ordinary booster swap.
void BoardBot::listMoves(mGame& board, std::vector<BotMove>& out) {
    out.clear();
    View v(board);
    for (int x = 0; x < kCols; ++x) {
        for (int y = 0; y < mGame::ghigh; ++y) {
            if (v.kind[x][y] < 0) continue;
            if (fires(v.kind[x][y], v.flag[x][y]))
                out.push_back(BotMove{BotMove::Kind::Tap, POS(x, y), POS(x, y), 6});
            // Right, up, and the two upward diagonals: every pair once.
            static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (const auto& s : kSteps) {
                const int x2 = x + s[0], y2 = y + s[1];
                if (!v.in(x2, y2) || v.kind[x2][y2] < 0) continue;
                // A diagonal needs both cells beside the corner to be holes; one playable cell
                // there rules it out.
                if (s[0] != 0 && s[1] != 0 && (v.isCell(x2, y) || v.isCell(x, y2))) continue;
                const int ka = v.kind[x][y], kb = v.kind[x2][y2];
                if (ka == kb) continue;
                int value = 0;
                if (ka == PieceKind::kBooster || kb == PieceKind::kBooster) {
                    const int other = ka == PieceKind::kBooster ? kb : ka;
                    const int boosterFlag =
                        ka == PieceKind::kBooster ? v.flag[x][y] : v.flag[x2][y2];
                    if (boosterFlag != Special::kColour || PieceKind::isColour(other)) value = 8;
                }
                if ((ka <= PieceKind::kLastColour && v.flag[x][y] == Special::kSuper) ||
                    (kb <= PieceKind::kLastColour && v.flag[x2][y2] == Special::kSuper))
                    value = std::max(value, 10);
                // Each swap is tried on a copy, so v stays the board as read for the next pair.
                View w = v;
                std::swap(w.kind[x][y], w.kind[x2][y2]);
                std::swap(w.flag[x][y], w.flag[x2][y2]);
                value = std::max(value, w.valueAt(x, y) + w.valueAt(x2, y2));
                // Bringing a drop item down counts a little.
                if (value == 0 && kb == PieceKind::kDropItem && y2 > y) value = 1;
                if (value > 0)
                    out.push_back(BotMove{BotMove::Kind::Swap, POS(x, y), POS(x2, y2), value});
            }
        }
    }
}

BoardBot::BoardBot(Style style, uint32_t seed, int effort) : style_(style), rng_(seed) {
    // Room for every move of the largest board, so that a bot's game allocates nothing.
    moves_.reserve(4 * BoardLimits::kMaxPositions);
    top_.reserve(4 * BoardLimits::kMaxPositions);
    // Only this style has a search_, and chooseForGoal() tells the styles apart by it.
    if (style == Style::Search) search_ = std::make_unique<SearchBot>(seed, effort);
}

BoardBot::~BoardBot() = default;

BotMove BoardBot::choose(mGame& board) {
    switch (style_) {
        case Style::Blind:
        case Style::Random: return chooseBlind(board);
        default: return chooseForGoal(board);
    }
}

BotMove BoardBot::chooseForGoal(mGame& board) {
    if (search_) return search_->choose(board, rng_);
    // The move that does the most for the level's goal by what it surely does: its matches,
    // its effects and the cascades among the pieces on the board (refills are unknown).
    const BoardModel now = BoardModel::of(board);
    now.listMoves(moves_);
    if (moves_.empty()) return BotMove{};
    // Starts at the lowest int, so negative goal values still set it and top_ ends up with at
    // least one entry.
    int best = INT32_MIN;
    for (BotMove& m : moves_) {
        BoardModel copy = now;
        // An empty Refill brings in unknown pieces, so the value rests on no lucky refill.
        m.value = goalValue(now.mode(), copy.play(m, Refill{}));
        best = std::max(best, m.value);
    }
    top_.clear();
    for (size_t i = 0; i < moves_.size(); ++i)
        if (moves_[i].value == best) top_.push_back(i);
    return moves_[top_[std::uniform_int_distribution<size_t>(0, top_.size() - 1)(rng_)]];
}

BotMove BoardBot::chooseBlind(mGame& board) {
    listMoves(board, moves_);
    if (moves_.empty()) return BotMove{};
    if (style_ == Style::Random)
        return moves_[std::uniform_int_distribution<size_t>(0, moves_.size() - 1)(rng_)];
    // Zero is low enough here: listMoves() gives out only values above it, so top_ cannot stay
    // empty.
    int best = 0;
    for (const BotMove& m : moves_) best = std::max(best, m.value);
    top_.clear();
    for (size_t i = 0; i < moves_.size(); ++i)
        if (moves_[i].value == best) top_.push_back(i);
    return moves_[top_[std::uniform_int_distribution<size_t>(0, top_.size() - 1)(rng_)]];
}

BotMove BoardBot::wild(mGame&) {
    // Both ranges reach one cell past each edge, so some starts lie off the board.
    std::uniform_int_distribution<int> col(-1, kCols), row(-1, mGame::ghigh), dir(0, 7);
    BotMove m;
    m.from = POS(col(rng_), row(rng_));
    static constexpr int kAround[8][2] = {{1, 0}, {-1, 0},  {0, 1},  {0, -1},
                                          {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    const int d = dir(rng_);
    m.to = POS(m.from.x + kAround[d][0], m.from.y + kAround[d][1]);
    m.kind = dir(rng_) == 0 ? BotMove::Kind::Tap : BotMove::Kind::Swap;
    return m;
}

const char* styleName(BoardBot::Style style) {
    switch (style) {
        case BoardBot::Style::Random: return "random";
        case BoardBot::Style::Search: return "search";
        case BoardBot::Style::Blind: return "blind";
        default: return "greedy";
    }
}

// The name "blind" is not accepted, although styleName() writes it; on failure the caller's style
// is left as it was.
bool styleOfName(std::string_view name, BoardBot::Style& style) {
    for (BoardBot::Style s :
         {BoardBot::Style::Greedy, BoardBot::Style::Random, BoardBot::Style::Search})
        if (name == styleName(s)) {
            style = s;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// BoardPlayer

void BoardPlayer::touchesFor(const BotMove& m, bool tapTap, std::vector<glint::InputEvent>& out) {
    out.clear();
    const glint::Point a = mGame::ptp(m.from), b = mGame::ptp(m.to);
    if (m.kind == BotMove::Kind::Tap) {
        out.push_back(glint::InputEvent::down(0, a));
        out.push_back(glint::InputEvent::up(0, a));
        return;
    }
    if (tapTap) {
        out.push_back(glint::InputEvent::down(0, a));
        out.push_back(glint::InputEvent::up(0, a));
        out.push_back(glint::InputEvent::down(0, b));
        out.push_back(glint::InputEvent::up(0, b));
        return;
    }
    // The drag goes a quarter of the way first and then to the target: for points 80 apart the
    // finger is at 0, 20 and 80.
    out.push_back(glint::InputEvent::down(0, a));
    out.push_back(glint::InputEvent::move(
        0, glint::Point(a.x + (b.x - a.x) * 0.25f, a.y + (b.y - a.y) * 0.25f)));
    out.push_back(glint::InputEvent::move(0, b));
    out.push_back(glint::InputEvent::up(0, b));
}

// Each call first judges a swap whose last touch went out on the call before, then sends one
// touch, waits, or picks a move. Picking a move only fills the script; its first touch goes out on
// the next call.
bool BoardPlayer::step() {
    glint::TouchDispatcher& touches = glint::Director::instance().touchDispatcher();
    if (swapSent_) {
        // A swap that stands clears the selection; a refused one leaves its piece selected.
        swapSent_ = false;
        if (board_.isSelecting()) ++refused_;
    }
    if (next_ < script_.size()) {
        const glint::InputEvent e = script_[next_++];
        // Set only by the last touch of a swap, so the board has a frame to accept or refuse it
        // before the check above.
        swapSent_ = next_ == script_.size() && lastKind_ == BotMove::Kind::Swap;
        // The board may be drawn scaled or moved (a short window): touch where the cell shows.
        const glint::Point at = board_.convertToWorldSpace(e.location);
        switch (e.kind) {
            case glint::InputEvent::Kind::TouchDown: touches.touchDown(e.touchId, at); break;
            case glint::InputEvent::Kind::TouchMove: touches.touchMove(e.touchId, at); break;
            case glint::InputEvent::Kind::TouchUp: touches.touchUp(e.touchId, at); break;
            default: touches.touchCancel(e.touchId, at); break;
        }
        return true;
    }
    if (!BoardBot::boardStill(board_)) {
        // Motion restarts the count but keeps the wait already drawn, so no second draw is spent
        // on it.
        still_ = 0;
        return true;
    }
    if (waitFrames_ < 0) {
        waitFrames_ = patience_;
        // A pace of 1000 ms makes paceFrames_ 60 and the draw 30 to 90; 700 ms makes it 42 and the
        // draw 21 to 63, where a patience of 30 lifts anything lower.
        if (paceFrames_ > 0)
            waitFrames_ =
                std::max(patience_, std::uniform_int_distribution<int>(
                                        paceFrames_ / 2, paceFrames_ * 3 / 2)(bot_.random()));
    }
    if (++still_ < waitFrames_) return true;
    still_ = 0;
    waitFrames_ = -1;
    std::uniform_int_distribution<int> percent(0, 99);
    // The draw runs from 0 to 99, so 0 percent never picks a wild move and 100 always does.
    BotMove m = percent(bot_.random()) < wildPercent_ ? bot_.wild(board_) : bot_.choose(board_);
    // The wait has been reset by now, so a later call waits it out again before asking.
    if (m.kind == BotMove::Kind::None) return false;
    touchesFor(m, percent(bot_.random()) < tapPercent_, script_);
    lastKind_ = m.kind;
    next_ = 0;
    ++moves_;
    return true;
}
