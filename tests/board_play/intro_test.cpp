// The start-booster introductions carried out on the board: the touches that end 1 to 4, the
// bar boosters 4 to 6 shown for free, and end_ts, which records the tip and lets play start.
// No in-level screen exists here, so the test calls end_ts where the screen would.
#include "play_fixture.h"
#include "record/PageData.h"

#include <gtest/gtest.h>

namespace {

// Starts a level with introduction j on the board and drives it by touches and frames. Each test
// checks ok before it uses board, because a failed start leaves nothing to play on.
class Intro {
  public:
    // The stock lives in the shared PageData and so outlasts one Intro; setting it to 3 each time
    // lets a test see whether a use took any, whatever ran before.
    explicit Intro(int j) {
        glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
        LevelSetup setup;
        setup.startBooster = j;
        setup.rows = 9;
        ok = preview.start(setup);
        board = preview.board();
        if (ok)
            for (int k = 0; k < 6; ++k) PageData::shareData()->boosters[k] = 3;
    }
    glint::TouchDispatcher& touches() { return glint::Director::instance().touchDispatcher(); }
    // Down and up come with no frame between them, so what a test checks right after a tap is the
    // board's immediate answer to the touch.
    void tap(const POS& p) {
        touches().touchDown(0, mGame::ptp(p));
        touches().touchUp(0, mGame::ptp(p));
    }
    void drag(const POS& a, const POS& b) {
        touches().touchDown(0, mGame::ptp(a));
        touches().touchMove(0, mGame::ptp(b));
        touches().touchUp(0, mGame::ptp(b));
    }
    void frames(int n) { preview.runFrames(static_cast<uint64_t>(n)); }
    // Play has not started: the main loop does not count frames.
    bool held() {
        // Asking costs time: eight frames run on each call, and once play is on they are frames of
        // real play. Count them in when a check depends on timing.
        const unsigned before = board->frameOf();
        frames(8);
        return board->frameOf() == before;
    }
    void screenEnds() { board->end_ts(); }
    uint32_t tipsDone() const { return PageData::shareData()->tipsDone; }

    LevelPreview preview;
    mGame* board = nullptr;
    bool ok = false;
};

TEST(Intro, TheAreaAndCrossBoostersEndWhenTheBoosterIsTouched) {
    for (int j : {1, 3}) {
        Intro t(j);
        ASSERT_TRUE(t.ok);
        const POS at = t.board->startBoosterPos();
        ASSERT_NE(t.board->introBooster(), nullptr);
        EXPECT_TRUE(t.held());
        // A touch two cells below the booster must leave the introduction open; only the booster
        // itself ends it.
        t.tap(POS(at.x, at.y - 2));
        EXPECT_NE(t.board->introBooster(), nullptr) << j;
        t.tap(at);
        EXPECT_EQ(t.board->introBooster(), nullptr) << j;
        EXPECT_EQ(t.board->introRing(), nullptr);
        EXPECT_EQ(t.board->introDim(), nullptr);
        // The booster is queued but cannot fire while the board is held, so the count stays at 1
        // until the screen ends and frames run.
        EXPECT_EQ(t.board->activationCount(), 1);
        EXPECT_EQ(t.board->cell(at).piece->opacity(), 255);
        EXPECT_TRUE(t.held());
        t.screenEnds();
        EXPECT_EQ(t.board->startBoosterOf(), 0);
        // Introduction j owns bit j: 2 for the area booster's 1, 8 for the cross booster's 3.
        // Ending it sets the bit in tipsDone and leaves it clear in tipsDue.
        EXPECT_TRUE(t.tipsDone() & (1u << j));
        EXPECT_FALSE(PageData::shareData()->tipsDue & (1u << j));
        t.frames(2);
        EXPECT_EQ(t.board->activationCount(), 0) << j;  // fired on the first clearing frame
        EXPECT_EQ(t.board->cell(at).state, 2) << j;
    }
}

TEST(Intro, TheColourBoosterSwapsWithTheNeighbourPicked) {
    enum Way { TapBoosterThenNeighbour, TapNeighbourThenBooster, DragBooster, DragNeighbour };
    for (Way way : {TapBoosterThenNeighbour, TapNeighbourThenBooster, DragBooster, DragNeighbour}) {
        Intro t(2);
        ASSERT_TRUE(t.ok);
        const POS at = t.board->startBoosterPos();
        // Takes the first side that has a copy. The order of around must match the copies'
        // numbering: below, left, right, above. With n = 2 the neighbour is the cell to the right,
        // and picking it gives 16 + 2 = 18.
        int n = 0;
        while (n < 4 && !t.board->introCopy(n)) ++n;
        ASSERT_LT(n, 4);
        const POS around[4] = {POS(at.x, at.y - 1), POS(at.x - 1, at.y), POS(at.x + 1, at.y),
                               POS(at.x, at.y + 1)};
        const POS nb = around[n];
        mSaga* booster = t.board->cell(at).piece;
        mSaga* neighbour = t.board->cell(nb).piece;
        // Read before the swap, since the effect takes the neighbour itself along with its colour.
        const int colour = neighbour->type;
        switch (way) {
            case TapBoosterThenNeighbour:
                t.tap(at);
                EXPECT_EQ(t.board->introPickOf(), 5);
                EXPECT_TRUE(t.board->introHighlight()->isVisible());
                t.tap(nb);
                break;
            case TapNeighbourThenBooster:
                t.tap(nb);
                EXPECT_EQ(t.board->introPickOf(), 16 + n);
                t.tap(at);
                break;
            case DragBooster: t.drag(at, nb); break;
            case DragNeighbour: t.drag(nb, at); break;
        }
        EXPECT_EQ(t.board->introBooster(), nullptr) << way;
        EXPECT_EQ(t.board->introHighlight(), nullptr) << way;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t.board->introCopy(i), nullptr) << way;
        // The two pieces have changed cells already, before any frame has run.
        EXPECT_EQ(t.board->cell(at).piece, neighbour) << way;
        EXPECT_EQ(t.board->cell(nb).piece, booster) << way;
        EXPECT_EQ(neighbour->opacity(), 255);
        EXPECT_EQ(booster->opacity(), 255);
        EXPECT_EQ(t.board->activationCount(), 1);
        t.screenEnds();
        t.frames(2);
        // The colour effect took every piece of the neighbour's colour.
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) {
                _gData& c = t.board->cell(POS(x, y));
                // Cells still clearing or refilling are passed over; only idle ones can show a
                // piece the effect missed.
                if (c.piece && c.state == 0) {
                    EXPECT_NE(c.piece->type, colour) << way;
                }
            }
    }
}

