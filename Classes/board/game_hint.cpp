// mGame: what keeps play going — the move finder behind the idle hint and the dead-board check,
// the reshuffle that a dead board starts, and the tip pictures over the board.
//
// Index: findMove · findNoMove · game_auto_ts and the hint animation · fushAll · spr_ts.
//
// Move codes: bits 4-7 the direction of the move on the keypad (2 down, 4 left, 6 right, 8 up;
// 1, 3, 7 and 9 for the diagonal swaps round a corner of holes), bits 0-3 the pattern (4 a
// booster swapped with a colour, 5 the middle of a line, 6 the end of a line, 7 a corner, 8 a
// line reached diagonally); 1 a board still moving, 2 a piece fired by a tap. Corner codes also
// carry bits 8-11 to tell their groups apart.
#include "game.h"

#include "game_frames.h"
#include "kexovo.h"

#include "glint/actions.h"
#include "glint/sprite.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------------
// findMove

int mGame::findMove(const POS& p) {
    _gData& q = board[p];
    if (!q.playable()) return 0;
    if (q.state != CellState::kIdle) return 1;
    const mSaga* piece = q.piece;
    if (!piece) return 0;
    const int K = piece->type, F = piece->flag, x = p.x, y = p.y;
    if (K == PieceKind::kDropItem && y != 0) return 0;
    if (K != PieceKind::kDropItem) {
        if (K == PieceKind::kBooster && F != Special::kColour) return 2;
        if (K <= PieceKind::kLastColour && F == Special::kSuper) return 2;
    }
    auto real = [this](int cx, int cy) { return board[POS(cx, cy)].playable(); };
    const bool vA = real(x, y - 1), vB = real(x - 1, y), vC = real(x + 1, y), vD = real(x, y + 1);
    if (K == PieceKind::kBooster) {
        const POS around[4] = {POS(x, y - 1), POS(x - 1, y), POS(x + 1, y), POS(x, y + 1)};
        static constexpr int kCodes[4] = {36, 68, 100, 132};
        for (int i = 0; i < 4; ++i) {
            const mSaga* n = board[around[i]].piece;
            if (n && n->type >= PieceKind::kTile && n->type <= PieceKind::kLastColour)
                return kCodes[i];
        }
    }
    auto same = [this, K](int cx, int cy) {
        const mSaga* n = board[POS(cx, cy)].piece;
        return n && n->type == K;
    };
    const bool s1 = same(x - 1, y - 1), s2 = same(x, y - 2), s3 = same(x + 1, y - 1),
               s4 = same(x - 2, y), s6 = same(x + 2, y), s7 = same(x - 1, y + 1),
               s8 = same(x, y + 2), s9 = same(x + 1, y + 1);

    if (vA && s1 && s3) return 37;
    if (vB && s1 && s7) return 69;
    if (vC && s3 && s9) return 101;
    if (vD && s7 && s9) return 133;

    if (vA && s2 && same(x, y - 3)) return 38;
    if (vB && s4 && same(x - 3, y)) return 70;
    if (vC && s6 && same(x + 3, y)) return 102;
    if (vD && s8 && same(x, y + 3)) return 134;

    if (s1) {
        if (vB && same(x - 1, y - 2)) return 327;
        if (vA && same(x - 2, y - 1)) return 295;
    }
    if (s3) {
        if (vC && same(x + 1, y - 2)) return 871;
        if (vA && same(x + 2, y - 1)) return 807;
    }
    if (s7) {
        if (vD && same(x - 2, y + 1)) return 1927;
        if (vB && same(x - 1, y + 2)) return 1863;
    }
    if (s9) {
        if (vC && same(x + 1, y + 2)) return 2407;
        if (vD && same(x + 2, y + 1)) return 2439;
    }
    // Last, so that a piece with a straight move keeps the code it always had. A piece with
    // a real cell on every side has no corner of holes to go round.
    if (vA && vB && vC && vD) return 0;
    return findCornerMove(p, K);
}

