// Cost of the board's start-up and of removing ready-made matches, in microseconds.
//
//   build/bin/board_bench
//   StartUp/9x13        the whole start-up sequence of a 9 x 13 board: 122 frames (plus the
//                       repeats of step 13), headless, from the first frame to play
//   DeleteGood/<level>  deleteGood's worst case: every one of the 117 cells the same colour,
//                       called until the board is free of matches; `passes` = calls needed
//   IdleFrame           one frame of a started board; allocs/frame = heap allocations the
//                       frame makes (counted by replacing the global operator new)
#include "screens/level_preview.h"

#include "glint/file_utils.h"

#include <benchmark/benchmark.h>

#include "heap_counter.h"

#include <cstdlib>
#include <memory>

namespace {

void useAssets() {
    static bool done = false;
    if (!done) glint::FileUtils::shared().addSearchPath(ORVANTA_ASSET_DIR);
    done = true;
}

void StartUp(benchmark::State& state) {
    useAssets();
    uint32_t seed = 1;
    uint64_t frames = 0;
    std::unique_ptr<LevelPreview> preview;
    for (auto _ : state) {
        state.PauseTiming();
        preview.reset();
        preview = std::make_unique<LevelPreview>();
        preview->build(
            LevelSetup{.level = 60, .mode = 1, .variant = 0, .seed = seed++, .rows = 13});
        state.ResumeTiming();
        while (!preview->board()->started()) {
            preview->runFrames(1);
            ++frames;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(StartUp)->Name("StartUp/9x13")->Unit(benchmark::kMicrosecond);

void DeleteGood(benchmark::State& state) {
    useAssets();
    const int level = static_cast<int>(state.range(0));
    LevelPreview preview;
    preview.build(LevelSetup{.level = level, .mode = 0, .variant = 0, .seed = 3, .rows = 13});
    mGame& board = *preview.board();
    while (board.initStepOf() < 13) preview.runFrames(1);
    uint64_t passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = 0; y < mGame::ghigh; ++y)
            for (int x = 0; x < mGame::gwith; ++x) {
                _gData& c = board.cell(POS(x, y));
                c.type = 1;
                c.state = 0;
            }
        state.ResumeTiming();
        do ++passes;
        while (!board.deleteGood());
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DeleteGood)->Arg(0)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    useAssets();
    LevelPreview preview;
    preview.start(LevelSetup{.level = 60, .mode = 1, .variant = 1, .seed = 5, .rows = 13});
    preview.runFrames(60);
    size_t before = heap_counter::allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        preview.runFrames(1);
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(heap_counter::allocations() - before) /
                           static_cast<double>(frames ? frames : 1));
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
