// Special pieces at work: chains through the activation queue, the area, cross and colour
// effects, drop items that no effect destroys, and the swap combinations of boosters and super
// pieces.
#include "KXSprite.h"
#include "board/game_frames.h"
#include "play_fixture.h"

#include "glint/sprite_frame.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> bottom(std::vector<std::string> rows) {
    std::vector<std::string> drawing(9 - rows.size(), "");
    drawing.insert(drawing.end(), rows.begin(), rows.end());
    return calm(drawing);
}

int clearedAt(PlayFixture& f, const POS& p) { return f.board->cell(p).state == 2; }

TEST(Effects, TwoAdjacentAreaBombsChainInOnePass) {
    // The match of row 0 clears the area bomb at (4,0); its blast reaches the bomb at (5,1),
    // whose blast reaches (6,2), all on the same clearing frame.
    PlayFixture f(bottom({"", "", "", "   555"}));
    ASSERT_TRUE(f.ok);
    f.piece(POS(4, 0), 5, 1);
    f.piece(POS(5, 1), 2, 1);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 40));
    EXPECT_EQ(f.board->activationCount(), 0);
    for (POS p : {POS(3, 1), POS(5, 1), POS(6, 2), POS(4, 2), POS(6, 0)})
        EXPECT_TRUE(clearedAt(f, p)) << p.x << "," << p.y;
    EXPECT_FALSE(clearedAt(f, POS(7, 2)));
    const std::vector<int> played = f.sounds();
    EXPECT_TRUE(PlayFixture::has(played, 1));
}

TEST(Effects, AColourEffectWithoutAColourPicksOneOfTheLevelsColours) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    f.frames(2);
    int colour = 8;
    f.board->removeChain(POS(4, 4), 3, colour);
    ASSERT_GE(colour, 1);
    ASSERT_LE(colour, 4);  // level 0 plays four colours
    int cleared = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            _gData& c = f.board->cell(POS(x, y));
            if (c.state == 2) ++cleared;
            else EXPECT_NE(c.type, colour) << x << "," << y;
        }
    EXPECT_GT(cleared, 10);
}

TEST(Effects, ACrossClearsItsRowAndColumnPastHoles) {
    PlayFixture f(bottom({"   .", "    ", "..  8  .."}));
    ASSERT_TRUE(f.ok);
    f.piece(POS(4, 0), 8, 2);
    f.tap(POS(4, 0));
    f.throughClearing();
    for (int x = 2; x <= 6; ++x) EXPECT_TRUE(clearedAt(f, POS(x, 0))) << x;
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(clearedAt(f, POS(4, y))) << y;
    EXPECT_FALSE(clearedAt(f, POS(3, 1)));
    // The beams span the playable cells only: columns 2 to 6 of the row, the whole column.
    KXSprite* row = nullptr;
    KXSprite* column = nullptr;
    for (glint::Node* n : f.board->effectLayer()->children())
        if (auto* s = dynamic_cast<KXSprite*>(n); s && s->getStateName() == "run")
            (s->getStateFrame(0)->frame == gameFrame("p34-01.png") ? row : column) = s;
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(row->scaleX(), 5 * 80.f / gameFrame("p34-01.png")->originalSize().width);
    EXPECT_FLOAT_EQ(row->position().x, mGame::ptp(POS(4, 0)).x);
    EXPECT_FLOAT_EQ(column->scaleY(), 9 * 80.f / gameFrame("p34-04.png")->originalSize().height);
    EXPECT_FLOAT_EQ(column->position().y, (mGame::ptp(POS(4, 0)).y + mGame::ptp(POS(4, 8)).y) / 2);
    f.frames(19);
    EXPECT_FALSE(row->isVisible());
}

TEST(Effects, DropItemsSurviveEveryEffect) {
    // Items beside an area bomb, in the row of a cross and of the colour a colour bomb clears.
    PlayFixture f(bottom({"  9 9", "   8 9", "  989"}), 2);
    ASSERT_TRUE(f.ok);
    f.piece(POS(3, 1), 8, 1);
    f.piece(POS(3, 0), 8, 2);
    std::vector<std::pair<POS, mSaga*>> items;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (f.kind(POS(x, y)) == 9) items.push_back({POS(x, y), f.at(POS(x, y))});
    ASSERT_EQ(items.size(), 5u);
    f.tap(POS(3, 0));
    f.throughClearing();
    int colour = 9;
    f.board->removeChain(POS(4, 4), 3, colour);
    for (auto [p, item] : items) {
        if (p.y == 0) continue;  // row 0 is where items are delivered
        EXPECT_EQ(f.at(p), item) << p.x << "," << p.y;
    }
}

