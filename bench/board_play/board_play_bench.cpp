// Cost of the board in play on a 9 x 13 board, in microseconds, and the heap allocations of its
// frames.
//
//   build/bin/board_play_bench
//   MyUp/settled        one call of the main loop on a settled board (no match, nothing moving)
//   MyUp/cascade        whole frames through a cascade: every row one colour, cleared, refilled
//                       and cleared again until the board is still; us/frame and allocs/frame
//                       (what remains is the first cascades growing the board's pools)
//   FindNoMove/dead     the dead-board check on a full board without a move (every cell read)
//   ColourBombChain     every cell a colour bomb, all seven colours fired at once: the chain
//                       clears the whole board in one pass of the activation queue
//   Play/bot-minute     a minute of play (3600 frames) by the greedy bot; allocs/frame over it,
//                       the same board playing on from minute to minute. Pieces, their motions,
//                       score labels, bursts, tips, beams and particle systems are played again,
//                       not made: what is left are the board's pools growing to the most effects
//                       play has shown at once, and the reshuffles of dead boards
//   Reshuffle/dead-board  a dead board's reshuffle until play goes on; allocs/reshuffle: the
//                       wheel is a page built when it is pushed, the rings' paths are made anew
//   Frame/settled       a whole engine frame of settled play; allocs/frame (operator new
//                       counted)
//   Booster/shuffle     the shuffle booster from its press until play goes on (192 frames:
//                       every piece flies out, the board is refilled and scanned); us/frame and
//                       allocs/frame after the first shuffle
//   Booster/lights      the upgrade's selection lights shown and hidden again on a board whose
//                       light path and sprites exist (every light restarted, its colours drawn)
//
// With ORVANTA_ALLOC_TRACE=N the cascade and bot benchmarks print the call stacks of the first
// N allocations after their first run (heap_counter.h).
#include "board_bot.h"
#include "record/PageData.h"
#include "screens/PageFush.h"
#include "screens/level_preview.h"

#include "glint/file_utils.h"

#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include <chrono>

namespace {

constexpr float kDt = float(1.0 / 60.0);

// A started 9 x 13 board of level 80 (seven colours; variant 0, a few random holes).
bool startBoard(LevelPreview& preview, int level = 80, int mode = 0) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    return preview.start(
        LevelSetup{.level = level, .mode = mode, .variant = 0, .seed = 7, .rows = 13});
}

// Every cell a piece of kind(x, y) and flag, idle.
template <class Kind>
void paint(mGame& board, Kind kind, int flag) {
    for (int y = 0; y < mGame::ghigh; ++y)
        for (int x = 0; x < mGame::gwith; ++x) {
            _gData& c = board.cell(POS(x, y));
            if (!c.playable()) continue;
            if (!c.piece) c.add_b(mSaga::create(1, 0, c.pos));
            c.piece->setType(kind(x, y), flag);
            c.reset_b(true);
            c.state = 0;
        }
}

// A board with no move: colour (x + 3y) mod 7 + 1 repeats nowhere a move could reach.
void paintDead(mGame& board) {
    paint(
        board, [](int x, int y) { return (x + 3 * y) % 7 + 1; }, 0);
}

// A started board left to settle; false when it did not.
bool settledBoard(LevelPreview& preview) {
    if (!startBoard(preview)) return false;
    preview.runFrames(1200);
    return BoardBot::boardStill(*preview.board());
}

void MyUpSettled(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview)) return state.SkipWithError("no settled board");
    mGame& board = *preview.board();
    for (auto _ : state) board.my_up(kDt);
}
BENCHMARK(MyUpSettled)->Name("MyUp/settled")->Unit(benchmark::kMicrosecond);

// Runs the frames of one cascade: from a board of full rows until it is still again.
uint64_t cascade(LevelPreview& preview) {
    mGame& board = *preview.board();
    uint64_t frames = 0;
    while (BoardBot::boardStill(board) && frames < 16) {
        preview.runFrames(1);
        ++frames;
    }
    while (!BoardBot::boardStill(board) && frames < 100000) {
        preview.runFrames(1);
        ++frames;
    }
    return frames;
}

void rowsOfOneColour(mGame& board) {
    paint(
        board, [](int, int y) { return y % 4 + 1; }, 0);
}

void MyUpCascade(benchmark::State& state) {
    LevelPreview preview;
    if (!startBoard(preview)) return state.SkipWithError("no board");
    uint64_t frames = 0;
    size_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rowsOfOneColour(*preview.board());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const size_t before = heap_counter::allocations();
        heap_counter::trace(frames > 0);  // after the first cascade's warm-up
        frames += cascade(preview);
        heap_counter::trace(false);
        allocations += heap_counter::allocations() - before;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["us/frame"] = seconds * 1e6 / double(frames ? frames : 1);
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(MyUpCascade)->Name("MyUp/cascade")->Unit(benchmark::kMillisecond);

void FindNoMoveDead(benchmark::State& state) {
    LevelPreview preview;
    if (!startBoard(preview)) return state.SkipWithError("no board");
    mGame& board = *preview.board();
    paintDead(board);
    int dead = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dead = board.findNoMove());
    if (dead != 1) state.SkipWithError("the board has a move");
}
BENCHMARK(FindNoMoveDead)->Name("FindNoMove/dead")->Unit(benchmark::kMicrosecond);

