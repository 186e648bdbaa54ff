// The bonus run: the refill sequence once the goal is reached, booster pieces that fire by
// themselves, and the board coming to rest at the end.
#include "play_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Bonus, TheRefillSequenceOpensWithABoosterAndMixesInSpecials) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.board->setBonusMode(1);
    int colours[8] = {};
    for (int n = 1; n <= 110; ++n) {
        mSaga* p = f.board->_gpop(false);
        ASSERT_NE(p, nullptr) << n;
        if (n == 1) {
            EXPECT_EQ(p->type, 8);
            EXPECT_EQ(p->flag, 1);
        } else if (n <= 40 && n % 8 == 2) {
            EXPECT_GE(p->type, 1);
            EXPECT_LE(p->type, 8);
            EXPECT_GE(p->flag, 1) << n;
            EXPECT_LE(p->flag, 3) << n;
        } else if (n <= 60) {
            EXPECT_EQ(p->flag, 0) << n;
        } else if (n <= 100) {
            // Every colour in turn, whatever the level's palette.
            EXPECT_EQ(p->type, (n - 61) % 7 + 1) << n;
            EXPECT_EQ(p->flag, 0);
        } else {
            EXPECT_EQ(p->flag, 0);
        }
        if (p->type >= 1 && p->type <= 7) ++colours[p->type];
    }
    for (int k = 5; k <= 7; ++k) EXPECT_GT(colours[k], 0) << k;
}

TEST(Bonus, ASecondRunStartsAgainButItsColoursGoOn) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.board->setBonusMode(1);
    for (int n = 1; n <= 63; ++n) f.board->_gpop(false);  // the cycle gave 1, 2, 3
    f.board->setBonusMode(0);
    f.board->_gpop(false);  // a refill outside the run ends its count
    f.board->setBonusMode(1);
    mSaga* first = f.board->_gpop(false);
    EXPECT_EQ(first->type, 8);
    EXPECT_EQ(first->flag, 1);
    for (int n = 2; n <= 60; ++n) f.board->_gpop(false);
    EXPECT_EQ(f.board->_gpop(false)->type, 4);
}

TEST(Bonus, AnEmptyPoolStillGivesPieces) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    hc_queue<mSaga*>& pool = f.board->piecePoolQueue();
    while (!pool.empty()) pool.pop_front();
    f.board->setBonusMode(1);
    f.board->_gpop(false);
    f.board->_gpop(false);
    mSaga* third = f.board->_gpop(false);
    ASSERT_NE(third, nullptr);
    EXPECT_GE(third->type, 1);
    EXPECT_LE(third->type, 7);
    EXPECT_EQ(third->flag, 0);
}

TEST(Bonus, AColourBoosterFiresWithItsFirstColourNeighbour) {
    // Neighbours are looked at down-left, down, down-right, left, right, up-left, up, up-right:
    // the drop item down-left is no colour, so the 6 below decides. A colour booster with no
    // colour piece around it waits.
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.piece(POS(4, 4), 8, 3);
    f.piece(POS(3, 3), 9, 0);
    f.piece(POS(4, 3), 6, 0);
    f.piece(POS(0, 0), 8, 3);
    for (POS p : {POS(1, 0), POS(0, 1), POS(1, 1)}) f.set(p, '.');
    const int left = f.kind(POS(3, 4));
    f.board->setBonusMode(1);
    f.board->findGood();
    EXPECT_EQ(f.board->activationCount(), 1);
    f.board->removeChain();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_NE(f.kind(POS(x, y)), 6) << x << "," << y;
    EXPECT_EQ(f.kind(POS(3, 3)), 9);
    EXPECT_EQ(f.kind(POS(3, 4)), left);
    EXPECT_EQ(f.kind(POS(0, 0)), 8);
}

TEST(Bonus, BoostersFireByThemselvesUntilTheBoardComesToRest) {
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "555"}));
    ASSERT_TRUE(f.ok);
    f.board->setBonusMode(1);
    // No touch is taken during the run.
    f.down(POS(6, 4));
    EXPECT_FALSE(f.board->selectionSpinner()->isVisible());
    f.up(POS(6, 4));
    bool boosterLanded = false;
    ASSERT_TRUE(f.until(
        [&] {
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x)
                    if (f.kind(POS(x, y)) == 8) boosterLanded = true;
            return f.board->atRest();
        },
        6000));
    EXPECT_TRUE(boosterLanded);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_NE(f.kind(POS(x, y)), 8) << x << "," << y;
    EXPECT_GT(f.board->scoreOf(), 51 + 9 * 17);
}

// The way the desktop host plays a level: the bot moves, the goal starts the bonus run, and the
// level is complete when the board says it is at rest. Seeds whose last move before the goal
// was still clearing (a four-match's special still being made) when the level ended.
TEST(Bonus, TheLevelCompletesOnlyOnAWholeStillBoard) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    for (uint32_t seed : {4u, 10u, 16u, 21u, 28u}) {
        LevelPreview preview;
        ASSERT_TRUE(preview.start(LevelSetup{.level = 0, .mode = 0, .variant = 0, .seed = seed}));
        mGame& b = *preview.board();
        BoardBot bot(BoardBot::Style::Greedy, seed);
        BoardPlayer player(b, bot);
        bool complete = false;
        for (int frame = 0; frame < 20000 && !complete; ++frame) {
            if (!b.bonusModeOf()) player.step();
            preview.runFrames(1);
            if (!b.bonusModeOf() && b.usedOf() > 0 && b.scoreOf() >= b.targetOf())
                b.setBonusMode(1);
            complete = b.bonusModeOf() && b.atRest();
        }
        ASSERT_TRUE(complete) << "seed " << seed;
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) {
                _gData& c = b.cell(POS(x, y));
                if (!c.playable()) continue;
                ASSERT_NE(c.piece, nullptr) << "seed " << seed << " at " << x << "," << y;
                EXPECT_EQ(c.piece->pos, POS(x, y));
                EXPECT_EQ(c.state, 0) << "seed " << seed << " at " << x << "," << y;
            }
    }
}

}  // namespace