TEST(Intro, TouchingElsewhereDropsThePick) {
    Intro t(2);
    ASSERT_TRUE(t.ok);
    const POS at = t.board->startBoosterPos();
    t.tap(at);
    ASSERT_EQ(t.board->introPickOf(), 5);
    // Wrapping by 9 keeps the touch on the board and 4 or 5 cells away on both axes, so it never
    // hits the booster or a neighbour: (6,4) gives (1,8).
    t.tap(POS((at.x + 4) % 9, (at.y + 4) % 9));
    EXPECT_EQ(t.board->introPickOf(), 0);
    EXPECT_FALSE(t.board->introHighlight()->isVisible());
    EXPECT_NE(t.board->introBooster(), nullptr);
}

TEST(Intro, TheBarBoostersWorkForFreeAndOnlyTheOneIntroduced) {
    // Introduction 5 doubles points for 15 s, 6 shuffles; neither takes stock, and another
    // booster does nothing meanwhile.
    for (int j : {5, 6}) {
        Intro t(j);
        ASSERT_TRUE(t.ok);
        EXPECT_TRUE(t.held());
        // use_prop returns 0 for the refused booster and for the free one below alike, so the
        // board's state has to tell them apart: here the item pool stays empty.
        EXPECT_EQ(t.board->use_prop(0), 0);
        EXPECT_EQ(t.board->itemPoolSize(), 0);
        EXPECT_EQ(t.board->use_prop(j - 1), 0);
        EXPECT_EQ(PageData::shareData()->boosters[j - 1], 3);
        if (j == 5) {
            EXPECT_EQ(t.board->doubleScoreOf(), 15);
        } else {
            // Long enough for the shuffle to reach its last step, 193, which it does although play
            // is still held.
            t.frames(200);
            EXPECT_EQ(t.board->shuffleStepOf(), 193u);
            EXPECT_TRUE(t.held());  // the shuffle hands back to the introduction
        }
        t.screenEnds();
        EXPECT_TRUE(t.tipsDone() & (1u << j));
        EXPECT_FALSE(t.held());
    }
}

TEST(Intro, TheUpgradeIntroductionEndsWithTheFirstPieceUpgraded) {
    Intro t(4);
    ASSERT_TRUE(t.ok);
    t.tap(POS(4, 4));
    EXPECT_EQ(t.board->cell(POS(4, 4)).piece->flag, 0);  // nothing armed yet
    EXPECT_EQ(t.board->use_prop(3), 0);
    EXPECT_EQ(PageData::shareData()->boosters[3], 3);
    ASSERT_TRUE(t.board->boosterArmedOf());
    t.tap(POS(4, 4));
    EXPECT_EQ(t.board->cell(POS(4, 4)).piece->flag, 1);
    EXPECT_FALSE(t.board->boosterArmedOf());
    t.screenEnds();
    // This check uses up 8 frames of the wait, so 38 have passed when the last one begins.
    EXPECT_TRUE(t.held());  // the upgrade's half second
    t.frames(30);
    EXPECT_FALSE(t.held());
}

}  // namespace
