// Falling and refills: gravity past holes, refill sources of shaped boards, the refill pools
// and their rules, ice growth, and the level clock that keeps time through cascades.
#include "play_fixture.h"

#include "KXLayerRect.h"
#include "board/game_shapes.h"

#include "glint/particle_system.h"

#include <gtest/gtest.h>

namespace {

bool whole(mGame& board) {
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = board.cell(POS(x, y));
            if (c.playable() && (!c.piece || c.piece->pos != POS(x, y))) return false;
        }
    return true;
}

TEST(Fall, AColumnUnderAHoleRefillsFromAboveTheBoard) {
    // Column 4 has a hole at the top and one in the middle; the match empties its lower cells.
    PlayFixture f(calm({"    .", "", "", "    .", "", "", "", "", "  555"}));
    ASSERT_TRUE(f.ok);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(whole(*f.board));
    EXPECT_EQ(f.at(POS(4, 8)), nullptr);
    EXPECT_EQ(f.at(POS(4, 5)), nullptr);
}

TEST(Fall, ColourRefillsNeverRepeatAndItemsComeFourPiecesApart) {
    PlayFixture f(calm({}), 2);
    ASSERT_TRUE(f.ok);
    hc_queue<mSaga*>& items = f.board->itemPoolQueue();
    ASSERT_GE(items.size(), 3);
    int previous = -1, sinceItem = 99, itemsTaken = 0;
    for (int i = 0; i < 60; ++i) {
        mSaga* p = f.board->_gpop(false);
        ASSERT_NE(p, nullptr);
        if (p->type == 9) {
            EXPECT_GE(sinceItem, 4) << i;
            sinceItem = 0;
            ++itemsTaken;
        } else {
            EXPECT_NE(p->type, previous) << i;
            previous = p->type;
            ++sinceItem;
        }
    }
    EXPECT_GE(itemsTaken, 3);
}

TEST(Fall, WithoutItemsEveryRefillIsAColourAndNoTwoInARowMatch) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.board->itemPoolQueue().size(), 0);
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        mSaga* p = f.board->_gpop(false);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(p->type, 1);
        EXPECT_LE(p->type, 4);
        EXPECT_NE(p->type, previous) << i;
        previous = p->type;
        f.board->_gpush(p, false);
    }
}

TEST(Fall, AnIceLevelKeepsItsIce) {
    // Level index 10 keeps at least 14 covers: new ice grows on the dead-board visits.
    PlayFixture f(calm({}), 1, 10);
    ASSERT_TRUE(f.ok);
    f.frames(16);
    int covers = 0;
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < 9; ++x) covers += f.board->cell(POS(x, y)).cover != nullptr;
    EXPECT_GE(covers, 14);
    EXPECT_EQ(f.board->iceCountOf(), covers);
}

TEST(Fall, TheLevelClockKeepsRealTimeThroughACascade) {
    // A cell that keeps settling holds the board unsettled: the board's own frame counter
    // stands still, but seconds of play go on, and no idle hint interrupts.
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    _gData& c = f.board->cell(POS(4, 4));
    c.state = 4;
    c.settle = 10000;
    f.frames(59);
    EXPECT_EQ(f.board->usedOf(), 1);
    f.frames(60 * 6);
    EXPECT_EQ(f.board->usedOf(), 7);
    EXPECT_LE(f.board->frameOf(), 4u);
    EXPECT_FALSE(f.board->hintRing()->isVisible());
}

TEST(Fall, MatchingWaitsForTheBoardToSettleWhileClearingGoesOn) {
    // A piece still settling at (4,4) keeps the board unsettled. Meanwhile a cleared cell
    // counts down and refills, but the three 5s on row 0 are not matched until it has settled.
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "555"}));
    ASSERT_TRUE(f.ok);
    _gData& held = f.board->cell(POS(4, 4));
    held.state = 4;
    held.settle = 10000;
    _gData& cleared = f.board->cell(POS(6, 6));
    f.board->_gpush(cleared.piece, false);
    cleared.state = 2;
    cleared.countdown = 7;
    f.frames(60);
    EXPECT_TRUE(f.board->matchRecords().empty());
    EXPECT_EQ(f.board->scoreOf(), 0);
    EXPECT_EQ(f.board->cell(POS(0, 0)).state, 0);
    EXPECT_NE(cleared.state, 2);
    EXPECT_NE(cleared.piece, nullptr);
    held.settle = 0;
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 12));
    EXPECT_EQ(f.board->scoreOf(), 51);
}

// A board of sideways conveyors (pattern 11): on even rows pieces move right from column 0, on
// odd rows left from column 8.
mGame* conveyorBoard(LevelPreview& preview, int mode = 0) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    LevelSetup setup;
    setup.level = 100;
    setup.mode = mode;
    setup.variant = 1;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        setup.seed = seed;
        if (!preview.start(setup)) return nullptr;
        if (preview.board()->shapePatternOf() == 11) return preview.board();
    }
    return nullptr;
}

