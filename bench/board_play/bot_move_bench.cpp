// What a bot's move costs to choose, on settled boards of level 80 in each mode (9 x 13, seven
// colours): the goal-aware greedy bot (every move the game takes, played out on a copy of the
// board with the refills unknown) and the search bot at several efforts (simulations per move:
// the move, sampled refills, two more moves of its own on copies of the board).
//
//   build/bin/bot_move_bench
//   Greedy/mode:M          one move chosen (the time column is a move's)
//   Search/mode:M/effort:N one move chosen, and the simulations it ran
#include "board_bot.h"
#include "screens/PageFush.h"
#include "screens/level_preview.h"
#include "search_bot.h"

#include "glint/file_utils.h"

#include <benchmark/benchmark.h>

namespace {

// A started board of level 80 in `mode`, left to settle.
bool settledBoard(LevelPreview& preview, int mode) {
    glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    PageFush::makeAllAvailable();
    if (!preview.start(LevelSetup{79, mode, 1, 7, 13, 0})) return false;
    preview.runFrames(1200);
    return BoardBot::boardStill(*preview.board());
}

void Greedy(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview, static_cast<int>(state.range(0))))
        return state.SkipWithError("no settled board");
    BoardBot bot(BoardBot::Style::Greedy, 3);
    for (auto _ : state) benchmark::DoNotOptimize(bot.choose(*preview.board()));
}
BENCHMARK(Greedy)->ArgName("mode")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void Search(benchmark::State& state) {
    LevelPreview preview;
    if (!settledBoard(preview, static_cast<int>(state.range(0))))
        return state.SkipWithError("no settled board");
    SearchBot search(3, static_cast<int>(state.range(1)));
    std::mt19937 ties(5);
    const BoardModel now = BoardModel::of(*preview.board());
    for (auto _ : state) benchmark::DoNotOptimize(search.choose(now, ties));
    state.counters["simulations/move"] = benchmark::Counter(
        static_cast<double>(search.simulations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Search)
    ->ArgNames({"mode", "effort"})
    ->ArgsProduct({{0, 1, 2}, {50, 200, 800}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
