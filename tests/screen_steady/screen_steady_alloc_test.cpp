// The in-level screen in play allocates nothing: from the first frame of play after the
// start-up, minutes of bot play through touches — swaps (refused ones too), cascades, specials,
// the counters of the display gaining digits, stars earned, the budget's last seconds or moves
// blinking and beeping, the booster bar pressed with its feedback and lights, play-ons — make
// no heap allocation at all. The count is exact, not a timing.
//
// Left out are the frames of pages and panels, which are built when they are shown (the
// reshuffle wheel, the result panels), and the end of an attempt (the won level's bonus run);
// a finished attempt is followed by a new one, measured again from its first frame of play.
//
// ORVANTA_ALLOC_TRACE=N prints where the allocations of frames that start in play come from
// (heap_counter.h).
#include "board/game.h"
#include "heap_counter.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screen_player.h"
#include "screens/PageGame.h"

#include "glint/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kStock = 500;

// What a run of attempts went through, counted outside the measured frames.
struct Played {
    size_t allocations = 0;
    int frames = 0;  // frames measured
    int attempts = 0;
    int moves = 0;
    int boostersUsed[6] = {};
    int offers = 0;                     // times the budget ran out
    std::string firstAllocatingFrames;  // "frame:count" of the first few that allocated
};

class ScreenSteadyPlay {
  public:
    ScreenSteadyPlay(const LevelSetup& level, const AttemptDef& attempt)
        : level_(level), attempt_(attempt) {
        glint::setLogSink([](glint::LogLevel, const std::string&) {});
    }
    ~ScreenSteadyPlay() { glint::setLogSink(nullptr); }

    // Plays `total` frames, attempt after attempt; counts the allocations of the frames of
    // play.
    Played play(int total) {
        Played out;
        uint32_t clock = 0;
        for (int frame = 0; frame < total; ++frame) {
            if (!session_ || player_->endedOn() != "none") {
                if (session_) collect(out);
                if (!startAttempt(out.attempts++)) {
                    ADD_FAILURE() << "the level did not open";
                    return out;
                }
            }
            PageGame& page = *session_->page();
            mGame& board = *page.gameBoard();
            const bool before = inPlay(page);
            const int reshuffles = board.reshuffleCount();
            size_t made;
            {
                heap_counter::CountAllocations count;
                heap_counter::trace(before);
                player_->step();
                session_->frames(1);
                heap_counter::trace(false);
                made = count.count();
            }
            if (page.levelClock() != clock && page.levelClock() % 2 == 1 && page.levelClock() < 9)
                ++out.offers;
            clock = page.levelClock();
            if (!before || !inPlay(page) || board.reshuffleCount() != reshuffles) continue;
            ++out.frames;
            out.allocations += made;
            if (made && out.firstAllocatingFrames.size() < 300)
                out.firstAllocatingFrames +=
                    std::to_string(frame) + ":" + std::to_string(made) + " ";
        }
        collect(out);
        return out;
    }

  private:
    // Play goes on: the screen runs without a panel or page over it, the board has started and
    // is not reshuffling, and the level is neither won nor lost.
    static bool inPlay(PageGame& page) {
        mGame* board = page.gameBoard();
        return LevelSession::runningScreen() == "PageGame" && !page.isPanelOpen() && board &&
               board->started() && !board->isReshuffling() && page.levelClock() <= 8;
    }

    bool startAttempt(int n) {
        player_.reset();
        session_ = std::make_unique<LevelSession>();
        ScreenDef def;
        def.level = level_;
        def.level.seed = level_.seed + static_cast<uint32_t>(n);
        def.virtualClockStart = 1767225600;
        PlayerRecord record;
        record.reset();
        for (uint8_t& unlocked : record.boosterUnlocked) unlocked = 1;
        for (int32_t& stock : record.boosters) stock = kStock;
        record.jewels = 100000;
        def.record = record;
        if (!session_->open(def)) return false;
        AttemptDef attempt = attempt_;
        attempt.seed = def.level.seed;
        player_ = std::make_unique<ScreenPlayer>(attempt);
        return true;
    }

    void collect(Played& out) {
        out.moves += player_->moves();
        for (int k = 0; k < 6; ++k)
            out.boostersUsed[k] += kStock - PageData::shareData()->boosters[k];
    }

    LevelSetup level_;
    AttemptDef attempt_;
    std::unique_ptr<LevelSession> session_;
    std::unique_ptr<ScreenPlayer> player_;
};

AttemptDef randomPlayer() {
    AttemptDef def;
    def.style = BoardBot::Style::Random;  // attempts last minutes instead of the greedy bot's one
    def.boosters = true;
    def.playOn = true;
    return def;
}

AttemptDef idlePlayer() {
    AttemptDef def = randomPlayer();
    def.moves = false;  // only the panels are answered: the clock runs out, again and again
    return def;
}

struct Case {
    const char* name;
    LevelSetup level;
    AttemptDef player;
    int minOffers;
};

class ScreenSteadyTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenSteadyTest, MinutesOfPlayAllocateNothing) {
    const Case& c = GetParam();
    ScreenSteadyPlay game(c.level, c.player);
    const Played p = game.play(4 * 3600);
    // The frames measured hold what play is made of.
    EXPECT_GT(p.frames, 2 * 3600);
    EXPECT_GE(p.offers, c.minOffers);
    if (c.player.moves) {
        EXPECT_GT(p.moves, 100);
        for (int k = 0; k < 6; ++k) EXPECT_GT(p.boostersUsed[k], 0) << "booster " << k;
    }
    EXPECT_EQ(p.allocations, 0u) << "frames that allocated (frame:count): "
                                 << p.firstAllocatingFrames;
}

// A score level and an ice level within seconds (won, attempt after attempt), drop items within
// moves (its last moves blink, play-ons extend it), and a clock left to run out, each offer
// taken, until the level is lost.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenSteadyTest,
    ::testing::Values(Case{"score", LevelSetup{.level = 50, .mode = 0, .variant = 0, .seed = 7},
                           randomPlayer(), 0},
                      Case{"ice", LevelSetup{.level = 30, .mode = 1, .variant = 1, .seed = 12},
                           randomPlayer(), 0},
                      Case{"items", LevelSetup{.level = 41, .mode = 2, .variant = 4, .seed = 3},
                           randomPlayer(), 1},
                      Case{"clock", LevelSetup{.level = 10, .mode = 0, .variant = 0, .seed = 1},
                           idlePlayer(), 4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
