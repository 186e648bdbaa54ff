// The boosters of the bar on the board: when use_prop refuses, what each booster does and what
// it takes from the record's stock, the upgrade of a touched piece, and the shuffle.
#include "play_fixture.h"
#include "record/PageData.h"

#include <gtest/gtest.h>

namespace {

// Hands out a reference into the shared record, so tests both read and set a stock through it. The
// record does not belong to a fixture, so each test sets the stocks it counts on.
int32_t& stock(int k) { return PageData::shareData()->boosters[k]; }

void setStocks(int32_t n) {
    for (int k = 0; k < 6; ++k) stock(k) = n;
}

// A calm board (with `drawing` laid over it) five frames into play, when boosters may be used,
// every stock at `stocks`.
class InPlay : public PlayFixture {
  public:
    explicit InPlay(int32_t stocks, std::vector<std::string> drawing = {})
        : PlayFixture(calm(std::move(drawing))) {
        // A board that failed to build cannot run frames. The constructor stops here and the
        // test's own check of ok reports it.
        if (!ok) return;
        setStocks(stocks);
        // use_prop refuses during frames 0 to 4 of play and accepts from frame 5.
        frames(5);
    }
};

TEST(Boosters, EveryBoosterIsRefusedDuringStartUpAndTheFirstFramesOfPlay) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    for (int k = 0; k < 6; ++k) {
        // Each booster gets a board of its own, because the accepted use at the end changes the
        // board's state.
        LevelPreview preview;
        ASSERT_TRUE(preview.build(LevelSetup{}));
        mGame& board = *preview.board();
        // With stock in hand, the refusals below can only come from the timing.
        setStocks(5);
        while (!board.started()) {
            EXPECT_EQ(board.use_prop(k), 0) << k << " at step " << board.initStepOf();
            preview.runFrames(1);
        }
        for (int frame = 0; frame <= 4; ++frame) {
            EXPECT_EQ(board.use_prop(k), 0) << k << " at frame " << frame;
            preview.runFrames(1);
        }
        // Refused uses cost nothing: the stock drops from 5 to 4 only with the accepted one.
        EXPECT_EQ(stock(k), 5) << k;
        EXPECT_EQ(board.use_prop(k), 1) << k << " at frame 5";
        EXPECT_EQ(stock(k), 4) << k;
        EXPECT_EQ(board.lastBoosterOf(), k);
    }
}

TEST(Boosters, DoubleScoreWaitsUntilLessThanFifteenSecondsAreLeft) {
    InPlay f(5);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.board->use_prop(4), 1);
    EXPECT_EQ(f.board->doubleScoreOf(), 15);
    EXPECT_TRUE(PlayFixture::has(f.sounds(), 17));
    EXPECT_EQ(f.board->use_prop(4), 0);
    // The limit is tested on both sides: refused at 15 seconds left, accepted at 14, where the new
    // 15 are added to the rest and give 29.
    ASSERT_TRUE(f.until([&] { return f.board->doubleScoreOf() == 14; }, 120));
    EXPECT_EQ(f.board->use_prop(4), 1);
    EXPECT_EQ(f.board->doubleScoreOf(), 29);
    EXPECT_EQ(stock(4), 3);
    stock(4) = 0;
    // The 29 seconds still running would refuse the use by themselves. At 0 only the empty stock
    // is left as the reason.
    f.board->setDoubleScore(0);
    EXPECT_EQ(f.board->use_prop(4), 0);
}

TEST(Boosters, ABoosterPieceJoinsTheItemPoolUnlessTwentyFiveWait) {
    struct Case {
        int k, flag;
    };
    // The flag of the piece does not follow the booster's number: boosters 0, 1 and 2 give flags
    // 2, 3 and 1.
    for (Case c : {Case{0, 2}, Case{1, 3}, Case{2, 1}}) {
        InPlay f(5);
        ASSERT_TRUE(f.ok);
        hc_queue<mSaga*>& items = f.board->itemPoolQueue();
        while (items.size() < 25) {
            mSaga* item = mSaga::create(9, 0, POS::Zero());
            // The queue holds plain pointers and the layer holds the pieces, so taking one out
            // later needs both pop_back and removeFromParent.
            f.board->pieceLayer()->addChild(item);
            items.push_back(item);
        }
        EXPECT_EQ(f.board->use_prop(c.k), 0) << c.k;
        EXPECT_EQ(stock(c.k), 5);
        // 24 waiting pieces leave room for one more, and the accepted use brings the count back to
        // 25.
        items.pop_back()->removeFromParent();
        EXPECT_EQ(f.board->use_prop(c.k), 1) << c.k;
        ASSERT_EQ(items.size(), 25);
        EXPECT_EQ(items.back()->type, 8);
        EXPECT_EQ(items.back()->flag, c.flag);
        EXPECT_EQ(stock(c.k), 4);
        // With nothing in stock nothing is added, and the use is refused.
        items.pop_back()->removeFromParent();
        // 24 pieces wait again, so the pool has room and the refusal comes from the stock alone.
        stock(c.k) = 0;
        EXPECT_EQ(f.board->use_prop(c.k), 0) << c.k;
        EXPECT_EQ(items.size(), 24);
    }
}

