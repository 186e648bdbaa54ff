// Speed of bot attempts on the in-level screen, headless, as difficulty runs play them.
//
//   build/bin/sim_bench
//   Attempt/L/M/V      one attempt (level L counted from 1, mode M, shape V, a fixed seed) on a
//                      fresh session, played to its panel: x_real_time is the level clock's
//                      seconds over wall seconds (the attempt's own speed), level_s its length
//   OneCore/mix        a fixed mix of 24 attempts over the levels and modes, in this process:
//                      attempts_per_cpu_s
//   Workers/J          the same plan of 80 attempts (levels 40-67 in their modes) in J worker
//                      processes, J = 1 and the number of cores: attempts_per_s on the wall
//                      clock; the speed-up is the ratio of the two lines
//
// The sessions share the asset pack's caches, as a worker's attempts do after its first.
#include "sim_plan.h"
#include "sim_workers.h"

#include "kexovo.h"

#include "glint/log.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <chrono>
#include <thread>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void quiet() {
    static const bool done = [] {
        glint::setLogSink([](glint::LogLevel, const std::string&) {});
        kx_set_platform_log_writer([](const std::string&) {});
        return true;
    }();
    (void)done;
}

// The plan's attempt for a level, mode and shape with a fixed seed.
PlannedAttempt attemptAt(int level, int mode, int variant) {
    PlannedAttempt a;
    a.level = level;
    a.mode = mode;
    a.variant = variant;
    a.seed = attemptSeed(2026, level, mode, 0);
    return a;
}

void Attempt(benchmark::State& state) {
    quiet();
    const PlannedAttempt a =
        attemptAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2)));
    const SimDef def;
    playPlanned(def, a);  // the caches filled
    double levelSeconds = 0, wall = 0;
    for (auto _ : state) {
        const double start = wallSeconds();
        levelSeconds += static_cast<double>(playPlanned(def, a).frames) / 60.0;
        wall += wallSeconds() - start;
    }
    state.counters["x_real_time"] = wall > 0 ? levelSeconds / wall : 0;
    state.counters["level_s"] = levelSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(Attempt)
    ->Args({1, 0, 0})
    ->Args({30, 1, 1})
    ->Args({51, 2, 1})
    ->Args({90, 0, 0})
    ->Args({96, 1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void OneCore(benchmark::State& state) {
    quiet();
    std::vector<PlannedAttempt> mix;
    for (int level = 5; level <= 105; level += 13)
        for (int mode = 0; mode < 3; ++mode)
            mix.push_back(attemptAt(level, mode, mode == 2 ? 1 : 0));
    const SimDef def;
    playPlanned(def, mix.front());
    double cpu = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        for (const PlannedAttempt& a : mix) benchmark::DoNotOptimize(playPlanned(def, a).frames);
        cpu += cpuSeconds() - start;
    }
    state.counters["attempts_per_cpu_s"] =
        cpu > 0 ? static_cast<double>(state.iterations() * mix.size()) / cpu : 0;
}
BENCHMARK(OneCore)->Name("OneCore/mix")->Unit(benchmark::kSecond)->Iterations(1);

void Workers(benchmark::State& state) {
    quiet();
    SimDef def;
    def.levels = levelRange(40, 67);
    const std::vector<PlannedAttempt> plan = planAttempts(def);
    WorkerRun run;
    run.jobs = static_cast<int>(state.range(0));
    std::vector<AttemptOutcome> out;
    std::string error;
    double wall = 0;
    for (auto _ : state) {
        const double start = wallSeconds();
        if (!playInWorkers(def, plan, run, out, error)) state.SkipWithError(error.c_str());
        wall += wallSeconds() - start;
    }
    state.counters["attempts_per_s"] =
        wall > 0 ? static_cast<double>(state.iterations() * plan.size()) / wall : 0;
}
BENCHMARK(Workers)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
