// The bots that play like people: they try only swaps the game accepts, the greedy one aims at
// the level's goal, and the search bot's copies of the board leave the real board and the
// game's random generator as they were.
#include "board_model.h"
#include "kexovo.h"
#include "play_fixture.h"
#include "record/PageData.h"
#include "screens/PageFush.h"
#include "search_bot.h"

#include "glint/clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

int64_t fixedClock() { return 1766000000LL * 1000000; }

struct Played {
    int moves = 0, refused = 0;
};

// A minute of play on the board alone by one bot.
Played playAMinute(const LevelSetup& setup, BoardBot::Style style, int wild = 0, int paceMs = 0) {
    Played out;
    PageFush::makeAllAvailable();
    LevelPreview preview;
    if (!preview.start(setup)) return out;
    BoardBot bot(style, setup.seed, 40);
    BoardPlayer player(*preview.board(), bot);
    player.setMix(30, wild);  // drags and two-tap swaps
    player.setPace(paceMs);
    for (int f = 0; f < 3600; ++f) {
        player.step();
        preview.runFrames(1);
    }
    out.moves = player.movesMade();
    out.refused = player.refusedSwaps();
    return out;
}

class BotsPlay : public ::testing::TestWithParam<LevelSetup> {
  protected:
    void SetUp() override {
        glint::setWallClockSource(fixedClock);
        glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    }
    void TearDown() override { glint::setWallClockSource(nullptr); }
};

TEST_P(BotsPlay, TheGoalAwareBotsNeverTryASwapTheGameRefuses) {
    for (BoardBot::Style style : {BoardBot::Style::Greedy, BoardBot::Style::Search}) {
        const Played p = playAMinute(GetParam(), style);
        EXPECT_GT(p.moves, 10) << styleName(style);
        EXPECT_EQ(p.refused, 0) << styleName(style);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, BotsPlay,
                         ::testing::Values(LevelSetup{93, 0, 1, 1296289355, 0, 0},  // holes
                                           LevelSetup{47, 2, 1, 13, 0, 0},   // items, a pattern
                                           LevelSetup{100, 2, 1, 3, 12, 0},  // conveyors
                                           LevelSetup{30, 1, 3, 12, 12, 0}));

TEST(BotsRefusals, TheRandomBotsDropItemSwapIsRefusedAndCounted) {
    glint::setWallClockSource(fixedClock);
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    // The random bot plays as it always has: it brings drop items down with a swap that matches
    // nothing, which the game bounces, and the count sees it.
    const Played p = playAMinute(LevelSetup{47, 2, 1, 13, 0, 0}, BoardBot::Style::Random);
    glint::setWallClockSource(nullptr);
    EXPECT_GT(p.refused, 0);
}

TEST(BotsPace, APaceOfThreeSecondsGivesAMinuteAtMostTwentyMoves) {
    glint::setWallClockSource(fixedClock);
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    const LevelSetup setup{30, 1, 3, 12, 12, 0};
    const Played quick = playAMinute(setup, BoardBot::Style::Greedy);
    const Played paced = playAMinute(setup, BoardBot::Style::Greedy, 0, 3000);
    glint::setWallClockSource(nullptr);
    // Three seconds of thought (1.5-4.5) and the board's own time: at most 20 moves a minute.
    EXPECT_GE(quick.moves, 2 * paced.moves) << quick.moves << " " << paced.moves;
    EXPECT_LE(paced.moves, 20);
    EXPECT_GE(paced.moves, 8);
}

// Row-major from the top: the kinds on the board, and the cells' states and ice.
std::string boardState(mGame& b) {
    std::ostringstream s;
    for (int y = mGame::ghigh - 1; y >= 0; --y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = b.cell(POS(x, y));
            s << (c.piece ? c.piece->type * 16 + c.piece->flag : -1) << ':' << c.state << ':'
              << (c.cover ? c.cover->flag : -1);
            if (c.piece) s << ':' << c.piece->position().x << ',' << c.piece->position().y;
            s << ' ';
        }
    return s.str();
}

TEST(SearchBot, ItsCopiesLeaveTheBoardAndTheGamesGeneratorAsTheyWere) {
    PlayFixture f(calm({"", "", "  5 55   "}));
    ASSERT_TRUE(f.ok);
    const std::string before = boardState(*f.board);
    kx_save_rand_seed();
    const unsigned next = kx_rand();
    kx_restore_rand_seed();
    SearchBot search(9, 300);
    std::mt19937 ties(1);
    const BotMove m = search.choose(*f.board, ties);
    EXPECT_EQ(m.kind, BotMove::Kind::Swap);
    EXPECT_EQ(search.simulations(), 300u);
    EXPECT_EQ(boardState(*f.board), before);
    EXPECT_EQ(kx_rand(), next);
    // The same seed and effort choose the same move.
    SearchBot again(9, 300);
    std::mt19937 ties2(1);
    const BotMove m2 = again.choose(*f.board, ties2);
    EXPECT_EQ(m2.from, m.from);
    EXPECT_EQ(m2.to, m.to);
}

TEST(GreedyBot, AimsAtTheIceOfAnIceLevel) {
    // Two moves make three: the 5 into row 2 and the 6 into row 5; only the 6's row has ice.
    PlayFixture f(calm({"", "", "  5 55   ", "", "  6 66   "}), 1);
    ASSERT_TRUE(f.ok);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < mGame::ghigh; ++y)
            if (_gData& c = f.board->cell(POS(x, y)); c.cover) {
                c.cover->removeFromParent();
                c.cover = nullptr;
            }
    const int iceRow = mGame::ghigh - 5;
    for (int x = 2; x <= 5; ++x) {
        _gData& c = f.board->cell(POS(x, iceRow));
        c.add_c(mSaga::create(PieceKind::kIce, PieceFlag::kThinIce, c.pos));
    }
    const BoardModel model = BoardModel::of(*f.board);
    ASSERT_EQ(model.iceLeft(), 4);
    BoardBot greedy(BoardBot::Style::Greedy, 1);
    const BotMove m = greedy.choose(*f.board);
    EXPECT_EQ(m.kind, BotMove::Kind::Swap);
    EXPECT_TRUE(m.from.y == iceRow || m.to.y == iceRow) << m.from.x << "," << m.from.y;
}

}  // namespace