// ---------------------------------------------------------------------------------------------
// The upgrade

TEST(Boosters, TheUpgradeTurnsTheTouchedPieceIntoTheNextOfItsKind) {
    struct Case {
        int kind, flag;
        int upgradedFlag;  // -1: nothing changes and the lights keep running
    };
    // Kind 3 climbs one flag at a time from 0 to 4 and kind 8 from 1 to 3. The last three cases
    // are the two tops and a drop item, which has no upgrade.
    const Case cases[] = {{3, 0, 1}, {3, 1, 2},  {3, 2, 3},  {3, 3, 4}, {8, 1, 2},
                          {8, 2, 3}, {3, 4, -1}, {8, 3, -1}, {9, 0, -1}};
    for (const Case& c : cases) {
        InPlay f(2);
        ASSERT_TRUE(f.ok);
        const POS cell(4, 4);
        f.piece(cell, c.kind, c.flag);
        // Kept to tell whether the cell holds the same object after the tap: an upgrade puts a new
        // piece there instead of changing the old one.
        mSaga* before = f.at(cell);
        ASSERT_EQ(f.board->use_prop(3), 1);
        EXPECT_EQ(stock(3), 1);  // taken when it arms
        ASSERT_GT(f.board->lightCount(), 0);
        EXPECT_TRUE(f.board->light(0)->isVisible());
        // Sounds up to here are read and dropped, so the check after the tap looks at the sound of
        // the upgrade and not at that of arming.
        f.sounds();
        f.tap(cell);
        const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.flag);
        // A tap on a piece that cannot be upgraded does not use up the booster: it stays armed for
        // another cell, and the stock is not given back.
        if (c.upgradedFlag < 0) {
            EXPECT_EQ(f.at(cell), before) << what;
            EXPECT_EQ(before->flag, c.flag) << what;
            EXPECT_TRUE(f.board->boosterArmedOf()) << what;
            EXPECT_TRUE(f.board->light(0)->isVisible()) << what;
            EXPECT_EQ(f.board->use_prop(3), 0) << what;  // already armed
            continue;
        }
        ASSERT_NE(f.at(cell), before) << what;
        EXPECT_EQ(f.kind(cell), c.kind) << what;
        EXPECT_EQ(f.at(cell)->flag, c.upgradedFlag) << what;
        EXPECT_FALSE(f.board->boosterArmedOf());
        EXPECT_FALSE(f.board->light(0)->isVisible());
        EXPECT_TRUE(f.board->boosterBusyOf());
        EXPECT_TRUE(PlayFixture::has(f.sounds(), 5));
        // Play holds for 0.5 s, then goes on.
        const unsigned frame = f.board->frameOf();
        // At 60 frames a second the hold is 30 frames. After 29 the play counter has not moved,
        // and two more carry it past the end.
        f.frames(29);
        EXPECT_EQ(f.board->frameOf(), frame);
        f.frames(2);
        EXPECT_FALSE(f.board->boosterBusyOf());
        EXPECT_GT(f.board->frameOf(), frame);
    }
}

TEST(Boosters, AnArmedUpgradeWaitsForItsPieceWhateverIsPressedMeanwhile) {
    InPlay f(2);
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.board->use_prop(3), 1);
    ASSERT_EQ(f.board->use_prop(0), 1);
    // The last booster used is now 0 while the upgrade is still armed, so the armed state has to
    // be kept apart from that number.
    EXPECT_EQ(f.board->lastBoosterOf(), 0);
    f.tap(POS(2, 2));
    EXPECT_EQ(f.at(POS(2, 2))->flag, 1);
    EXPECT_FALSE(f.board->boosterArmedOf());
}

TEST(Boosters, TheUpgradeAndTheShuffleAreRefusedWhileAMatchWaitsToBeCleared) {
    InPlay f(2);
    ASSERT_TRUE(f.ok);
    for (int x = 0; x < 3; ++x) f.piece(POS(x, 0), 5, 0);
    // Records the match without clearing it. No frame runs before the two uses, so the record is
    // still waiting when they are refused.
    f.board->findGood();
    ASSERT_FALSE(f.board->matchRecords().empty());
    EXPECT_EQ(f.board->use_prop(3), 0);
    EXPECT_EQ(f.board->use_prop(5), 0);
    EXPECT_EQ(stock(3), 2);
    EXPECT_EQ(stock(5), 2);
}

