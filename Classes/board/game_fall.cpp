// mGame: the main loop my_up and what it drives — countdowns of cleared cells, plain gravity and
// the refill sources of shaped boards, the refill pools, ice growth and the level clock.
//
// Index: my_up · the level clock · upSaga · dwonSaga · game_auto_down · _gpop · upIce.
//
// The four-frame cycle: frame mod 4 = 1 clears matches and fires specials, 2 counts down, 0
// lets pieces fall and, once nothing moved, looks for new matches; while pieces still move the
// frame counter steps back so the cycle repeats without the board's own time advancing. The
// level clock does not follow that counter: it counts every call, so seconds pass while a
// cascade runs, and never faster than the wall clock.
#include "game.h"

#include "hNode.h"
#include "kexovo.h"
#include "level/game_rules.h"

#include "glint/actions.h"

namespace {

// The first cell that is not a hole along a chain of refill sources starting at `p`, or no
// position when the chain ends in holes.
POS pastHoles(CellMap& board, const FeedMap& feeds, POS p) {
    for (int steps = 0; p != POS::Zero() && !board[p].playable(); ++steps) {
        const POS* next = feeds.find(p);
        p = next && steps < BoardLimits::kMaxPositions ? *next : POS::Zero();
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// my_up

void mGame::my_up(float dt) {
    ++frame;
    ++realFrames;
    tickClock(dt);
    // The frame counter steps back during cascades: only a frame ahead of the last move counts
    // as idle time.
    if (frame > lastMoveFrame && frame - lastMoveFrame > 300 && !dragArmed) {
        lastMoveFrame = frame;
        game_auto_ts();
        return;
    }
    if (mode == LevelMode::kItems) removeAir();
    switch (frame % 4) {
        case 1:
            removeSaga();
            removeChain();
            break;
        case 2: upSaga(); break;
        case 0: {
            if (selectionFlag) {
                _gData& s = board[pairCell];
                if (!s.piece || s.state != CellState::kIdle) spinner->setVisible(false);
            }
            if (!feeds.empty() && variant != 0) game_auto_down();
            else dwonSaga();
            restVisit = 0;
            if (settled) {
                findGood();
                if (bonusMode) bonusPraise();
                // A result panel opens on a still board only: no effect left to remove, nothing
                // to clear or fire, every cell filled and idle (a special still being made, or
                // a piece still to fall in, waits).
                if (disposals.empty() && wholeAndIdle()) {
                    restVisit = 1;
                    // The screen holds the board still while its result panel is up.
                    if (listener_->boardAtRest()) return;
                }
            } else {
                frame -= 4;
            }
            break;
        }
        default: break;
    }
    if ((frame & 7) == 0) {
        if (findNoMove()) {
            unschedule(&mGame::my_up);
            fushCounter = kFushIdle;
            ++reshuffles;
            everyFrame<&mGame::fushAll>();
            listener_->boardDead();
            return;
        }
        if (mode == LevelMode::kIce) upIce();
    }
}

bool mGame::wholeAndIdle() {
    if (!settled || !matches.empty() || !activations.empty()) return false;
    for (_gData& c : board)
        if (c.playable() && (!c.piece || c.state != CellState::kIdle)) return false;
    return true;
}

void mGame::startPlay() {
    // The first second ends at the 59th frame, as the board counts them from frame 0.
    clockFrames = 1;
    clockTime = 1.0 / 60.0;
    restVisit = 0;
}

void mGame::tickClock(float dt) {
    ++clockFrames;
    clockTime += dt;
    // Sixty frames make a second, unless the frames come faster than 60 a second.
    if (clockFrames < 60 || clockTime < 1.0 - 1e-4) return;
    clockFrames = 0;
    clockTime = 0;
    if (mode != LevelMode::kItems) ++used;
    if (doubleScore > 0) --doubleScore;
    listener_->doubleScoreChanged(doubleScore != 0);
    if (doubleScore != 0) hNode::s_fsPM(Sound::kDoubleScore);
}

// ---------------------------------------------------------------------------------------------
// Countdowns

void mGame::upSaga() {
    for (_gData& c : board) {
        if (c.state != CellState::kCleared) continue;
        if (c.countdown >= 2) {
            --c.countdown;
            continue;
        }
        c.countdown = -1;
        c.vacated = false;
        if (c.nextType != PieceKind::kNone) {
            mSaga* piece = makePiece(c.nextType, c.nextFlag, c.pos);
            if (piece) c.add_b(piece);
            c.state = piece ? CellState::kIdle : CellState::kEmpty;
        } else {
            c.state = CellState::kEmpty;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Falling

void mGame::refillFromTop(_gData& c) {
    mSaga* piece = _gpop(false);
    if (!piece) return;
    c.push_b(piece, false);
    piece->setPosition(ptp(POS(c.pos.x, BoardLimits::kEntryRow)));
    piece->setPos(c.pos, true);
    c.state = CellState::kArriving;
    c.settle = 2;
    c.vacated = false;
}

void mGame::settleCell(_gData& c) {
    if (c.settle < 2) {
        c.settle = 0;
        c.state = CellState::kIdle;
    } else {
        --c.settle;
        settled = 0;
    }
}

void mGame::dwonSaga() {
    settled = 1;
    for (int y = 0; y < ghigh; ++y) {
        for (int x = 0; x < gwith; ++x) {
            _gData& c = board[POS(x, y)];
            if (c.state == CellState::kEmpty) {
                // Look up the column, past holes and cleared cells; a fall looks past at most
                // two cells that pieces have just fallen out of, so long gaps close in waves.
                int passed = 0;
                for (int yy = y + 1;; ++yy) {
                    if (yy >= ghigh) {
                        refillFromTop(c);
                        break;
                    }
                    _gData& u = board[POS(x, yy)];
                    if (!u.piece) {
                        if (u.state == CellState::kEmpty && u.vacated && ++passed > 2) break;
                        continue;
                    }
                    if (u.state == CellState::kIdle || u.state == CellState::kArriving) {
                        mSaga* piece = u.piece;
                        u.piece = nullptr;
                        u.state = CellState::kEmpty;
                        u.type = PieceKind::kNone;
                        u.vacated = true;
                        c.piece = piece;
                        c.state = CellState::kArriving;
                        c.settle = 2;
                        c.type = piece->type;
                        c.vacated = false;
                        piece->setPos(c.pos, true);
                    }
                    break;
                }
            } else if (c.state == CellState::kArriving) {
                settleCell(c);
            }
            if ((c.state == CellState::kIdle || c.state == CellState::kArriving) &&
                c.pos != touchCell)
                c.reset_pb();
        }
    }
}

void mGame::game_auto_down() {
    settled = 1;
    for (_gData& c : board) {
        if (!c.playable()) continue;
        // A cell the shape gives no source (the far ends of the sideways conveyors) takes new
        // pieces like a spawn cell, so no cell stays empty for good.
        const POS* found = feeds.find(c.pos);
        const POS source = found ? *found : POS::Zero();
        if (c.state == CellState::kEmpty) {
            if (source == POS::Zero()) {
                refillFromTop(c);
            } else {
                _gData& s = board[source];
                if (s.state == CellState::kIdle && s.piece) {
                    c.getFrom612(s);
                } else {
                    const POS* further = feeds.find(source);
                    POS beyond = further ? *further : POS::Zero();
                    // A conveyor running through holes passes its pieces on across all of
                    // them; waiting for a hole to hold a piece would stop the board for good.
                    if (!s.playable()) beyond = pastHoles(board, feeds, beyond);
                    if (beyond != POS::Zero()) {
                        _gData& t = board[beyond];
                        if (t.state == CellState::kIdle && t.piece) c.getFrom612(t);
                        else settled = 0;
                    } else {
                        refillFromTop(c);
                    }
                }
            }
        } else if (c.state == CellState::kArriving) {
            settleCell(c);
        }
        if ((c.state == CellState::kIdle || c.state == CellState::kArriving) && c.pos != touchCell)
            c.reset_pb();
    }
}

// ---------------------------------------------------------------------------------------------
// Refill pieces

mSaga* mGame::_gpop(bool forced) {
    if (bonusMode > 0) return bonusPop();
    bonusCount = 0;
    if (lastFallSound == 0 || realFrames + 1 >= lastFallSound + 16) {
        hNode::s_fsPM(Sound::kFirstLanding + fallSound);
        fallSound = (fallSound + 1) % Sound::kLandings;
        lastFallSound = realFrames + 1;
    }
    const int gap = itemGap;
    if (itemGap > 0) --itemGap;

    mSaga* piece = nullptr;
    if (forced) {
        if (!piecePool.empty()) piece = piecePool.pop_front();
    } else {
        const bool itemReady = gap < 2 && !itemPool.empty() &&
                               !(itemPool.size() <= 2 && itemPool.front()->actions > 0);
        if (itemReady) {
            piece = itemPool.pop_front();
            hNode::s_fsPM(Sound::kItemDrops);
            if (piece->type == PieceKind::kBooster) up_prop_num();
            itemGap = 5;
        } else {
            piece = colourRefill();
        }
    }
    if (!piece) return nullptr;
    if (piece->type == PieceKind::kDropItem || piece->flag == Special::kPlain)
        piece->stopAllActions();
    return piece;
}

// A colour piece from the pool at random: not one still vanishing, and not of the colour of the
// previous one. The pool is drawn from a bounded number of times; a pool that cannot give such
// a piece gives the first that fits best, and an exhausted pool a new piece.
mSaga* mGame::colourRefill() {
    const int n = piecePool.size();
    for (int tries = 0; tries < 2 * n + 8 && n > 0; ++tries) {
        mSaga* p = piecePool.pop_rand();
        if (p->actions == 0 && p->type != lastRefillColour) {
            lastRefillColour = p->type;
            return p;
        }
        piecePool.push_rand(p);
    }
    int best = -1;
    for (int i = 0; i < piecePool.size(); ++i) {
        const mSaga* p = piecePool[i];
        if (p->actions != 0) continue;
        if (p->type != lastRefillColour) {
            best = i;
            break;
        }
        if (best < 0) best = i;
    }
    mSaga* p = nullptr;
    if (best >= 0) {
        std::swap(piecePool[best], piecePool.front());
        p = piecePool.pop_front();
    } else {
        int colour = getSagaType();
        if (colour == lastRefillColour) colour = colour % GameRules::colourCount(level) + 1;
        p = makePiece(colour, Special::kPlain, POS::Zero());
        if (!p) return nullptr;
        boardLayer->addChild(p, DrawOrder::kPiece);
    }
    lastRefillColour = p->type;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Ice

void mGame::addIce(_gData& c, int flag) {
    mSaga* ice = makePiece(PieceKind::kIce, flag, c.pos);
    if (!ice) return;
    c.add_c(ice);
    c.iceTimer = 113 - level / 4 + static_cast<int>(kx_rand() % 60);
    ++iceCount;
}

void mGame::upIce() {
    const int limit = 14 - level / 15;
    if (iceCount < limit) {
        hNode::s_fsPM(Sound::kIceGrows);
        // A board with fewer free cells than the limit must not hold the loop for good.
        for (int draws = 0; iceCount < limit && draws < 64 * m_maxSagac; ++draws) {
            const uint32_t r = kx_rand() % static_cast<uint32_t>(m_maxSagac);
            _gData& c = board[POS(static_cast<int>(r / static_cast<uint32_t>(ghigh)),
                                  static_cast<int>(r % static_cast<uint32_t>(ghigh)))];
            if (!c.playable() || c.cover) continue;
            int flag;
            if (level < 40) {
                flag = PieceFlag::kThinIce;
            } else if (level >= 70) {
                flag = static_cast<int>(kx_rand() & 0xFFFF) < 64511 - level * 512
                           ? PieceFlag::kThinIce
                           : PieceFlag::kThickIce;
            } else {
                flag = iceToggle ? PieceFlag::kThickIce : PieceFlag::kThinIce;
                iceToggle = !iceToggle;
            }
            addIce(c, flag);
        }
    }
    if (GameRules::isMilestone(level)) {
        for (int i = 0; i < m_maxSagac; ++i) {
            _gData& c = board[shuffled[i]];
            if (!c.cover || c.iceTimer <= 0) continue;
            if (--c.iceTimer == 0) c.cover->setType(PieceKind::kIce, PieceFlag::kThickIce);
        }
    }
}