bool mGame::roundsHoleCorner(const POS& from, int dx, int dy) {
    return !board[POS(from.x + dx, from.y)].playable() &&
           !board[POS(from.x, from.y + dy)].playable();
}

int mGame::findCornerMove(const POS& p, int K) {
    // The game swaps a piece with its diagonal neighbour when both cells between them are holes
    // (a drag onto a hole is redirected there, and two taps make the same swap), so a board
    // whose only move is such a swap is not dead. On its new cell the piece's row and column
    // are cut by those holes on one side: a line can only run on, away from where it came.
    static constexpr int kSteps[4][3] = {{-1, -1, 1}, {1, -1, 3}, {-1, 1, 7}, {1, 1, 9}};
    const bool colourBooster = K == PieceKind::kBooster;
    if (!colourBooster && !PieceKind::isColour(K)) return 0;
    auto same = [this, K](int cx, int cy) {
        const mSaga* n = board[POS(cx, cy)].piece;
        return n && n->type == K;
    };
    for (const auto& s : kSteps) {
        const int dx = s[0], dy = s[1];
        const POS t(p.x + dx, p.y + dy);
        if (!board[t].playable() || !roundsHoleCorner(p, dx, dy)) continue;
        if (colourBooster) {
            const mSaga* n = board[t].piece;
            if (n && PieceKind::isColour(n->type)) return s[2] * 16 + 4;
            continue;
        }
        if ((same(t.x + dx, t.y) && same(t.x + 2 * dx, t.y)) ||
            (same(t.x, t.y + dy) && same(t.x, t.y + 2 * dy)))
            return s[2] * 16 + 8;
    }
    return 0;
}

