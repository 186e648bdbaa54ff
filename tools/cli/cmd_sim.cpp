// sim: a difficulty run — many bot attempts at a range of levels (sim_plan.h), played in
// worker processes (sim_workers.h), summed up per level and mode (sim_report.h) and, with
// --out, written as CSV files and a chart (sim_files.h). sim-merge joins the folders of the
// shards of one run into the files of the whole run (sim_merge.h).
//
// stdout gets the summary object only (the same for any --jobs); stderr gets a progress line
// while the attempts are played and the speed at the end.
#include "cli.h"
#include "game_args.h"
#include "level/game_rules.h"
#include "sim_files.h"
#include "sim_merge.h"
#include "sim_report.h"
#include "sim_workers.h"

#include "glint/log.h"

#include <sys/resource.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void spreadJson(cli::JsonWriter& out, const char* name, const Spread& s) {
    out.key(name).beginObject();
    out.field("mean", s.mean).field("p10", s.p10).field("median", s.median).field("p90", s.p90);
    out.endObject();
}

void levelsJson(cli::JsonWriter& out, const char* name, const std::vector<int>& levels) {
    out.key(name).beginArray();
    for (int level : levels) out.number(level);
    out.endArray();
}

void reportJson(cli::JsonWriter& out, const SimReport& r) {
    out.beginObject();
    out.field("attempts", r.attempts).field("violations", r.violations);
    out.key("shard").beginArray().number(r.def.shard).number(r.def.shards).endArray();
    levelsJson(out, "walls", r.walls);
    levelsJson(out, "free", r.free);
    out.key("levels").beginArray();
    for (const LevelModeStats& row : r.rows) {
        out.beginObject();
        out.field("level", row.level).field("index", row.level - 1).field("mode", row.mode);
        out.key("milestone").boolean(row.milestone);
        out.field("attempts", row.attempts).field("wins", row.wins);
        out.field("winRate", row.winRate).field("meanStars", row.meanStars);
        out.key("stars").beginArray();
        for (uint64_t n : row.stars) out.number(n);
        out.endArray();
        spreadJson(out, "score", row.score);
        spreadJson(out, "used", row.used);
        out.field("budgetMean", row.budgetMean);
        out.field("reshufflesPerAttempt", row.reshufflesPerAttempt);
        out.field("secondsMean", row.secondsMean);
        out.field("unfinished", row.unfinished).field("violations", row.violations);
        out.endObject();
    }
    out.endArray();
    out.endObject();
}

// "12 s", "3 min 05 s", "2 h 10 min".
std::string duration(double seconds) {
    char s[48];
    const long t = static_cast<long>(seconds + 0.5);
    if (t < 60) std::snprintf(s, sizeof s, "%ld s", t);
    else if (t < 3600) std::snprintf(s, sizeof s, "%ld min %02ld s", t / 60, t % 60);
    else std::snprintf(s, sizeof s, "%ld h %02ld min", t / 3600, t / 60 % 60);
    return s;
}

double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The progress line: rewritten in place on a terminal, a line every few seconds otherwise.
class Progress {
  public:
    explicit Progress(size_t total) : total_(total), tty_(isatty(2) != 0) {}
    void update(size_t done) {
        const double now = seconds();
        if (done < total_ && now - shown_ < (tty_ ? 0.25 : 5.0)) return;
        shown_ = now;
        const double rate = now > 0 ? static_cast<double>(done) / now : 0;
        const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
        std::fprintf(
            stderr, "%ssim: %zu/%zu attempts (%.0f%%), %.1f/s, %s left%s", tty_ ? "\r" : "", done,
            total_,
            total_ ? 100.0 * static_cast<double>(done) / static_cast<double>(total_) : 100.0, rate,
            duration(left).c_str(), tty_ ? "   " : "\n");
        if (tty_ && done == total_) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    size_t total_;
    bool tty_;
    Clock::time_point start_ = Clock::now();
    double shown_ = -1e9;
};

// An existing or new folder that the run can write into, made before any attempt is played.
void prepareFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        throw cli::CliError("cannot make the folder " + dir + (ec ? ": " + ec.message() : ""));
    if (access(dir.c_str(), W_OK) != 0) throw cli::CliError("cannot write into " + dir);
}