TEST(Fall, CellsTheConveyorsGiveNoSourceStillRefill) {
    // The far end of each row has no source of its own.
    LevelPreview preview;
    mGame* board = conveyorBoard(preview);
    ASSERT_NE(board, nullptr);
    const POS end(8, 0);
    ASSERT_TRUE(board->cell(end).playable());
    ASSERT_EQ(board->feedMap().find(end), nullptr);
    _gData& c = board->cell(end);
    board->_gpush(c.piece, false);
    c.state = 3;
    for (int i = 0; i < 60 && !c.piece; ++i) preview.runFrames(1);
    EXPECT_NE(c.piece, nullptr);
}

TEST(Fall, PiecesAreSeenOnlyInsideTheBoard) {
    // The board layer clips to the board's rectangle: a refill dropping in from row 15 is out
    // of sight until it enters the top row, whatever the board's height.
    for (int rows : {9, 13}) {
        PlayFixture f(calm({}, rows));
        ASSERT_TRUE(f.ok);
        auto* layer = dynamic_cast<KXLayerRect*>(f.board->pieceLayer());
        ASSERT_NE(layer, nullptr);
        const glint::Rect clip = layer->getVisibleRect();
        const glint::Point low = mGame::ptp(POS(0, 0)), high = mGame::ptp(POS(8, rows - 1));
        EXPECT_FLOAT_EQ(clip.origin.x, low.x - 40);
        EXPECT_FLOAT_EQ(clip.origin.y, low.y - 40);
        EXPECT_FLOAT_EQ(clip.origin.x + clip.size.width, high.x + 40);
        EXPECT_FLOAT_EQ(clip.origin.y + clip.size.height, high.y + 40);
        // A refill's first position lies above it.
        EXPECT_GT(mGame::ptp(POS(0, 15)).y - 40, clip.origin.y + clip.size.height);
    }
}

TEST(Fall, ADropItemAtAConveyorsEndIsDelivered) {
    // The ends of the rows (column 8 of the even rows, 0 of the odd ones) feed no other cell:
    // they are where drop items leave the board.
    LevelPreview preview;
    mGame* board = conveyorBoard(preview, 2);
    ASSERT_NE(board, nullptr);
    int ends = 0;
    for (int y = 0; y < mGame::ghigh; ++y) {
        const POS end(y % 2 == 0 ? 8 : 0, y);
        if (!board->cell(end).playable()) continue;
        ++ends;
        EXPECT_TRUE(board->exitCellSet().contains(end)) << end.x << "," << end.y;
    }
    ASSERT_GT(ends, 2);
    preview.runFrames(600);
    for (int y = 0; y < mGame::ghigh; ++y) {
        const POS end(y % 2 == 0 ? 8 : 0, y);
        _gData& c = board->cell(end);
        if (!c.playable() || c.state != 0) continue;
        const int delivered = board->goalAOf();
        mSaga* item = mSaga::create(9, board->itemKind(true), end);
        c.add_b(item);
        c.reset_b(true);
        preview.runFrames(2);
        EXPECT_EQ(board->goalAOf(), delivered + 1) << end.x << "," << end.y;
        EXPECT_NE(c.piece, item);
        return;
    }
    ADD_FAILURE() << "no idle conveyor end";
}

TEST(Fall, AConveyorPassesPiecesOnAcrossHoles) {
    // Odd rows run from column 8 to the left. With one hole or two right of a cell, the cell
    // emptied is fed from the first cell beyond them, and the board settles again.
    for (int holes : {1, 2}) {
        SCOPED_TRACE(holes);
        LevelPreview preview;
        mGame* board = conveyorBoard(preview);
        ASSERT_NE(board, nullptr);
        POS at = POS::Zero();
        for (int y = 1; y < mGame::ghigh && at == POS::Zero(); y += 2)
            for (int x = 1; x + holes + 1 <= 8 && at == POS::Zero(); ++x)
                if (board->cell(POS(x, y)).playable() &&
                    board->cell(POS(x + holes + 1, y)).playable())
                    at = POS(x, y);
        ASSERT_NE(at, POS::Zero());
        for (int x = at.x + 1; x <= at.x + holes; ++x) {
            _gData& h = board->cell(POS(x, at.y));
            ASSERT_NE(board->feedMap().find(h.pos), nullptr);
            h.tile->setType(0, -1);
            if (h.piece) h.piece->removeFromParent();
            if (h.cover) h.cover->removeFromParent();
            h.piece = h.cover = nullptr;
            h.type = h.state = -1;
        }
        mSaga* passed = board->cell(POS(at.x + holes + 1, at.y)).piece;
        ASSERT_NE(passed, nullptr);
        _gData& c = board->cell(at);
        board->_gpush(c.piece, false);
        c.state = 3;
        for (int i = 0; i < 60 && !c.piece; ++i) preview.runFrames(1);
        EXPECT_EQ(c.piece, passed);
        bool still = false;
        for (int i = 0; i < 600 && !still; ++i) {
            preview.runFrames(1);
            still = BoardBot::boardStill(*board);
        }
        EXPECT_TRUE(still);
    }
}

TEST(Fall, DropItemsGlowWhereverTheyGo) {
    PlayFixture f(calm({"", "", "", "", "9"}), 2);
    ASSERT_TRUE(f.ok);
    mSaga* item = f.at(POS(0, 4));
    ASSERT_EQ(item->type, 9);
    int glows = 0;
    for (glint::Node* n : item->children())
        glows += dynamic_cast<glint::ParticleSystem*>(n) != nullptr;
    EXPECT_EQ(glows, 1);
}

}  // namespace
