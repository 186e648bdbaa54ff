// A board in play allocates nothing: once a seeded bot game has warmed the board up (its pools
// of pieces, bursts, labels and particle systems have grown to what play needs), whole frames
// of play — touches, swaps, cascades, specials firing, refills, settled frames — make no heap
// allocation at all. The count is exact, not a timing.
//
// Boosters are used as a player would, one every few moves in turn (the booster pieces, the
// upgrade of the next piece touched, double score, the shuffle), in the measured frames too.
//
// The one thing left out is the reshuffle of a dead board: it pushes the wheel, a page of its
// own built when it is shown (board_play_bench counts its allocations).
#include "board_bot.h"
#include "heap_counter.h"
#include "record/PageData.h"
#include "screens/PageFush.h"
#include "screens/level_preview.h"

#include "glint/clock.h"
#include "glint/file_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

int64_t fixedClock() { return 1766000000LL * 1000000; }

// What a window of play went through, counted outside the measured frames.
struct Played {
    size_t allocations = 0;
    int frames = 0;           // frames measured
    int settledFrames = 0;    // the board still before the frame
    int cascadeFrames = 0;    // pieces clearing, falling or waiting to fire
    int specialsMade = 0;     // special pieces that appeared on the board
    int arrivals = 0;         // pieces that came onto the board (refills and specials)
    int reshuffleFrames = 0;  // frames of a reshuffle, not measured
    int moves = 0;
    int boostersUsed[6] = {};
    std::string firstAllocatingFrames;  // "frame:count" of the first few that allocated
};

// The pieces on the board, to tell new arrivals from pieces that only moved.
struct Snapshot {
    const mSaga* pieces[128] = {};
    const mSaga* specials[128] = {};
    int pieceCount = 0, specialCount = 0;

    void take(mGame& board) {
        pieceCount = specialCount = 0;
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) {
                const mSaga* p = board.cell(POS(x, y)).piece;
                if (!p) continue;
                pieces[pieceCount++] = p;
                if (p->type >= 1 && p->type <= 8 && p->flag != 0) specials[specialCount++] = p;
            }
    }
    static int added(const Snapshot& before, const Snapshot& after, bool special) {
        const mSaga* const* was = special ? before.specials : before.pieces;
        const mSaga* const* now = special ? after.specials : after.pieces;
        const int n = special ? after.specialCount : after.pieceCount,
                  m = special ? before.specialCount : before.pieceCount;
        int count = 0;
        for (int i = 0; i < n; ++i) count += std::find(was, was + m, now[i]) == was + m;
        return count;
    }
};

class SteadyPlay {
  public:
    explicit SteadyPlay(const LevelSetup& setup) : bot_(BoardBot::Style::Blind, setup.seed) {
        glint::setWallClockSource(fixedClock);
        glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
        PageFush::makeAllAvailable();
        ok = preview_.start(setup);
        if (!ok) return;
        player_ = std::make_unique<BoardPlayer>(*preview_.board(), bot_);
        player_->setMix(25, 0);
        player_->setPatience(20);
        for (int32_t& stock : PageData::shareData()->boosters) stock = 1000;
    }
    ~SteadyPlay() { glint::setWallClockSource(nullptr); }

    mGame& board() { return *preview_.board(); }

    // Plays n frames; counts the allocations of those that are not part of a reshuffle.
    Played play(int n) {
        Played out;
        mGame& b = board();
        Snapshot before, after;
        before.take(b);
        const int movesBefore = player_->movesMade();
        for (int i = 0; i < n; ++i) {
            const bool still = BoardBot::boardStill(b);
            const int reshuffles = b.reshuffleCount();
            const bool wasReshuffling = !b.isRunning() || b.isReshuffling();
            // A booster every seven moves, each in turn, pressed on a still board.
            const bool press = still && player_->movesMade() >= nextBoosterMove_;
            size_t counted;
            int used = 0;
            {
                heap_counter::CountAllocations count;
                if (press) used = b.use_prop(nextBooster_);
                player_->step();
                preview_.runFrames(1);
                counted = count.count();
            }
            if (press) {
                out.boostersUsed[nextBooster_] += used;
                nextBooster_ = (nextBooster_ + 1) % 6;
                nextBoosterMove_ = player_->movesMade() + 7;
            }
            if (wasReshuffling || !b.isRunning() || b.isReshuffling() ||
                b.reshuffleCount() != reshuffles) {
                ++out.reshuffleFrames;
                before.take(b);
                continue;
            }
            ++out.frames;
            out.allocations += counted;
            if (counted && out.firstAllocatingFrames.size() < 200)
                out.firstAllocatingFrames +=
                    std::to_string(frame_ + i) + ":" + std::to_string(counted) + " ";
            (still ? out.settledFrames : out.cascadeFrames) += 1;
            after.take(b);
            out.arrivals += Snapshot::added(before, after, false);
            out.specialsMade += Snapshot::added(before, after, true);
            before = after;
        }
        frame_ += n;
        out.moves = player_->movesMade() - movesBefore;
        return out;
    }

    bool ok = false;

  private:
    LevelPreview preview_;
    BoardBot bot_;
    std::unique_ptr<BoardPlayer> player_;
    int frame_ = 0;
    int nextBooster_ = 0;
    int nextBoosterMove_ = 3;
};

struct Game {
    LevelSetup setup;
    int warmUpFrames;
};

class SteadyPlayTest : public ::testing::TestWithParam<Game> {};

TEST_P(SteadyPlayTest, TwoMinutesOfPlayAllocateNothingOnceWarm) {
    SteadyPlay game(GetParam().setup);
    ASSERT_TRUE(game.ok);
    game.play(GetParam().warmUpFrames);
    if (getenv("TRACE_AFTER")) setenv("TRACE_ALLOC", "1", 1);
    const Played p = game.play(2 * 3600);
    // The window holds what play is made of.
    EXPECT_GT(p.frames, 6000);
    EXPECT_GT(p.moves, 50);
    EXPECT_GT(p.settledFrames, 1000);
    EXPECT_GT(p.cascadeFrames, 1000);
    EXPECT_GT(p.specialsMade, 10);
    EXPECT_GT(p.arrivals, 500);
    for (int k = 0; k < 6; ++k) EXPECT_GT(p.boostersUsed[k], 0) << "booster " << k;
    EXPECT_EQ(p.allocations, 0u) << "frames that allocated (frame:count): "
                                 << p.firstAllocatingFrames;
}

// Level 80 (seven colours, 13 rows, scores within seconds) and an ice level of 12 rows.
INSTANTIATE_TEST_SUITE_P(
    Boards, SteadyPlayTest,
    ::testing::Values(
        Game{LevelSetup{.level = 80, .mode = 0, .variant = 0, .seed = 7, .rows = 13}, 3 * 3600},
        Game{LevelSetup{.level = 30, .mode = 1, .variant = 1, .seed = 12, .rows = 12}, 3 * 3600}));

}  // namespace
