// The match finder the start-up uses to remove ready-made matches, on boards drawn as grids.
#include "board_fixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<POS> cells(const PosSet& s) { return std::vector<POS>(s.begin(), s.end()); }

TEST(MatchFinder, ACrossIsOneMatchCentredWhereItsRunsMeet) {
    // A T of 3 + 3: the horizontal run on the bottom row, the vertical one up from its middle.
    BoardFixture f({"123456712", "234567123", "345671234", "456712345", "567123456", "671234567",
                    "712545612", "123545671", "235556714"});
    ASSERT_TRUE(f.ok);
    f.board->findGood();
    MatchList& found = f.board->matchRecords();
    ASSERT_EQ(found.size(), 1);
    const MatchRecord& m = found[0];
    EXPECT_EQ(cells(m.horizontal), (std::vector<POS>{POS(2, 0), POS(3, 0), POS(4, 0)}));
    EXPECT_EQ(cells(m.vertical), (std::vector<POS>{POS(3, 0), POS(3, 1), POS(3, 2)}));
    EXPECT_EQ(m.centre, POS(3, 0));
    for (POS p : {POS(2, 0), POS(3, 0), POS(4, 0), POS(3, 1), POS(3, 2)})
        EXPECT_EQ(f.board->cell(p).state, 1);
}

TEST(MatchFinder, StraightRunsAreCentredOnTheirSecondCellAndHolesBreakThem) {
    BoardFixture f({"1111.1112", "234567123", "3..671234", "3.6712345", "367123456"});
    ASSERT_TRUE(f.ok);
    f.board->findGood();
    MatchList& found = f.board->matchRecords();
    // Rows are listed from the top: the grid's top row is board row 8.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(cells(found[0].vertical), (std::vector<POS>{POS(0, 4), POS(0, 5), POS(0, 6)}));
    EXPECT_EQ(found[0].centre, POS(0, 5));
    EXPECT_EQ(cells(found[1].horizontal),
              (std::vector<POS>{POS(0, 8), POS(1, 8), POS(2, 8), POS(3, 8)}));
    EXPECT_EQ(found[1].centre, POS(1, 8));
    EXPECT_EQ(cells(found[2].horizontal), (std::vector<POS>{POS(5, 8), POS(6, 8), POS(7, 8)}));
    EXPECT_TRUE(found[2].vertical.empty());
}

}  // namespace
