// mGame: the start-up sequence (next_init) and what it builds — shape, rings, ice, the first
// pieces without ready-made matches, the start booster, the spare pieces and the drop-in.
//
// Index: next_init · shape and markers · rings · ice · colours and deleteGood · pieces and the
// start booster · spare pieces · drop-in · finish and the booster introduction.
#include "game.h"

#include "game_frames.h"
#include "hNode.h"
#include "kexovo.h"
#include "level/game_rules.h"

#include "glint/director.h"

namespace {

// Builds a board in numbered steps, one step per call of next_init, so the work is spread over
// many frames. The order matters: the shuffled positions feed both the shape and the drop-in, the
// shape must stand before ice and colours, and colours must be free of matches before pieces are
// made from them. Until newSaga runs, a cell's content is only numbers (type, nextType, nextFlag);
// afterwards it is a hidden piece that dropIn shows. finishInit ends the schedule and hands over
// to the play loop or to a booster introduction.
constexpr int kColumns = BoardLimits::kColumns;

// Steps at which a sixteenth of the shuffled positions flies in (slice = step & 15).
constexpr bool isDropInStep(int step) {
    // The low four bits of these sixteen steps give 0, 4, 8, 12, then 1, 5, 9, 13, and so on up to
    // 15, so each slice flies in exactly once. Changing one step number can repeat a slice and
    // leave another one's pieces hidden: 20 & 15 is 4, 33 & 15 is 1.
    switch (step) {
        case 16:
        case 20:
        case 24:
        case 28:
        case 33:
        case 37:
        case 41:
        case 45:
        case 50:
        case 54:
        case 58:
        case 62:
        case 67:
        case 71:
        case 75:
        case 79: return true;
        default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// next_init

void mGame::next_init(float) {
    // Step numbers without a case and outside the drop-in list do nothing but let a call pass,
    // which makes the pauses between the stages. A new stage must therefore take a free number
    // that lies after everything it reads.
    switch (initStep) {
        case 0: {
            const int n = m_maxSagac;
            int order[BoardLimits::kMaxPositions];
            for (int i = 0; i < n; ++i) order[i] = i;
            // Each round swaps each entry with a random one, so order stays a permutation: no
            // position is lost or doubled, and the sixteen slices of dropIn together cover the
            // whole board.
            for (int round = 0; round < 30; ++round)
                for (int i = 0; i < n; ++i)
                    std::swap(order[i], order[kx_rand() % static_cast<uint32_t>(n)]);
            // Turns a running index into column and row: the remainder by kColumns is x and the
            // quotient is y.
            for (int i = 0; i < n; ++i) shuffled[i] = POS(order[i] % kColumns, order[i] / kColumns);
            break;
        }
        case 1: game_auto_back(variant); break;
        case 2:
            createRotate();
            setTouchMode(glint::TouchMode::OneByOne);
            break;
        case 5:
            if (mode == LevelMode::kIce) newIce();
            for (int f = 0; f < 3; ++f) {
                markers[f] = mSaga::create(PieceKind::kMarker, f, POS::Zero());
                boardLayer->addChild(markers[f], DrawOrder::kRaised);
            }
            // Taken after the ice and the three markers have been made, within the same step.
            budget = getTimeStep();
            break;
        case 12: newSagaType(); break;
        // The return leaves initStep at 13, so the next call comes back here. One attempt per call
        // keeps a long search from holding up a frame.
        case 13:
            // Repeats until the board holds no ready-made match.
            if (!deleteGood()) return;
            break;
        case 14:
            newSaga();
            placeStartBooster();
            break;
        case 15: newOther(); break;
        case 80: hNode::s_fsPM(Sound::kBoardIn); break;
        case 81: {
            KXSprite* flash = KXSprite::kxcreate(__FILE__, __LINE__, nullptr, "p9-08.png");
            const glint::Director& d = glint::Director::instance();
            flash->setPosition(d.visibleOrigin().x + d.visibleSize().width * 0.5f,
                               d.visibleOrigin().y + d.visibleSize().height * 0.5f);
            // Starts at scale 0 and grows to 2 while fading, both within the same second, so the
            // flash is gone when it reaches full size.
            flash->setScale(0.f);
            flash->runAction(glint::Spawn::create(
                {glint::ScaleTo::create(1.f, 2.f), glint::FadeOut::create(1.f)}));
            fxLayer->addChild(flash, DrawOrder::kEffect);
            break;
        }
        case 121: finishInit(); break;
        default:
            if (isDropInStep(initStep)) dropIn(initStep);
            break;
    }
    // Skipped only by the early return of step 13. After finishInit it still runs once, leaving
    // initStep at 122, where no case matches.
    ++initStep;
}

// ---------------------------------------------------------------------------------------------
// Shape and markers

void mGame::game_auto_back(int shapeVariant) {
    BoardShape shape = BoardShape::generate(shapeVariant, mode, level, ghigh, shuffled, m_maxSagac);
    shapePattern = shape.pattern;
    feeds = shape.feeds;
    shape.flowEnds(spawnCells, exitCells);

    // Top row first, left to right: the order the tiles are laid.
    for (int y = ghigh - 1; y >= 0; --y) {
        for (int x = 0; x < gwith; ++x) {
            POS p(x, y);
            _gData& c = board[p];
            mSaga* tile = mSaga::create(
                PieceKind::kTile, shape.cell(p) ? PieceFlag::kCellTile : PieceFlag::kHoleTile, p);
            boardLayer->addChild(tile, DrawOrder::kTile);
            c.tile = tile;
            // Set for playable cells too; newSagaType later turns those to kIdle, so until step 12
            // no cell counts as idle.
            c.state = CellState::kHole;
        }
    }
    if (mode == LevelMode::kItems && shapeVariant == 1 && shapePattern >= 0 && shapePattern <= 2)
        addMarkers();
}

// Gives the marked cells a light that runs from one to the next. With no spawn or exit cells the
// count is 0 and nothing is made, which also keeps the divisions by N from being reached.
void mGame::addMarkers() {
    // Spawn cells first, then exit cells; a cell that is both shows the exit marker.
    POS marked[BoardLimits::kMaxPositions];
    int count = 0;
    for (POS p : spawnCells) marked[count++] = p;
    for (POS p : exitCells)
        if (!spawnCells.contains(p)) marked[count++] = p;
    for (int n = 0; n < count; ++n) {
        _gData& c = board[marked[n]];
        mSaga* marker = mSaga::create(
            PieceKind::kMarker,
            exitCells.contains(marked[n]) ? PieceFlag::kExitMarker : PieceFlag::kSpawnMarker,
            marked[n]);
        boardLayer->addChild(marker, DrawOrder::kCellMarker);
        c.marker = marker;
        // The two delays add up to 1.5 s for any n, so all markers share a period of 2.25 s and
        // stay in step for ever. With three markers, the second waits 0.5 s, fades in and out in
        // 0.75 s and waits another 1.0 s.
        const float N = static_cast<float>(count);
        marker->runAction(glint::RepeatForever::create(glint::Sequence::create(
            {glint::DelayTime::create(1.5f * n / N), glint::FadeIn::create(0.25f),
             glint::FadeOut::create(0.5f), glint::DelayTime::create(1.5f * (N - n) / N)})));
    }
}

// ---------------------------------------------------------------------------------------------
// Rings

void mGame::createRotate() {
    // Fills the rings from the outside in, each as a closed walk: bottom row to the right, right
    // side up, top row to the left, left side down. Neighbours in the queue are neighbours on the
    // board, and each corner is entered once. On a 9 by 9 board the outer ring holds 9 + 8 + 8 + 7
    // = 32 cells.
    for (hc_queue<POS>& r : rings) r.clear();
    if (gwith < 9 || ghigh < 8) h_assert("Classes/game", "createRotate", 2625);
    for (int a = 0; a < 4; ++a) {
        const int left = a, right = gwith - 1 - a, bottom = a, top = ghigh - 1 - a;
        if (left > right || bottom > top) break;
        hc_queue<POS>& r = rings[a];
        for (int x = left; x <= right; ++x) r.push_back(POS(x, bottom));
        for (int y = bottom + 1; y <= top; ++y) r.push_back(POS(right, y));
        // This test and the one for the left side keep a ring that is a single row or column from
        // being walked back over the same cells.
        if (top > bottom)
            for (int x = right - 1; x >= left; --x) r.push_back(POS(x, top));
        if (right > left)
            for (int y = top - 1; y > bottom; --y) r.push_back(POS(left, y));
    }
    // On a board nine wide, the four rings leave only column 4 in the middle: one cell at height
    // 9, two (y 4 and 5) at height 10. At height 8 the fourth ring already takes the last two
    // rows, so the fifth stays empty.
    if (rings[4].empty() && ghigh >= 9)
        for (int y = 4; y <= ghigh - 5; ++y) rings[4].push_back(POS(4, y));
}

// ---------------------------------------------------------------------------------------------
// Ice

void mGame::newIce() {
    iceCount = 0;
    for (_gData& c : board) {
        // Drawn before the cell is tested, so holes use up a random number as well.
        uint32_t r = kx_rand();
        uint32_t low = r & 0x7FFF;
        // Lets through 3266 of 32768 values, so about one playable cell in ten gets ice.
        if (!c.playable() || low < 1746 || low > 5011) continue;
        // The value that chose the cell also chooses the thickness. Up to level 3 the limit is at
        // most 1536, below the range, so all ice is thin; at level 4 values 1746 to 2047 give
        // thick ice; from level 10 the limit, 5120, is above the range and all is thick.
        mSaga* ice = mSaga::create(
            PieceKind::kIce,
            low >= static_cast<uint32_t>(level) * 512 ? PieceFlag::kThinIce : PieceFlag::kThickIce,
            c.pos);
        c.add_c(ice);
        // Both the start value and its spread are whole numbers: at level 10 the timer lies
        // between 111 and 170, as 10 / 4 counts as 2. The random part keeps the ice from acting
        // all at once.
        c.iceTimer = 113 - level / 4 + static_cast<int>(kx_rand() % 60);
        ++iceCount;
    }
}

// ---------------------------------------------------------------------------------------------
// Colours and deleteGood

void mGame::newSagaType() {
    for (_gData& c : board) {
        if (c.playable()) {
            c.type = getSagaType();
            c.state = CellState::kIdle;
        } else {
            c.state = CellState::kHole;
        }
    }
}

// Does one round of work per call and returns true only when the board is free of matches in pass
// 2. findGood runs ahead of each pass, so a colour changed by one pass is checked before the next
// one goes on.
bool mGame::deleteGood() {
    findGood();
    if (!matches.empty()) {
        for (MatchRecord& m : matches) {
            _gData& c = board[m.centre];
            // Only the match's centre changes. Up to level 88 the colour moves on by one within
            // the level's range of 4 to 7 colours: at level 30 there are five, so 2 becomes 3 and
            // 5 becomes 1. Above that, OtherType picks a colour none of the four neighbours has.
            c.type = level <= 88 ? (c.type % (level / 24 + 4)) + 1 : OtherType(m.centre);
            // Once the pieces' kinds are taken (pass 1 on), they must follow the fix too.
            if (deletePass > 0) c.nextType = c.type;
        }
        // The old records and kMatched states must go before the next findGood, which would
        // otherwise start from matches already broken up.
        matches.clear();
        for (_gData& c : board)
            if (c.state == CellState::kMatched) c.state = CellState::kIdle;
        return false;
    }
    switch (deletePass) {
        case 0:
            for (_gData& c : board) {
                // From here on nextType is what newSaga builds from, so later changes of type have
                // to be copied to it.
                c.nextType = c.type;
                c.nextFlag = Special::kPlain;
            }
            if (mode == LevelMode::kItems) {
                const int kinds[4] = {itemKindB, itemKindA, itemKindB, itemKindA};
                for (int kind : kinds) {
                    mSaga* item = mSaga::create(PieceKind::kDropItem, kind, POS::Zero());
                    boardLayer->addChild(item, DrawOrder::kPiece);
                    itemPool.push_back(item);
                }
            }
            deletePass = 1;
            return false;
        case 1: {
            // Set before the recolouring, because recolour puts it back to 1 when it changes a
            // cell. The pass then repeats until it finds no drop item on an end cell, and only
            // then moves on to the last check.
            deletePass = 2;
            if (mode == LevelMode::kItems) {
                // A drop item must not start where it would be delivered at once.
                auto recolour = [this](_gData& c) {
                    if (c.type != PieceKind::kDropItem) return;
                    c.type = c.nextType = getSagaType();
                    c.nextFlag = Special::kPlain;
                    deletePass = 1;
                };
                if (!exitCells.empty()) {
                    for (POS p : exitCells) recolour(board[p]);
                } else {
                    // Without exit cells, the lowest playable cell of each column is taken as the
                    // place of delivery.
                    for (int x = 0; x < gwith; ++x)
                        for (int y = 0; y < ghigh; ++y)
                            if (board[POS(x, y)].playable()) {
                                recolour(board[POS(x, y)]);
                                break;
                            }
                }
            }
            return false;
        }
        default: deletePass = 0; return true;
    }
}

int mGame::OtherType(const POS& pos) {
    const int around[4] = {board[POS(pos.x - 1, pos.y)].type, board[POS(pos.x, pos.y + 1)].type,
                           board[POS(pos.x + 1, pos.y)].type, board[POS(pos.x, pos.y - 1)].type};
    auto taken = [&](int v) {
        return v == around[0] || v == around[1] || v == around[2] || v == around[3];
    };
    // Goes on from the last colour given out, wrapping from 7 to 1, so repeated calls spread over
    // the colours. If the last was 7 and the neighbours hold 1 and 2, the result is 3.
    int v = otherTypeLast;
    // Seven colours and four neighbours: a free colour always exists.
    do v = v % 7 + 1;
    while (taken(v));
    otherTypeLast = v;
    return v;
}

// ---------------------------------------------------------------------------------------------
// Pieces and the start booster

void mGame::newSaga() {
    for (_gData& c : board) {
        if (c.playable()) {
            mSaga* piece = mSaga::create(c.nextType, c.nextFlag, c.pos);
            piece->setVisible(false);
            c.add_b(piece);
        }
    }
    // Cleared only after the pieces have taken their kinds, so nothing from the start-up is left
    // waiting as a cell's next piece.
    for (_gData& c : board) c.nextType = c.nextFlag = PieceKind::kNone;
}

// Replaces one ordinary piece by the booster to be introduced. It runs after newSaga because it
// accepts only cells that already hold a piece. The fixed places near the middle are tried in
// order; from attempt 20 on, random ones are.
void mGame::placeStartBooster() {
    if (startBooster < 1 || startBooster > Booster::kLastOnBoardIntro) return;
    static constexpr int kTries[20][2] = {{5, 5}, {3, 5}, {3, 3}, {5, 3}, {4, 6}, {4, 2}, {2, 4},
                                          {6, 4}, {2, 5}, {6, 5}, {2, 3}, {6, 3}, {3, 6}, {5, 6},
                                          {3, 2}, {5, 2}, {2, 6}, {6, 6}, {2, 2}, {6, 2}};
    // Introductions 1, 2, 3 show the cross, colour and area boosters.
    static constexpr int kFlagOf[4] = {Special::kPlain, Special::kCross, Special::kColour,
                                       Special::kArea};
    // The range test above also guards this index: 0 and numbers past the on-board introductions
    // have returned already.
    const int boosterFlag = kFlagOf[startBooster];
    // Every board has a playable cell with a neighbour, so the search ends.
    for (int attempt = 0;; ++attempt) {
        POS p;
        if (attempt < 20) {
            p = POS(kTries[attempt][0], kTries[attempt][1]);
        } else {
            int x = static_cast<int>(kx_rand() % 9);
            p = POS(x, static_cast<int>(kx_rand() % static_cast<uint32_t>(ghigh)));
        }
        _gData& c = board[p];
        if (!c.playable() || !c.piece) continue;

        if (startBooster == Booster::kColourPiece + 1) {
            // The swap introduction needs a colour piece beside the booster; look first, so a
            // refused place keeps its piece.
            const POS around[4] = {POS(p.x, p.y - 1), POS(p.x - 1, p.y), POS(p.x + 1, p.y),
                                   POS(p.x, p.y + 1)};
            bool any = false;
            for (const POS& q : around) {
                _gData& n = board[q];
                any = any || (n.piece && n.piece->type <= PieceKind::kLastColour);
            }
            if (!any) continue;
            for (int i = 0; i < 4; ++i) {
                boosterAround[i] = around[i];
                _gData& n = board[around[i]];
                // Cleared for each side, so that startBoosterIntro can skip the sides without a
                // colour piece.
                boosterCopies[i] = nullptr;
                if (n.piece && n.piece->type <= PieceKind::kLastColour) {
                    boosterCopies[i] = mSaga::create(n.piece->type, n.piece->flag, around[i]);
                    boosterCopies[i]->setVisible(false);
                    addChild(boosterCopies[i], DrawOrder::kIntroPiece);
                }
            }
        }
        // Two sprites show the same booster: this one belongs to the game node and is shown above
        // the dimming, while onBoard sits in the cell and flies in with the other pieces.
        boosterSprite = mSaga::create(PieceKind::kBooster, boosterFlag, p);
        boosterSprite->setVisible(false);
        addChild(boosterSprite, DrawOrder::kIntroPiece);
        mSaga* onBoard = mSaga::create(PieceKind::kBooster, boosterFlag, p);
        onBoard->setVisible(false);
        c.add_b(onBoard);
        boosterPos = p;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Spare pieces

void mGame::newOther() {
    for (int i = 0; i < 128; ++i) {
        // The result is dropped, but the call moves the generator on; taking it out would change
        // the random numbers that follow.
        kx_rand();
        mSaga* piece = mSaga::create(getSagaType(), Special::kPlain, POS::Zero());
        boardLayer->addChild(piece, DrawOrder::kPiece);
        // Spare pieces are hidden by opacity, not by visibility, so whoever takes one from the
        // pool has to raise its opacity.
        piece->setOpacity(0);
        piecePool.push_back(piece);
    }
}

// ---------------------------------------------------------------------------------------------
// Drop-in

void mGame::dropIn(int step) {
    const int w = m_maxSagac / 16;
    const int k = step & 15;
    // The last slice also takes the remainder of the division. With 81 positions, w is 5: slices 0
    // to 14 hold five each and slice 15 holds the six from 75 to 80.
    const int from = k * w, to = k == 15 ? m_maxSagac : (k + 1) * w;
    uint32_t bits = 0;
    for (int j = from; j < to; ++j) {
        // One 16-bit draw serves four positions with four bits each. It happens before the test
        // for a piece, so empty cells use up their bits too.
        bits = (j - from) % 4 == 0 ? (kx_rand() & 0xFFFF) : bits >> 4;
        const POS& p = shuffled[j];
        mSaga* piece = board[p].piece;
        if (!piece) continue;
        // Pieces come from the nearer side; for the middle column a random bit decides.
        bool fromLeft = p.x <= 3 || (p.x == 4 && (bits & 2));
        // The piece must be outside the board on its own row before it is shown and before setPos
        // sends it to its cell; otherwise it would appear at its old place first.
        piece->setPosition(fromLeft ? -300.f : 1060.f, ptp(p).y);
        piece->setVisible(true);
        piece->setOpacity(255);
        piece->setPos(p, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Finish and the booster introduction

void mGame::finishInit() {
    // Effects of the start-up are cleared before the pools are warmed, so that the reserved nodes
    // aren't swept away with them.
    clearEffects();
    if (!lookOnly) warmPools();
    listener_->boardCounters(0, 0, 0, 0);
    unschedule(&mGame::next_init);
    // An introduction holds play until it ends (end_ts starts the main loop).
    if (startBooster >= 1 && startBooster <= Booster::kLastOnBoardIntro && boosterSprite) {
        // Tested together with boosterSprite: if no booster was placed, neither introduction
        // branch applies and play starts at once through my_up.
        startBoosterIntro();
        listener_->introductionStarted(startBooster);
    } else if (startBooster > Booster::kLastOnBoardIntro && startBooster <= Booster::kCount) {
        listener_->introductionStarted(startBooster);
    } else {
        everyFrame<&mGame::my_up>();
    }
    setTouchEnabled(true);
    frame = 0;
    lastMoveFrame = 0;
    startPlay();
    everyFrame<&mGame::action_up>();
}

void mGame::startBoosterIntro() {
    dimLayer = glint::ColorLayer::create(glint::Color4B{0, 0, 0, 196});
    addChild(dimLayer, DrawOrder::kIntroDim);
    // The board's own piece is made transparent so that it doesn't show beneath its copy above the
    // dimming.
    if (mSaga* piece = board[boosterPos].piece) piece->setOpacity(0);
    boosterSprite->setVisible(true);

    ring = glint::Sprite::createWithFrame(gameFrame("p34-14.png"));
    ring->setScale(0.75f);
    ring->setPosition(ptp(boosterPos));
    addChild(ring, DrawOrder::kIntroPiece);

    if (startBooster == Booster::kColourPiece + 1) {
        for (int i = 0; i < 4; ++i) {
            if (!boosterCopies[i]) continue;
            boosterCopies[i]->setVisible(true);
            if (mSaga* under = board[boosterAround[i]].piece) under->setOpacity(0);
        }
        highlight = glint::Sprite::createWithFrame(gameFrame("spr/p34-07.png"));
        highlight->runAction(glint::RepeatForever::create(glint::RotateBy::create(1.f, 360.f)));
        highlight->setVisible(false);
        addChild(highlight, DrawOrder::kIntroHighlight);
        ring->setAnchorPoint(glint::Point(0.5f, 1.f));
        // Both counters are reset before ts_up is scheduled, so its first call starts from the
        // beginning.
        introPick = 0;
        ringCalls = 0;
        everyFrame<&mGame::ts_up>();
    } else {
        // The moves go to fixed places worked out from this start, so the ring doesn't drift:
        // after the first move it swings between 40 and 70 units below the booster's centre.
        glint::Point at = ring->position();
        ring->runAction(glint::RepeatForever::create(
            glint::Sequence::create({glint::MoveTo::create(0.3f, at - glint::Vec2(0.f, 40.f)),
                                     glint::MoveTo::create(0.3f, at - glint::Vec2(0.f, 70.f))})));
    }
}