// ---------------------------------------------------------------------------------------------
// The lights

// The sides of playable cells that face a hole or the outside, as the lights would run along
// them: four points 20 apart from the side's first corner, counter-clockwise.
std::vector<glint::Point> outlineOf(mGame& board) {
    std::vector<glint::Point> out;
    // The three tables share the index s: bottom, right, top and left side, each walked with the
    // cell on its left.
    static const int kSide[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static const float kFrom[4][2] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
    // Four steps of 20 cover a side of 80. The points stop one step short of the next corner,
    // which belongs to the side that starts there: a bottom side gives x offsets -40, -20, 0 and
    // 20, and 40 comes from the side that follows. No corner is therefore counted twice along a
    // straight or turning edge.
    static const float kStep[4][2] = {{20, 0}, {0, 20}, {-20, 0}, {0, -20}};
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            if (!board.cell(POS(x, y)).playable()) continue;
            for (int s = 0; s < 4; ++s) {
                // The neighbour may lie one step outside the grid, such as column -1 or 9, so
                // cell() has to answer there with a cell that is not playable.
                if (board.cell(POS(x + kSide[s][0], y + kSide[s][1])).playable()) continue;
                const glint::Point c = mGame::ptp(POS(x, y));
                for (int k = 0; k < 4; ++k)
                    out.push_back(glint::Point(c.x + kFrom[s][0] + k * kStep[s][0],
                                               c.y + kFrom[s][1] + k * kStep[s][1]));
            }
        }
    return out;
}

TEST(Boosters, TheLightsRunRoundTheOutlineOfThePlayableBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> drawing;  // over a 9 x 9 board
        POS first;                         // the cell whose side starts the path ...
        float dx, dy;                      // ... at this corner
    };
    // Drawings start with the top row, and an empty string or a space leaves the calm board's
    // cells as they are. The bottom row of the last drawing therefore makes holes at (0, 0) and
    // (8, 0) only.
    const Case cases[] = {
        {"full", {}, POS(1, 0), -40, -40},
        {"bottom row of holes", {"", "", "", "", "", "", "", "", "........."}, POS(1, 1), -40, -40},
        // The hole at (0, 0) is cut off: the path starts up the left side of (1, 0).
        {"notched corners", {"..", ".", "", "", "", "", "", "", ".       ."}, POS(1, 0), -40, 40},
    };
    for (const Case& c : cases) {
        InPlay f(2, c.drawing);
        ASSERT_TRUE(f.ok);
        ASSERT_EQ(f.board->use_prop(3), 1) << c.name;
        const hc_queue<glint::Point>& path = f.board->lightPath();
        std::vector<glint::Point> got;
        for (int i = 0; i < path.size(); ++i) got.push_back(path[i]);
        ASSERT_FALSE(got.empty()) << c.name;
        const glint::Point start = mGame::ptp(c.first);
        // The start is checked on the unsorted path, as the comparison below ignores order.
        EXPECT_EQ(got[0], glint::Point(start.x + c.dx, start.y + c.dy)) << c.name;
        // outlineOf lists sides in scan order and the board lists them in running order, so both
        // are sorted before they are compared. This proves the set of points, and the loop after
        // it proves their order. The full board has 36 outer sides and so 144 points.
        std::vector<glint::Point> want = outlineOf(*f.board);
        auto less = [](const glint::Point& a, const glint::Point& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        };
        std::sort(want.begin(), want.end(), less);
        std::vector<glint::Point> sorted = got;
        std::sort(sorted.begin(), sorted.end(), less);
        EXPECT_EQ(sorted, want) << c.name;
        // One chain: each point 20 units from the next, round to the first.
        for (size_t i = 0; i < got.size(); ++i) {
            const glint::Point a = got[i], b = got[(i + 1) % got.size()];
            // The two distances are added, so a path that cut across a corner, 20 in x and 20 in
            // y, would give 40 and fail.
            EXPECT_FLOAT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 20.f)
                << c.name << " at " << i;
        }
        EXPECT_EQ(f.board->lightCount(), static_cast<int>(got.size())) << c.name;
    }
}