TEST(Effects, SwapCombinationsOfBoostersAndSuperPieces) {
    struct Case {
        const char* name;
        int kind, flag;                // the piece put at (4,4)
        int partnerKind, partnerFlag;  // what it is swapped with, at (5,4)
        bool line;                     // 5 5 at (2,4), (3,4): the partner moved in makes a match
        bool stands;                   // the swap stays
        int fires;                     // effects queued
    };
    const Case cases[] = {
        {"area booster with a colour", 8, 1, 6, 0, false, true, 1},
        {"cross booster with a colour", 8, 2, 6, 0, false, true, 1},
        {"colour booster with a colour", 8, 3, 6, 0, false, true, 1},
        {"colour booster with a drop item", 8, 3, 9, 0, false, false, 0},
        {"area booster with a drop item", 8, 1, 9, 0, false, true, 1},
        {"super piece with a colour", 5, 4, 6, 0, false, true, 1},
        {"area bomb without a match", 5, 1, 6, 0, false, false, 0},
        // Only the partner's side matches: the booster fires with the partner's colour, the
        // super piece with its own.
        {"colour booster beside the match its partner makes", 8, 3, 5, 0, true, true, 1},
        {"super piece beside the match its partner makes", 3, 4, 5, 0, true, true, 1},
        // Two booster pieces are pieces of one kind: they bounce (a drag can only start on a
        // colour booster; the others fire at the touch).
        {"area booster with a colour booster", 8, 1, 8, 3, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f(calm({}), 2);
        ASSERT_TRUE(f.ok);
        f.piece(POS(4, 4), c.kind, c.flag);
        f.piece(POS(5, 4), c.partnerKind, c.partnerFlag);
        if (c.line) {
            for (POS p : {POS(2, 4), POS(3, 4)}) f.piece(p, 5, 0);
            // More of the partner's colour away from the match, for a colour effect to find.
            for (POS p : {POS(0, 6), POS(7, 2)}) f.piece(p, 5, 0);
        }
        mSaga* moved = f.at(POS(5, 4));
        f.drag(POS(5, 4), POS(4, 4));
        EXPECT_EQ(f.at(POS(4, 4)) == moved, c.stands);
        EXPECT_EQ(f.board->usedOf(), c.stands ? 1 : 0);
        EXPECT_EQ(f.board->matchRecords().size(), c.line ? 1 : 0);
        // The piece that fired now stands at (5,4); its request names its own cell.
        EXPECT_EQ(f.board->activationCount(), c.fires);
        if (!c.fires) continue;
        f.throughClearing();
        EXPECT_TRUE(clearedAt(f, POS(5, 4)));
        // The colour booster takes the colour of the piece it was swapped with.
        if (c.kind != 8 || c.flag != 3) continue;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_NE(f.kind(POS(x, y)), c.partnerKind) << x << "," << y;
    }
}

TEST(Effects, DirectionsReadLikeAKeypad) {
    const POS a(4, 4);
    const struct {
        POS b;
        int dire;
    } cases[] = {{POS(3, 3), 1}, {POS(4, 2), 2}, {POS(6, 3), 3}, {POS(2, 4), 4}, {POS(5, 4), 6},
                 {POS(3, 5), 7}, {POS(4, 8), 8}, {POS(5, 6), 9}, {POS(4, 4), 8}};
    for (const auto& c : cases)
        EXPECT_EQ(mGame::prop_dire(a, c.b), c.dire) << c.b.x << "," << c.b.y;
}

TEST(Effects, APieceReplacedInPlaceHoldsPlayForHalfASecond) {
    PlayFixture f(calm({}));
    ASSERT_TRUE(f.ok);
    mSaga* old = f.at(POS(4, 4));
    mSaga* upgraded = mSaga::create(old->type, 1, POS(4, 4));
    f.board->pieceLayer()->addChild(upgraded, 20);
    f.board->prop_ts(POS(4, 4), old, upgraded);
    EXPECT_EQ(f.at(POS(4, 4)), upgraded);
    EXPECT_FALSE(f.board->isSettled());
    EXPECT_FALSE(f.board->isScheduled(glint::ScheduleKey(&mGame::my_up)));
    f.down(POS(0, 0));
    EXPECT_FALSE(f.board->selectionSpinner()->isVisible());
    f.up(POS(0, 0));
    f.frames(31);
    EXPECT_TRUE(f.board->isSettled());
    EXPECT_TRUE(f.board->isScheduled(glint::ScheduleKey(&mGame::my_up)));
    f.tap(POS(0, 0));
    EXPECT_TRUE(f.board->isSelecting());
}

}  // namespace