int mGame::findNoMove() {
    if (!matches.empty() || !activations.empty()) return 0;
    for (int y = 0; y < ghigh; ++y)
        for (int x = 0; x < gwith; ++x)
            if (findMove(POS(x, y))) return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The idle hint

void mGame::game_auto_ts() {
    const int m = m_maxSagac;
    if (m <= 0) return;
    int n = m / 2;
    // The cursor walks the shuffled positions on from the last hint, so hints vary.
    for (;;) {
        if (++hintCursor >= m) {
            hintCursor = 0;
            --n;
        }
        const int code = findMove(shuffled[hintCursor]);
        if (code) {
            showHint(shuffled[hintCursor], code);
            return;
        }
        if (n <= 0) return;
    }
}

void mGame::prepareHintMoves() {
    // The five animations are relative moves, made once (before play) and run again for every
    // hint, so a board waiting for the player allocates nothing.
    if (!hintMoves[0]) {
        constexpr float kCell = BoardLimits::kCellSize;
        static const glint::Vec2 kSteps[4] = {glint::Vec2(0, -kCell), glint::Vec2(-kCell, 0),
                                              glint::Vec2(kCell, 0), glint::Vec2(0, kCell)};
        for (int i = 0; i < 4; ++i)
            hintMoves[i] = glint::Sequence::create(
                {glint::MoveBy::create(0.5f, kSteps[i]),
                 glint::MoveBy::create(0.5f, glint::Vec2(-kSteps[i].x, -kSteps[i].y)),
                 glint::FadeOut::create(0.1f)});
        const glint::Vec2 aside(20, -20), back(-20, 20);
        hintMoves[4] = glint::Sequence::create(
            {glint::MoveBy::create(0.25f, aside), glint::MoveBy::create(0.25f, back),
             glint::MoveBy::create(0.25f, aside), glint::MoveBy::create(0.25f, back),
             glint::FadeOut::create(0.1f)});
        // The diagonal swaps round a corner of holes: down-left, down-right, up-left, up-right.
        static const glint::Vec2 kDiagonals[4] = {
            glint::Vec2(-kCell, -kCell), glint::Vec2(kCell, -kCell), glint::Vec2(-kCell, kCell),
            glint::Vec2(kCell, kCell)};
        for (int i = 0; i < 4; ++i)
            hintMoves[5 + i] = glint::Sequence::create(
                {glint::MoveBy::create(0.5f, kDiagonals[i]),
                 glint::MoveBy::create(0.5f, glint::Vec2(-kDiagonals[i].x, -kDiagonals[i].y)),
                 glint::FadeOut::create(0.1f)});
    }
}

void mGame::showHint(const POS& cell, int code) {
    prepareHintMoves();
    tipRing->stopAllActions();
    tipRing->setVisible(true);
    tipRing->setOpacity(255);
    tipRing->setPosition(ptp(cell));
    int move = 4;  // no direction (a busy board, a piece fired by a tap): a wiggle on the piece
    switch ((code / 16) % 16) {
        case 2: move = 0; break;
        case 4: move = 1; break;
        case 6: move = 2; break;
        case 8: move = 3; break;
        case 1: move = 5; break;
        case 3: move = 6; break;
        case 7: move = 7; break;
        case 9: move = 8; break;
        default: break;
    }
    tipRing->runAction(hintMoves[move].get());
}

// ---------------------------------------------------------------------------------------------
// The reshuffle: the rings carry every piece out, then refill one ring a frame

void mGame::fushAll(float) {
    if (fushCounter == kFushIdle) {
        fushCounter = 0;
        for (int i = 0; i < 5; ++i) {
            hc_queue<POS>& r = rings[i];
            if (r.size() >= 2) {
                upRotate(i, (i & 1) == 0);
            } else if (r.size() == 1) {
                mSaga* piece = board[r[0]].piece;
                if (!piece) continue;
                piece->runAction(glint::Sequence::create(
                    {glint::FadeOut::create(0.15f), glint::FadeIn::create(0.15f),
                     glint::FadeOut::create(0.15f), glint::FadeIn::create(0.15f),
                     glint::FadeOut::create(0.15f), glint::Place::create(m_outp)}));
                _gpush(piece, true);
            }
        }
        return;
    }
    if (fushCounter >= 55 && fushCounter <= 59) {
        hc_queue<POS>& r = rings[fushCounter - 55];
        for (int i = 0; i < r.size(); ++i) {
            _gData& c = board[r[i]];
            if (!c.playable()) continue;
            c.push_b(_gpop(false), false);
        }
    }
    if (++fushCounter >= 60) {
        fushCounter = kFushIdle;
        unschedule(&mGame::fushAll);
        everyFrame<&mGame::my_up>();
    }
}

// ---------------------------------------------------------------------------------------------
// Tips

void mGame::spr_ts(int n, const glint::Point& point) {
    if (!bonusMode) showTip(n, point);
}

namespace {

glint::Action* tipRun() {
    return glint::Spawn::create({glint::ScaleTo::create(1.f, 1.f), glint::FadeOut::create(1.f)});
}

}  // namespace

TipSprite* mGame::makeTip() {
    TipSprite* tip = TipSprite::create();
    tip->setTag(kTipTag);
    tip->setVisible(false);
    tip->prepare(tipRun);
    fxLayer->addChild(tip, kTipZ);
    return tip;
}

bool mGame::showTip(int n, const glint::Point& point) {
    if (lastTipFrame <= frame && frame <= lastTipFrame + 60) return false;
    lastTipFrame = frame;
    char name[16];
    std::snprintf(name, sizeof name, "p9-0%d.png", (n & 7) + 1);
    TipSprite* tip = restingTips.empty() ? nullptr : restingTips.pop_front();
    if (!tip) tip = static_cast<TipSprite*>(reclaim(kTipTag));
    // A tip made before play stands in for a new one.
    if (!tip && !unshownTips.empty()) tip = unshownTips.pop_front();
    if (tip) {
        // Drawn over the effects before it, as a new one would be.
        fxLayer->reorderChild(tip, kTipZ);
    } else {
        tip = makeTip();
    }
    tip->setFrame(gameFrame(name));
    tip->setPosition(point);
    tip->setScale(0.5f);
    tip->setOpacity(127);
    tip->replay(tipRun);
    queueDisposal(tip, 120);
    return true;
}
