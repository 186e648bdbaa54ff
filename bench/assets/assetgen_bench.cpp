// What drawing the whole asset pack costs the build: one run of orvanta-assetgen, with one
// thread and with the eight the build gives it. It should stay a matter of seconds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void BM_GenerateWholePack(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path out =
        fs::temp_directory_path() / ("orvanta-assetgen-bench-" + std::to_string(::getpid()));
    const std::string cmd = std::string(ORVANTA_ASSETGEN) + " --out " + out.string() +
                            " --fonts " ORVANTA_DEJAVU_DIR + " --jobs " +
                            std::to_string(state.range(0)) + " > /dev/null";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("orvanta-assetgen failed");
            break;
        }
    }
    fs::remove_all(out);
}
BENCHMARK(BM_GenerateWholePack)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
