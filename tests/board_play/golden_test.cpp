// Golden games: seeded bot games on fixed levels, modes and variants, with a hash of the board's
// whole state taken every second of play and chained. The chain's values at a few seconds are
// pinned here, so any change that alters play — a rule, a random draw, an order of steps —
// shows at once, and how early it shows tells roughly where. Such a change must update the
// constants on purpose; the failure prints the new ones, ready to paste.
#include "board/board_hash.h"
#include "board_invariants.h"
#include "kexovo.h"
#include "play_fixture.h"
#include "record/PageData.h"
#include "screens/PageFush.h"

#include "glint/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

constexpr int kCheckpoints[] = {1, 5, 10, 20, 30};  // seconds of play
constexpr int kSeconds = 30;

struct GoldenGame {
    const char* name;
    LevelSetup setup;
    // The bots that look only at the board: the games stay the board's, whatever the goal-aware
    // bots learn.
    BoardBot::Style style;
    int boosterEvery;  // moves between presses of the bar's boosters (each in turn), 0: none
    std::array<uint64_t, 5> expected;
};

void PrintTo(const GoldenGame& g, std::ostream* os) { *os << g.name; }

int64_t fixedClock() { return 1766000000LL * 1000000; }

struct Played {
    std::array<uint64_t, 5> hashes{};
    int moves = 0, boostersUsed = 0, pattern = -1;
};

Played play(const GoldenGame& g) {
    Played out;
    PageFush::makeAllAvailable();
    LevelPreview preview;
    if (!preview.start(g.setup)) return out;
    mGame& board = *preview.board();
    for (int32_t& stock : PageData::shareData()->boosters) stock = 100;
    BoardBot bot(g.style, g.setup.seed);
    BoardPlayer player(board, bot);
    player.setMix(30, g.style == BoardBot::Style::Random ? 15 : 0);
    player.setPatience(12);
    glint::Fnv1a chain;
    int pressedAt = -1, nextBooster = 0;
    size_t checkpoint = 0;
    for (int second = 1; second <= kSeconds; ++second) {
        for (int f = 0; f < 60; ++f) {
            if (g.boosterEvery > 0 && !player.busy() && player.movesMade() > 0 &&
                player.movesMade() % g.boosterEvery == 0 && pressedAt != player.movesMade()) {
                pressedAt = player.movesMade();
                out.boostersUsed += board.use_prop(nextBooster);
                nextBooster = (nextBooster + 1) % Booster::kCount;
            }
            player.step();
            preview.runFrames(1);
        }
        hashBoardState(chain, board);
        if (checkpoint < out.hashes.size() && second == kCheckpoints[checkpoint])
            out.hashes[checkpoint++] = chain.value();
    }
    out.moves = player.movesMade();
    out.pattern = board.shapePatternOf();
    return out;
}

std::string listed(const std::array<uint64_t, 5>& v) {
    std::string s = "{";
    for (size_t i = 0; i < v.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s0x%016" PRIx64 "ull", i ? ", " : "", v[i]);
        s += text;
    }
    return s + "}";
}

class Golden : public ::testing::TestWithParam<GoldenGame> {};

TEST_P(Golden, SeededPlayMatchesItsPinnedHashes) {
    glint::setWallClockSource(fixedClock);
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    const GoldenGame& g = GetParam();
    const Played p = play(g);
    glint::setWallClockSource(nullptr);
    const std::array<uint64_t, 5>& got = p.hashes;
    ASSERT_NE(got[0], 0u) << "the board did not start";
    // The games are what they stand for: played, boosters pressed, the conveyors' pattern.
    EXPECT_GT(p.moves, 10) << g.name;
    if (g.boosterEvery) {
        EXPECT_GT(p.boostersUsed, 3) << g.name;
    }
    if (std::string(g.name) == "conveyors") {
        EXPECT_EQ(p.pattern, 11);
    }
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == g.expected[i]) continue;
        ADD_FAILURE() << g.name << ": play differs from the pinned game from second "
                      << kCheckpoints[i] << " on (or before it). A change that alters play on "
                      << "purpose must update the constants; the new ones are\n    " << listed(got);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, Golden,
    ::testing::Values(
        GoldenGame{"score-holes",
                   LevelSetup{.level = 3, .mode = 0, .variant = 0, .seed = 11},
                   BoardBot::Style::Blind,
                   0,
                   {0x8db3a93e79c20e4dull, 0x4401273c06692e56ull, 0x25774292b2557fe5ull,
                    0x73599d9cbfe61503ull, 0x4996b96a622c9879ull}},
        GoldenGame{"ice-pattern",
                   LevelSetup{.level = 30, .mode = 1, .variant = 1, .seed = 12, .rows = 12},
                   BoardBot::Style::Random,
                   0,
                   {0xb256b70c1fcffd13ull, 0x3a596713cd6c0acaull, 0x3ea912cef0e91995ull,
                    0x84fd42b19390ea55ull, 0x1e3922ce80af7b93ull}},
        GoldenGame{"items-pattern",
                   LevelSetup{.level = 47, .mode = 2, .variant = 1, .seed = 13},
                   BoardBot::Style::Blind,
                   0,
                   {0x151439b3f91b1573ull, 0xeb552556fb920795ull, 0xebcf6866182a0436ull,
                    0x4191c2319ff4454full, 0x62fef60420bacffeull}},
        GoldenGame{"boosters-cells-added",
                   LevelSetup{.level = 80, .mode = 0, .variant = 3, .seed = 15, .rows = 13},
                   BoardBot::Style::Blind,
                   5,
                   {0x7001a7f559a87c71ull, 0xa8b753803c965537ull, 0xd8a83da9320ce3e6ull,
                    0x802b18f7345b8a7eull, 0x473c481ba00f2189ull}},
        GoldenGame{"conveyors",
                   LevelSetup{.level = 100, .mode = 2, .variant = 1, .seed = 3, .rows = 12},
                   BoardBot::Style::Blind,
                   0,
                   {0xd51a48096f1a0969ull, 0xf01a2b3a5f744827ull, 0x3fe1b9d517afec9bull,
                    0x3d2578bfc9f5d7e7ull, 0x3b328c5944610109ull}}),
    [](const ::testing::TestParamInfo<GoldenGame>& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    });

}  // namespace