void ColourBombChain(benchmark::State& state) {
    LevelPreview preview;
    if (!startBoard(preview)) return state.SkipWithError("no board");
    mGame& board = *preview.board();
    int cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        preview.runFrames(200);  // the previous pass's pieces finish vanishing
        paint(
            board, [](int x, int y) { return (x + 2 * y) % 7 + 1; }, 3);
        int colour = 0;
        state.ResumeTiming();
        for (int c = 1; c <= 7; ++c) {
            colour = c;
            board.removeChain(POS(4, 6), 3, colour);
        }
        board.removeChain();
        state.PauseTiming();
        cleared = 0;
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) cleared += board.cell(POS(x, y)).state == 2;
        state.ResumeTiming();
    }
    state.counters["cleared"] = cleared;
}
BENCHMARK(ColourBombChain)->Unit(benchmark::kMicrosecond);

// A minute of play by the greedy bot: matches of every shape, specials and their effects,
// refills, hints and the occasional reshuffle, as a player meets them.
void PlayByBot(benchmark::State& state) {
    LevelPreview preview;
    if (!startBoard(preview)) return state.SkipWithError("no board");
    mGame& board = *preview.board();
    BoardBot bot(BoardBot::Style::Greedy, 3);
    BoardPlayer player(board, bot);
    player.setPatience(20);
    uint64_t frames = 0;
    size_t allocations = 0;
    double seconds = 0;
    const int reshufflesBefore = board.reshuffleCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = heap_counter::allocations();
        heap_counter::trace(frames > 0);  // after the first minute's warm-up
        for (int i = 0; i < 3600; ++i) {
            player.step();
            preview.runFrames(1);
        }
        heap_counter::trace(false);
        allocations += heap_counter::allocations() - before;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += 3600;
    }
    state.counters["moves"] =
        benchmark::Counter(double(player.movesMade()), benchmark::Counter::kAvgIterations);
    state.counters["reshuffles"] = benchmark::Counter(
        double(board.reshuffleCount() - reshufflesBefore), benchmark::Counter::kAvgIterations);
    state.counters["us/frame"] = seconds * 1e6 / double(frames ? frames : 1);
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(PlayByBot)->Name("Play/bot-minute")->Unit(benchmark::kMillisecond);

// A dead board's reshuffle, from the frame that finds no move until play goes on: the wheel is
// a page of its own, built when it is pushed, and the rings carry every piece out along paths
// made for that reshuffle. The one part of play that allocates; allocs/reshuffle counts it.
void ReshuffleDeadBoard(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview)) return state.SkipWithError("no settled board");
    mGame& board = *preview.board();
    size_t allocations = 0;
    int reshuffles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PageFush::makeAllAvailable();
        paintDead(board);
        const int before = board.reshuffleCount();
        state.ResumeTiming();
        const size_t start = heap_counter::allocations();
        // The board finds no move, the wheel comes up (the board leaves the running scene),
        // and once it has gone the rings refill the board.
        int frame = 0;
        auto runUntil = [&](auto done) {
            while (frame < 3000 && !done()) {
                preview.runFrames(1);
                ++frame;
            }
        };
        runUntil([&] { return board.reshuffleCount() != before; });
        runUntil([&] { return !board.isRunning(); });
        runUntil([&] { return board.isRunning() && !board.isReshuffling(); });
        allocations += heap_counter::allocations() - start;
        state.PauseTiming();
        if (frame == 3000) return state.SkipWithError("the dead board was not reshuffled");
        ++reshuffles;
        preview.runFrames(600);  // the refilled board settles
        state.ResumeTiming();
    }
    state.counters["allocs/reshuffle"] = double(allocations) / double(reshuffles ? reshuffles : 1);
}
BENCHMARK(ReshuffleDeadBoard)->Name("Reshuffle/dead-board")->Unit(benchmark::kMillisecond);

void FrameSettled(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview)) return state.SkipWithError("no settled board");
    const size_t before = heap_counter::allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        preview.runFrames(1);
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(heap_counter::allocations() - before) / double(frames ? frames : 1);
}
BENCHMARK(FrameSettled)->Name("Frame/settled")->Unit(benchmark::kMicrosecond);

void BoosterShuffle(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview)) return state.SkipWithError("no settled board");
    mGame& board = *preview.board();
    uint64_t frames = 0, measured = 0;
    size_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        preview.runFrames(600);  // the shuffled board's cascades are over
        PageData::shareData()->boosters[5] = 10;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const size_t before = heap_counter::allocations();
        if (board.use_prop(5) != 1) return state.SkipWithError("the shuffle was refused");
        uint64_t n = 0;
        while (board.shuffleStepOf() <= 192 && n < 400) {
            preview.runFrames(1);
            ++n;
        }
        if (frames > 0) {  // after the first shuffle's warm-up
            allocations += heap_counter::allocations() - before;
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            measured += n;
        }
        frames += n;
    }
    state.counters["us/frame"] = seconds * 1e6 / double(measured ? measured : 1);
    state.counters["allocs/frame"] = double(allocations) / double(measured ? measured : 1);
}
BENCHMARK(BoosterShuffle)->Name("Booster/shuffle")->Unit(benchmark::kMillisecond);

void BoosterLights(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview)) return state.SkipWithError("no settled board");
    mGame& board = *preview.board();
    board.prop_xz_b();
    board.prop_xz_e();
    const size_t before = heap_counter::allocations();
    uint64_t shows = 0;
    for (auto _ : state) {
        board.prop_xz_b();
        board.prop_xz_e();
        ++shows;
    }
    state.counters["lights"] = board.lightCount();
    state.counters["allocs/show"] =
        double(heap_counter::allocations() - before) / double(shows ? shows : 1);
}
BENCHMARK(BoosterLights)->Name("Booster/lights")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
