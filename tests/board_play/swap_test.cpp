// Swap input: drags and tap-tap swaps, bounces, selection, pieces fired by a tap, diagonal swaps
// round holes and the hole redirect — all through touches on the board.
#include "play_fixture.h"

#include <gtest/gtest.h>

namespace {

// Board rows: the drawing's last row is board row 0.
TEST(Swap, SameColourBouncesBackStaysSelectedAndCostsNoMove) {
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "55"}), 2);
    ASSERT_TRUE(f.ok);
    mSaga* left = f.at(POS(0, 0));
    f.drag(POS(0, 0), POS(1, 0));
    EXPECT_EQ(f.board->usedOf(), 0);
    EXPECT_EQ(f.at(POS(0, 0)), left);
    EXPECT_TRUE(f.board->isSelecting());
    EXPECT_EQ(f.board->selectedCell(), POS(0, 0));
    // Out to the other cell in 0.15 s and back in 0.15 s.
    f.frames(9);
    EXPECT_NEAR(left->position().x, mGame::ptp(POS(1, 0)).x, 1.f);
    f.frames(10);
    EXPECT_NEAR(left->position().x, mGame::ptp(POS(0, 0)).x, 0.01f);
}

TEST(Swap, ADragThatMatchesSwapsCountsAMoveAndClearsOnTheNextClearingFrame) {
    // Dragging the 5 down onto the 6 makes 5 5 5 on row 0.
    PlayFixture f(calm({"", "", "", "", "", "", "", "  5", "556"}), 2);
    ASSERT_TRUE(f.ok);
    f.sounds();
    mSaga* five = f.at(POS(2, 1));
    f.drag(POS(2, 1), POS(2, 0));
    EXPECT_EQ(f.at(POS(2, 0)), five);
    EXPECT_EQ(f.board->usedOf(), 1);
    EXPECT_FALSE(f.board->isSelecting());
    EXPECT_TRUE(PlayFixture::has(f.sounds(), 9));
    f.throughClearing();
    for (int x = 0; x < 3; ++x) EXPECT_EQ(f.board->cell(POS(x, 0)).state, 2) << x;
    EXPECT_EQ(f.board->scoreOf(), 51);
}

TEST(Swap, TapThenTapANonNeighbourSelectsTheSecondPiece) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.tap(POS(0, 0));
    EXPECT_TRUE(f.board->isSelecting());
    EXPECT_EQ(f.board->selectedCell(), POS(0, 0));
    f.tap(POS(4, 4));
    EXPECT_TRUE(f.board->isSelecting());
    EXPECT_EQ(f.board->selectedCell(), POS(4, 4));
    EXPECT_TRUE(f.board->selectionSpinner()->isVisible());
    EXPECT_EQ(f.board->selectionSpinner()->position(), mGame::ptp(POS(4, 4)));
}

TEST(Swap, TapTapOnNeighboursSwaps) {
    PlayFixture f(calm({"", "", "", "", "", "", "", "  5", "556"}));
    ASSERT_TRUE(f.ok);
    mSaga* five = f.at(POS(2, 1));
    f.tap(POS(2, 1));
    f.tap(POS(2, 0));
    EXPECT_EQ(f.at(POS(2, 0)), five);
    EXPECT_FALSE(f.board->isSelecting());
    EXPECT_FALSE(f.board->selectionSpinner()->isVisible());
}

TEST(Swap, ATappedAreaBoosterFiresWithoutASwapAndUsesAMove) {
    PlayFixture f(calm({}), 2);
    ASSERT_TRUE(f.ok);
    f.piece(POS(4, 4), 8, 1);
    f.tap(POS(4, 4));
    EXPECT_EQ(f.board->usedOf(), 1);
    EXPECT_EQ(f.board->activationCount(), 1);
    EXPECT_FALSE(f.board->isSelecting());
    f.throughClearing();
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y) EXPECT_EQ(f.board->cell(POS(x, y)).state, 2) << x << "," << y;
    EXPECT_EQ(f.board->cell(POS(6, 4)).state, 0);
}

TEST(Swap, TouchesAreNotClaimedWhilePiecesFall) {
    // A match at the bottom: its column refills.
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "555"}));
    ASSERT_TRUE(f.ok);
    ASSERT_TRUE(f.until([&] { return !f.board->isSettled(); }));
    f.down(POS(6, 6));
    EXPECT_FALSE(f.board->selectionSpinner()->isVisible());
    f.up(POS(6, 6));
    EXPECT_FALSE(f.board->isSelecting());
}

TEST(Swap, ADragOffTheBoardPutsThePieceBackSelected) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    mSaga* p = f.at(POS(0, 4));
    f.down(POS(0, 4));
    f.moveTo(mGame::ptp(POS(-2, 4)));
    EXPECT_TRUE(f.board->isSelecting());
    EXPECT_EQ(f.at(POS(0, 4)), p);
    f.up(POS(0, 4));
    f.frames(15);
    EXPECT_EQ(p->position(), mGame::ptp(POS(0, 4)));
}

TEST(Swap, ADiagonalSwapGoesRoundACornerOfHolesOnly) {
    // (1,1) and (2,2) are diagonal neighbours; (2,1) and (1,2) are holes in the first board.
    struct Case {
        char between;  // what stands at (1,2): a hole or a cell
        bool swaps;
    };
    for (Case c : {Case{'.', true}, Case{'7', false}}) {
        std::string row2 = " ";
        row2 += c.between;
        row2 += "655";
        PlayFixture f(calm({"", "", "", "", "", "", row2, " 5.", ""}));
        ASSERT_TRUE(f.ok);
        mSaga* five = f.at(POS(1, 1));
        f.drag(POS(1, 1), POS(2, 2));
        EXPECT_EQ(f.at(POS(2, 2)) == five, c.swaps) << c.between;
        // Refused as a pair, the piece stays selected where it was.
        EXPECT_EQ(f.board->isSelecting(), !c.swaps) << c.between;
    }
}