void runSim(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--levels", 1},
                                       {"--runs", 1},
                                       {"--seed", 1},
                                       {"--jobs", 1},
                                       {"--shard", 1},
                                       {"--out", 1},
                                       {"--bot", 1},
                                       {"--boosters", 0},
                                       {"--play-on", 0},
                                       {"--max-frames", 1},
                                       {"--every-variant", 0}});
    args.finish();
    SimDef def;
    std::optional<std::string> levels = args.value("--levels");
    if (!levels) throw cli::CliError("missing --levels");
    const size_t dash = levels->find('-');
    if (dash == std::string::npos)
        throw cli::CliError("--levels is a range A-B of levels 1-105, not '" + *levels + "'");
    def.firstLevel = static_cast<int>(
        cli::parseInteger(levels->substr(0, dash), "--levels", 1, GameRules::kLevelCount));
    def.lastLevel = static_cast<int>(
        cli::parseInteger(levels->substr(dash + 1), "--levels", 1, GameRules::kLevelCount));
    if (def.firstLevel > def.lastLevel)
        throw cli::CliError("--levels runs from the lower level to the higher, not '" + *levels +
                            "'");
    def.runs = static_cast<int>(cli::requiredInteger(args, "--runs", 1, 1000000));
    def.seed = static_cast<uint32_t>(cli::requiredInteger(args, "--seed", 0, UINT32_MAX));
    const int jobs = static_cast<int>(cli::optionalInteger(args, "--jobs", 1, 1024, 1));
    if (std::optional<std::string> shard = args.value("--shard")) {
        const size_t slash = shard->find('/');
        if (slash == std::string::npos)
            throw cli::CliError("--shard is K/N (the K-th of N parts), not '" + *shard + "'");
        def.shards =
            static_cast<int>(cli::parseInteger(shard->substr(slash + 1), "--shard", 1, 1000000));
        def.shard =
            static_cast<int>(cli::parseInteger(shard->substr(0, slash), "--shard", 1, def.shards));
    }
    def.bot = cli::botStyle(args);
    def.boosters = args.has("--boosters");
    def.playOn = args.has("--play-on");
    def.maxFrames =
        static_cast<uint64_t>(cli::optionalInteger(args, "--max-frames", 1, 100000000, 200000));
    def.everyVariant = args.has("--every-variant");
    const std::optional<std::string> dir = args.value("--out");
    if (dir) prepareFolder(*dir);

    // The engine's diagnostics would otherwise reach stderr, which belongs to the progress.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    const std::vector<PlannedAttempt> attempts = shardAttempts(def);
    Progress progress(attempts.size());
    WorkerRun run;
    run.jobs = jobs;
    run.progress = [&progress](size_t done) { progress.update(done); };
    const double cpuBefore = childCpuSeconds();
    std::vector<AttemptOutcome> outcomes;
    std::string error;
    if (!playInWorkers(def, attempts, run, outcomes, error)) throw cli::CliError(error);
    const double wall = progress.seconds(), cpu = childCpuSeconds() - cpuBefore;

    const SimReport report = buildReport(def, attempts, outcomes);
    if (dir && !writeSimFolder(*dir, def, attempts, outcomes, error)) throw cli::CliError(error);
    const double n = static_cast<double>(attempts.size());
    std::fprintf(stderr,
                 "sim: %zu attempts in %s with %d job%s: %.1f attempts/s, %.1f per CPU-second, "
                 "%.0f x real time (level clock over wall clock, all jobs)\n",
                 attempts.size(), duration(wall).c_str(), jobs, jobs == 1 ? "" : "s",
                 wall > 0 ? n / wall : 0.0, cpu > 0 ? n / cpu : 0.0,
                 wall > 0 ? static_cast<double>(report.frames) / 60.0 / wall : 0.0);
    reportJson(out, report);
}

void runMerge(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--out", 1}});
    std::vector<std::string> dirs;
    while (args.hasNext()) dirs.push_back(args.next("folder"));
    args.finish();
    if (dirs.empty()) throw cli::CliError("missing the folders of the shards");
    const std::optional<std::string> dir = args.value("--out");
    if (!dir) throw cli::CliError("missing --out");
    prepareFolder(*dir);

    std::vector<SimPart> parts;
    std::string error;
    for (const std::string& d : dirs) {
        SimPart p;
        p.name = d;
        if (!readSimFolder(d, p.def, p.attempts, p.outcomes, error)) throw cli::CliError(error);
        parts.push_back(std::move(p));
    }
    SimDef def;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
    if (!mergeParts(parts, def, attempts, outcomes, error)) throw cli::CliError(error);
    if (!writeSimFolder(*dir, def, attempts, outcomes, error)) throw cli::CliError(error);
    reportJson(out, buildReport(def, attempts, outcomes));
}

}  // namespace

ORVANTA_CLI_COMMAND(sim, "sim",
                    "sim --levels A-B --runs K --seed S [--jobs J] [--shard K/N] [--out DIR] "
                    "[--bot greedy|random] [--boosters] [--play-on] [--max-frames N] "
                    "[--every-variant]",
                    runSim);
ORVANTA_CLI_COMMAND(sim_merge, "sim-merge", "sim-merge DIR... --out DIR", runMerge);