TEST(Boosters, TheLightsComeBackOnTheSamePathWithFreshColours) {
    InPlay f(3);
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.board->use_prop(3), 1);
    // Kept to show that the second arming reuses the same sprites instead of adding new ones.
    glint::Sprite* first = f.board->light(0);
    const int n = f.board->lightCount();
    f.frames(6);  // 0.1 s: the light has run on to the next point
    EXPECT_EQ(first->position(), f.board->lightPath()[1]);
    f.tap(POS(3, 3));
    EXPECT_FALSE(first->isVisible());
    // Outlasts the half-second hold after the upgrade, 30 frames, so that the booster can be used
    // again.
    f.frames(40);
    ASSERT_EQ(f.board->use_prop(3), 1);
    EXPECT_EQ(f.board->light(0), first);
    EXPECT_EQ(f.board->lightCount(), n);
    EXPECT_TRUE(first->isVisible());
    // The light had moved on to point 1 before it was hidden. It starts again from point 0, not
    // from where it stopped.
    EXPECT_EQ(first->position(), f.board->lightPath()[0]);
}

// ---------------------------------------------------------------------------------------------
// The shuffle

TEST(Boosters, TheShuffleEmptiesAndRefillsTheBoardAndThenPlayGoesOn) {
    InPlay f(2);
    ASSERT_TRUE(f.ok);
    // Specials in the last sixteenth to leave: they come back first, still fading.
    for (int i = 75; i < 81; ++i) f.piece(f.board->shuffledAt(i), 2, 1 + i % 3);
    // The drop item stands on the first cell to leave, and the six specials above are on the last
    // six of the 81 cells, with each of the flags 1 to 3 twice.
    f.piece(f.board->shuffledAt(0), 9, 0);
    f.sounds();
    ASSERT_EQ(f.board->use_prop(5), 1);
    EXPECT_EQ(stock(5), 1);
    f.frames(1);
    EXPECT_TRUE(PlayFixture::has(f.sounds(), 6));
    EXPECT_TRUE(f.board->boosterBusyOf());
    EXPECT_FALSE(f.board->takesTouches());
    EXPECT_TRUE(f.board->light(0)->isVisible());
    // The play counter is compared with this at step 193: the whole shuffle has to pass without
    // play moving on.
    const unsigned frame = f.board->frameOf();
    ASSERT_TRUE(f.until([&] { return f.board->shuffleStepOf() == 80; }, 100));
    // By step 80 the last cell has been emptied and none has been refilled yet.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(f.at(POS(x, y)), nullptr) << x << "," << y;
    EXPECT_EQ(f.board->itemPoolQueue().front()->type, 9);  // the drop item waits to drop in
    EXPECT_EQ(f.board->use_prop(5), 0);                    // within the first 180 steps
    // By step 144 every cell is filled again, while the shuffle itself still runs on to step 193.
    ASSERT_TRUE(f.until([&] { return f.board->shuffleStepOf() == 144; }, 100));
    int specials = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            mSaga* p = f.at(POS(x, y));
            ASSERT_NE(p, nullptr) << x << "," << y;
            EXPECT_EQ(f.board->cell(POS(x, y)).state, 0);
            if (p->flag == 0) continue;
            ++specials;
            EXPECT_EQ(p->opacity(), 255) << x << "," << y;  // back whole, not still fading
        }
    // The count shows that no special was lost. The drop item does not enter into it, as its flag
    // is 0.
    EXPECT_EQ(specials, 6);
    ASSERT_TRUE(f.until([&] { return f.board->shuffleStepOf() == 193; }, 100));
    EXPECT_EQ(f.board->frameOf(), frame);
    EXPECT_FALSE(f.board->boosterBusyOf());
    EXPECT_TRUE(f.board->takesTouches());
    EXPECT_FALSE(f.board->light(0)->isVisible());
    // The refilled board may hold matches and the drop item still has to fall, so play must come
    // to rest before the second shuffle, which takes the last of the stock of 2.
    ASSERT_TRUE(f.settle());
    EXPECT_GT(f.board->frameOf(), frame);
    EXPECT_EQ(f.board->use_prop(5), 1);
}

TEST(Boosters, TheShuffleWaitsForASpecialStillBeingMade) {
    // 5 5 5 5 in row 0: the four-match leaves an area bomb when its countdown ends.
    PlayFixture f(calm({"", "", "", "", "", "", "", "", "5555"}));
    // The plain fixture is used because the match has to be caught as it happens, and InPlay would
    // already have run five frames.
    ASSERT_TRUE(f.ok);
    setStocks(2);
    ASSERT_TRUE(f.until([&] { return f.board->scoreOf() > 0; }, 20));
    // The match has scored and its record is gone, so the refusal below cannot be the one for a
    // waiting match. Only the special still to come is left to hold the shuffle back.
    ASSERT_TRUE(f.board->matchRecords().empty());
    EXPECT_EQ(f.board->use_prop(5), 0);
    // The cell may be empty while the run clears, hence the null check first. The bomb appears on
    // the second cell of the run, where a straight run has its centre.
    ASSERT_TRUE(f.until([&] { return f.at(POS(1, 0)) && f.at(POS(1, 0))->flag == 1; }, 60));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.board->use_prop(5), 1);
}

}  // namespace
