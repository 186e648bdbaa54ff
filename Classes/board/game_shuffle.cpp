// mGame: the shuffle booster — every piece leaves the board in sixteenths of the shuffled
// positions (specials and drop items fade, the others fly out round the board's corners), the
// cells are refilled in sixteenths from the front of the colour pool (the specials first), and
// once the new board has been scanned for matches play goes on.
//
// Steps (one a frame): 1 lights on, touches off; 16-79 leaving; 80-143 refilling; 185 the match
// scan; 192 lights off, touches on, play (or the introduction's end).
#include "game.h"

#include "hNode.h"
#include "kexovo.h"

namespace {

// The steps at which one sixteenth of the shuffled positions is handled, within a run of 64
// steps from `first` (sixteenth = step & 15: 0, 4, 8, 12, 1, 5, ...).
constexpr bool isSixteenthStep(int step, int first) {
    const int o = step - first;
    return o >= 0 && o < 64 && (o % 17) % 4 == 0 && o % 17 <= 12;
}
static_assert(isSixteenthStep(16, 16) && isSixteenthStep(33, 16) && isSixteenthStep(79, 16));
static_assert(!isSixteenthStep(32, 16) && !isSixteenthStep(80, 16) && isSixteenthStep(143, 80));

}  // namespace

void mGame::use_fush(float) {
    const uint32_t s = shuffleStep;
    const int step = static_cast<int>(s);
    if (s == 1) {
        hNode::s_fsPM(Sound::kShuffle);
        touchesHeld = true;
        unschedule(&mGame::fushAll);
        fushCounter = kFushIdle;
        prop_xz_b();
        boosterArmed = 0;
        boosterBusy = 1;
    } else if (isSixteenthStep(step, 16)) {
        shuffleOut(step & 15);
    } else if (isSixteenthStep(step, 80)) {
        shuffleIn(step & 15);
    } else if (s == 185) {
        findGood();
    } else if (s == 192) {
        prop_xz_e();
        touchesHeld = false;
        unschedule(&mGame::use_fush);
        boosterBusy = 0;
        if (startBooster != 0) listener_->introductionEnded();
        else everyFrame<&mGame::my_up>();
    }
    ++shuffleStep;
}

void mGame::shuffleOut(int chunk) {
    const int q = m_maxSagac / 16;
    const int from = chunk * q, to = chunk == 15 ? m_maxSagac : from + q;
    const int w = gwith, h = ghigh;
    // Corners near the board's corners: bottom-left, bottom-right, top-right, top-left.
    glint::Point corner[4];
    for (int k = 0; k < 4; ++k) {
        const int r = static_cast<int>(kx_rand() & 3);
        const int r2 = static_cast<int>(kx_rand() & 3);
        const POS cells[4] = {POS(r, r2), POS(w - 1 - r, r2), POS(w - 1 - r, h - 1 - r2),
                              POS(r, h - 1 - r2)};
        corner[k] = ptp(cells[k]);
    }
    enum { BL, BR, TR, TL };
    uint32_t v = 0;
    for (int i = 0; i < to - from; ++i) {
        const POS& p = shuffled[from + i];
        _gData& c = board[p];
        if (c.getType(true) == PieceKind::kNone) continue;
        mSaga* piece = c.piece;
        if (c.type == PieceKind::kDropItem || piece->flag != Special::kPlain) {
            piece->runLeaveFade();
        } else {
            v = i % 4 == 0 ? (kx_rand() & 0xFFFF) : v >> 4;
            const bool left = p.x <= 3 || (p.x == 4 && (v & 2));
            const glint::Point exit(left ? -300.f : 1060.f,
                                    static_cast<float>(p.y * BoardLimits::kCellSize) + _ms_orgin.y);
            const bool upper =
                exit.y > static_cast<float>(h * BoardLimits::kCellSize / 2) + _ms_orgin.y;
            static constexpr int kVia[4][3] = {
                {BL, BR, TR}, {TL, TR, BR}, {BR, BL, TL}, {TR, TL, BL}};
            const int* via = kVia[(left ? 0 : 2) + (upper ? 0 : 1)];
            const glint::Point path[5] = {piece->position(), corner[via[0]], corner[via[1]],
                                          corner[via[2]], exit};
            piece->runLeaveFlight(path, 5);
        }
        _gpush(piece, true);
    }
}

void mGame::shuffleIn(int chunk) {
    const int q = m_maxSagac / 16;
    const int from = chunk * q, to = chunk == 15 ? m_maxSagac : from + q;
    for (int i = from; i < to; ++i) {
        _gData& c = board[shuffled[i]];
        if (!c.playable()) continue;
        mSaga* piece = _gpop(true);
        // A special that left late is still fading when it comes back first: it comes back
        // whole.
        if (piece) piece->stopLeaving();
        c.push_b(piece, true);
        c.getType(true);
        // A cell left without a piece waits for one to fall in, as an emptied cell does.
        c.state = piece ? CellState::kIdle : CellState::kEmpty;
        c.vacated = false;
    }
}
