// Thousands of moves by bots on every variant and mode with fixed seeds, the board's invariants
// checked after every frame: the board must hold together whatever is played on it.
#include "board/board_hash.h"
#include "board_invariants.h"
#include "play_fixture.h"
#include "record/PageData.h"
#include "screens/PageFush.h"

#include "glint/clock.h"

#include <gtest/gtest.h>

namespace {

struct PlayRun {
    int level, mode, variant;
    uint32_t seed;
};

class RandomPlay : public ::testing::TestWithParam<PlayRun> {};

int64_t fixedClock() { return 1766000000LL * 1000000; }

// Every 130 moves the goal counts as reached: the bonus run plays out, and once the board is at
// rest the level starts again on the same board, as the result panel's retry does. Every 17
// moves a booster of the bar is pressed, each in turn.
TEST_P(RandomPlay, EverySettledFrameKeepsTheBoardWhole) {
    const PlayRun run = GetParam();
    glint::setWallClockSource(fixedClock);
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    PageFush::makeAllAvailable();
    LevelPreview preview;
    ASSERT_TRUE(preview.start(LevelSetup{
        .level = run.level, .mode = run.mode, .variant = run.variant, .seed = run.seed}));
    mGame& board = *preview.board();
    BoardBot bot(run.seed % 2 ? BoardBot::Style::Random : BoardBot::Style::Greedy, run.seed);
    BoardPlayer player(board, bot);
    player.setMix(30, 15);
    player.setPatience(8);
    BoardInvariants invariants(board);
    // Checked in full every eighth frame only, as a difficulty run does: nothing it finds
    // between its checks (restarts, reshuffles, delivered items) may look broken to it either.
    BoardInvariants sparse(board, 8);
    for (int32_t& stock : PageData::shareData()->boosters) stock = 1000;
    const int kMoves = 400;
    int bonusRuns = 0, restarts = 0, boostersUsed = 0, pressedAt = 0, nextBooster = 0;
    uint64_t frame = 0;
    while (player.movesMade() < kMoves && frame < 400000 && invariants.violationCount() <= 20) {
        if (board.bonusModeOf()) {
            if (board.atRest()) {
                board.setBonusMode(0);
                PageFush::makeAllAvailable();
                board.newData();
                ++restarts;
            }
        } else if (board.started()) {
            if (!player.busy() && player.movesMade() % 17 == 16 &&
                pressedAt != player.movesMade()) {
                pressedAt = player.movesMade();
                boostersUsed += board.use_prop(nextBooster);
                nextBooster = (nextBooster + 1) % 6;
            }
            player.step();
            if (!player.busy() && player.movesMade() > 0 && player.movesMade() % 130 == 0 &&
                bonusRuns < player.movesMade() / 130) {
                board.setBonusMode(1);
                ++bonusRuns;
            }
        }
        preview.runFrames(1);
        invariants.check(++frame);
        sparse.check(frame);
    }
    sparse.finish(frame);
    EXPECT_EQ(player.movesMade(), kMoves);
    EXPECT_EQ(restarts, 3);
    EXPECT_GT(boostersUsed, 12);
    EXPECT_GT(invariants.settledChecks(), 100u);
    for (const std::string& v : invariants.violations()) ADD_FAILURE() << v;
    for (const std::string& v : sparse.violations()) ADD_FAILURE() << "every 8th frame: " << v;
    EXPECT_GT(sparse.settledChecks(), invariants.settledChecks() / 16);
    glint::setWallClockSource(nullptr);
}

// A fault that lasts is found by a sparse check at its next full frame, and at the latest when
// the attempt ends.
TEST(SparseChecks, FindALastingFaultByTheEndOfTheAttempt) {
    glint::setWallClockSource(fixedClock);
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    LevelPreview preview;
    ASSERT_TRUE(preview.start(LevelSetup{3, 0, 0, 11, 0, 0}));
    mGame& board = *preview.board();
    while (!board.started()) preview.runFrames(1);
    BoardInvariants sparse(board, 8);
    _gData& a = board.cell(POS(0, 0));
    _gData& b = board.cell(POS(1, 0));
    mSaga* const kept = b.piece;
    b.piece = a.piece;  // one piece in two cells
    for (uint64_t f = 1; f <= 3; ++f) sparse.check(f);
    EXPECT_EQ(sparse.violationCount(), 0u) << "not a full frame yet";
    sparse.finish(3);
    EXPECT_GT(sparse.violationCount(), 0u);
    ASSERT_FALSE(sparse.violations().empty());
    EXPECT_NE(sparse.violations()[0].find("frame 3:"), std::string::npos) << sparse.violations()[0];
    b.piece = kept;
    glint::setWallClockSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boards, RandomPlay,
                         ::testing::Values(PlayRun{3, 0, 0, 11}, PlayRun{30, 1, 1, 12},
                                           PlayRun{47, 2, 1, 13}, PlayRun{60, 0, 2, 14},
                                           PlayRun{80, 1, 3, 15}, PlayRun{100, 2, 3, 16},
                                           PlayRun{20, 0, 4, 17}, PlayRun{95, 1, 4, 18}));

// The same seed and the same bot give the same game, frame for frame: a hash of the board after
// a few thousand frames of play is the same on every run.
uint64_t playAndHash(uint32_t seed) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    PageFush::makeAllAvailable();
    LevelPreview preview;
    if (!preview.start(LevelSetup{.level = 50, .mode = 2, .variant = 1, .seed = seed})) return 0;
    mGame& board = *preview.board();
    BoardBot bot(BoardBot::Style::Greedy, seed);
    BoardPlayer player(board, bot);
    player.setMix(30, 10);
    for (int frame = 0; frame < 4000; ++frame) {
        player.step();
        preview.runFrames(1);
    }
    glint::Fnv1a h;
    hashBoardState(h, board);
    return h.word(player.movesMade()).value();
}

TEST(Determinism, TheSameSeedPlaysTheSameGame) {
    glint::setWallClockSource(fixedClock);
    const uint64_t first = playAndHash(21);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(playAndHash(21), first);
    EXPECT_NE(playAndHash(22), first);
    glint::setWallClockSource(nullptr);
}

}  // namespace
