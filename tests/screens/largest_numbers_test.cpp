// The largest numbers the in-level screen can show: the HUD's wallet with 2,147,483,647 gold and
// jewels, and the result panels of level 105 with the largest score and the longest time; each
// stays inside the field its plate leaves for it (number_fields.h).
#include "number_fields.h"
#include "screen_fixture.h"

#include <climits>

namespace {

// The HUD's wallet plates; the won panel's level plate, its statistics (time, score, best) and
// its rewards beside the coin; the lost panel's level plate and the skip price; the play-on price.
constexpr NumberField kFields[] = {
    {"p5-07.png1", -17, 52},  {"p5-08.png1", -17, 52},  {"p5-09.png1", -17, 52},
    {"p14-02.png1", 93, 217}, {"p14-03.png1", 42, 248}, {"p14-04.png1", 42, 248},
    {"p14-03.png1", -80, 40}, {"p14-04.png1", -80, 40}, {"p16-06.png1", 108, 232},
    {"p16-04.png1", -15, 75}, {"p15-03.png1", 14, 102},
};

class LargestNumbers : public ScreenTest {
  protected:
    // A report the level clock takes (the goal's counters at the target when goal), then the
    // board's settling hands the level over to it.
    void endWith(int score, int used, bool goal) {
        const int t = board().targetOf();
        if (goal) PageGame::setGameData(score, used, t / 2, t - t / 2);
        else PageGame::setGameData(score, used, 0, 0);
        ASSERT_TRUE(PageGame::takeEndOfLevel());
        frames(40);  // the panel has popped in
    }
};

}  // namespace

TEST_F(LargestNumbers, StayInTheirFieldsInTheHudAndOnTheResultPanels) {
    const int level = PlayerRecord::kLevels - 1;
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        open({level, mode, 0, 7}, largestNumbersRecord());
        frames(30);
        EXPECT_EQ(checkNumberFields(page().hudTop(), kFields), 3) << "the wallet";
        // The goal reached at the end of the longest budget: time (or moves), score, best, gold
        // and jewels, and the level's number.
        endWith(INT_MAX, board().budgetOf() - 1, true);
        ASSERT_TRUE(panelUp(1));
        EXPECT_EQ(checkNumberFields(page().panel(), kFields), 6);
        // The rewards stop at the largest count the record holds: they never wrap round.
        EXPECT_EQ(record().gold, INT32_MAX);
        EXPECT_EQ(record().jewels, INT32_MAX);
    }

    open({level, 0, 0, 7}, largestNumbersRecord());
    frames(30);
    endWith(0, board().budgetOf(), false);
    ASSERT_TRUE(panelUp(2));
    EXPECT_EQ(checkNumberFields(page().panel(), kFields), 1) << "the play-on price";
    press(PageGame::kDeclineTag);
    ASSERT_TRUE(panelUp(3));
    EXPECT_EQ(checkNumberFields(page().panel(), kFields), 2) << "the level and the skip price";
}