TEST(Swap, ADragOntoAHoleIsRedirectedToTheDiagonalPieceBehindIt) {
    // The piece at (4,4) is dragged down onto the hole (4,3). With its left neighbour (3,4) a
    // hole, the drag goes to the piece down-left (3,3), which makes 5 5 5 on row 3. With a
    // piece at (3,4) there is no redirect: the hole is no partner, the piece stays selected.
    struct Case {
        char left;
        bool redirected;
    };
    for (Case c : {Case{'.', true}, Case{'7', false}}) {
        std::string row4 = "   ";
        row4 += c.left;
        row4 += "5";
        PlayFixture f(calm({"", "", "", "", row4, " 556.", "", "", ""}));
        ASSERT_TRUE(f.ok);
        mSaga* five = f.at(POS(4, 4));
        f.down(POS(4, 4));
        f.move(POS(4, 3));
        f.up(POS(4, 3));
        EXPECT_EQ(f.at(POS(3, 3)) == five, c.redirected) << c.left;
        EXPECT_EQ(f.at(POS(4, 4)) == five, !c.redirected) << c.left;
        EXPECT_EQ(f.board->isSelecting(), !c.redirected) << c.left;
    }
}

TEST(Swap, EveryHoleRedirectTakesTheFirstDiagonalThatHolds) {
    // The piece at (4,4) is dragged onto a hole beside it. Each case makes holes around it and
    // lays two 5s in line beyond the diagonal cell the drag should reach, so that only a swap
    // with that cell makes a match. Where the first rule holds, the second one's side is a hole
    // too: a redirect taking the wrong rule swaps nothing.
    const POS T(4, 4);
    struct Case {
        const char* name;
        POS onto;                // the hole the finger moves onto
        std::vector<POS> holes;  // besides it
        POS reached;             // the diagonal cell swapped with, or T for no redirect
    };
    const Case cases[] = {
        {"down, the left side open", POS(4, 3), {POS(3, 4), POS(5, 4)}, POS(3, 3)},
        {"down, the right side open", POS(4, 3), {POS(5, 4)}, POS(5, 3)},
        {"left, the lower side open", POS(3, 4), {POS(4, 3), POS(4, 5)}, POS(3, 3)},
        {"left, the upper side open", POS(3, 4), {POS(4, 5)}, POS(3, 5)},
        {"right, the upper side open", POS(5, 4), {POS(4, 5), POS(4, 3)}, POS(5, 5)},
        {"right, the lower side open", POS(5, 4), {POS(4, 3)}, POS(5, 3)},
        {"up, the left side open", POS(4, 5), {POS(3, 4), POS(5, 4)}, POS(3, 5)},
        {"up, the right side open", POS(4, 5), {POS(5, 4)}, POS(5, 5)},
        {"down, no piece behind the open side", POS(4, 3), {POS(3, 4), POS(3, 3)}, T},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f(calm({}));
        ASSERT_TRUE(f.ok);
        f.set(c.onto, '.');
        for (POS h : c.holes) f.set(h, '.');
        f.piece(T, 5, 0);
        // Two 5s beyond every diagonal cell that is not the one expected would make a wrong
        // redirect look right; only the expected one gets them.
        if (c.reached != T) {
            const int side = c.reached.x - T.x;
            for (int k = 1; k <= 2; ++k) f.piece(POS(c.reached.x + k * side, c.reached.y), 5, 0);
        }
        mSaga* five = f.at(T);
        f.down(T);
        f.move(c.onto);
        f.up(c.onto);
        EXPECT_EQ(f.at(c.reached), five);
        EXPECT_EQ(f.board->isSelecting(), c.reached == T);
    }
}

TEST(Swap, TheMovedPieceIsTheCentreOfTheMatchItMakes) {
    // 5 5 . 5 on row 0 and a 5 above the gap: dragged down, it makes a four whose area bomb
    // stands where the piece arrived, not on the run's second cell.
    PlayFixture f(calm({"", "", "", "", "", "", "", "  5", "55 5"}));
    ASSERT_TRUE(f.ok);
    f.drag(POS(2, 1), POS(2, 0));
    ASSERT_EQ(f.board->matchRecords().size(), 1);
    EXPECT_EQ(f.board->matchRecords()[0].centre, POS(2, 0));
    f.throughClearing();
    EXPECT_EQ(f.board->cell(POS(2, 0)).nextFlag, 1);
    EXPECT_EQ(f.board->cell(POS(2, 0)).nextType, 5);
    EXPECT_EQ(f.board->cell(POS(1, 0)).nextType, -1);
}

TEST(Swap, ACancelledDragPutsThePieceBack) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    mSaga* p = f.at(POS(4, 4));
    f.down(POS(4, 4));
    f.moveTo(glint::Point(mGame::ptp(POS(4, 4)).x + 25, mGame::ptp(POS(4, 4)).y));
    EXPECT_NE(p->position(), mGame::ptp(POS(4, 4)));
    f.touches().touchCancel(0, mGame::ptp(POS(4, 4)));
    f.frames(15);
    EXPECT_EQ(p->position(), mGame::ptp(POS(4, 4)));
}

}  // namespace
