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
#include "sim_diff.h"
#include "sim_files.h"
#include "sim_merge.h"
#include "sim_report.h"
#include "sim_workers.h"

#include "glint/log.h"
#include "whole_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Plays, resumes, merges and compares difficulty runs. runSim takes a SimDef from the options or
// from a folder's run.txt, expands it into planned attempts, lets workers play those without an
// outcome and builds a report. Plan and outcomes are parallel vectors: the same position means the
// same attempt. With a folder, run.txt is written first, ended attempts go into a journal, and the
// journal is removed after the result files are written, which is what makes a stopped run
// resumable. runMerge and runDiff start from written folders and use the same buildReport.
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

void modesJson(cli::JsonWriter& out, const char* name,
               const std::vector<std::pair<int, int>>& modes) {
    out.key(name).beginArray();
    for (const auto& [level, mode] : modes) {
        out.beginObject().field("level", level).field("mode", mode).endObject();
    }
    out.endArray();
}

// Used for the whole run and for each level row, so both objects keep the same keys.
void lossesJson(cli::JsonWriter& out, const Losses& l) {
    out.key("losses").beginObject();
    out.field("budget", l.budget).field("wheel", l.wheel).field("frames", l.frames);
    out.endObject();
}

// Shared by sim and sim-merge, so a merged run prints the same shape as a run played in one go.
// The totals come first, then one object per level and mode.
void reportJson(cli::JsonWriter& out, const SimReport& r) {
    out.beginObject();
    out.field("attempts", r.attempts).field("violations", r.violations);
    out.key("shard").beginArray().number(r.def.shard).number(r.def.shards).endArray();
    out.field("wins", r.wins);
    lossesJson(out, r.losses);
    levelsJson(out, "walls", r.walls);
    levelsJson(out, "free", r.free);
    modesJson(out, "modeWalls", r.modeWalls);
    modesJson(out, "modeFree", r.modeFree);
    out.key("levels").beginArray();
    for (const LevelModeStats& row : r.rows) {
        out.beginObject();
        // The level counts from 1 and the index from 0: level 12 has index 11. The index is the
        // form that the rules and shot commands accept.
        out.field("level", row.level).field("index", row.level - 1).field("mode", row.mode);
        out.key("milestone").boolean(row.milestone);
        out.field("attempts", row.attempts).field("wins", row.wins);
        out.field("winRate", row.winRate);
        out.key("interval").beginArray().number(row.interval.low).number(row.interval.high);
        out.endArray();
        out.field("class", className(row.cls)).field("meanStars", row.meanStars);
        out.key("stars").beginArray();
        for (uint64_t n : row.stars) out.number(n);
        out.endArray();
        spreadJson(out, "score", row.score);
        spreadJson(out, "used", row.used);
        out.field("budgetMean", row.budgetMean).field("budgetLeftAtWin", row.budgetLeftAtWin);
        out.field("goalReached", row.goalReached);
        lossesJson(out, row.losses);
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
    // Rounding comes before the choice of unit, so 59.6 seconds become 60 and print as "1 min 00
    // s", not as "60 s".
    const long t = std::lround(seconds);
    if (t < 60) std::snprintf(s, sizeof s, "%ld s", t);
    else if (t < 3600) std::snprintf(s, sizeof s, "%ld min %02ld s", t / 60, t % 60);
    else std::snprintf(s, sizeof s, "%ld h %02ld min", t / 3600, t / 60 % 60);
    return s;
}

// User plus system time of child processes. The system counts a child here once it has ended and
// been waited for, and the sum covers the life of this process, so a caller needs the difference
// of two readings.
double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The progress line: rewritten in place on a terminal, a line every few seconds otherwise.
// The time left is estimated only once every worker has ended an attempt: the first attempts
// to end are the shortest, and the workers' starts weigh on them, so a rate taken from them
// alone promises twenty minutes for a one-minute run.
class Progress {
  public:
    // The job count is capped at the number of attempts, because update waits for that many to end
    // before it estimates: with 8 jobs and 3 attempts the threshold is 3. The lower bound of 1
    // covers a run with nothing to play.
    Progress(size_t total, size_t jobs)
        : total_(total), jobs_(std::max<size_t>(1, std::min(jobs, total))), tty_(isatty(2) != 0) {}
    void update(size_t done) {
        const double now = seconds();
        // Calls that come too soon after the last line are dropped, except the final one, so the
        // line for the finished run is shown in any case.
        if (done < total_ && now - shown_ < (tty_ ? 0.25 : 5.0)) return;
        shown_ = now;
        // The average since the start, not the speed of the last few attempts, so the estimate
        // moves slowly when the speed changes.
        const double rate = now > 0 ? static_cast<double>(done) / now : 0;
        std::string left = "estimating the time left";
        // With 200 of 1000 attempts done after 50 seconds the rate is 4/s, and the remaining 800
        // give 200 seconds: "3 min 20 s left".
        if (done >= jobs_ && rate > 0)
            left = duration(static_cast<double>(total_ - done) / rate) + " left";
        // On a terminal the carriage return goes back over the previous line, and the three
        // trailing blanks cover what a slightly longer one left behind.
        std::fprintf(
            stderr, "%ssim: %zu/%zu attempts (%.0f%%), %.1f/s, %s%s", tty_ ? "\r" : "", done,
            total_,
            total_ ? 100.0 * static_cast<double>(done) / static_cast<double>(total_) : 100.0, rate,
            left.c_str(), tty_ ? "   " : "\n");
        // The line rewritten in place never ended with a newline; this one keeps later messages
        // from landing on it.
        if (tty_ && done == total_) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    size_t total_;
    size_t jobs_;
    bool tty_;
    // The clock starts when the object is built, so it should be constructed right before the
    // playing starts. It is a steady clock, so changes to the system time do not disturb the rate.
    Clock::time_point start_ = Clock::now();
    // Far in the past, so that the first update prints at once.
    double shown_ = -1e9;
};

// An existing or new folder that the run can write into, made before any attempt is played.
void prepareFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The second test catches a path that exists but is not a folder, in which case there may be
    // no error text to append.
    if (ec || !std::filesystem::is_directory(dir))
        throw cli::CliError("cannot make the folder " + dir + (ec ? ": " + ec.message() : ""));
    if (access(dir.c_str(), W_OK) != 0) throw cli::CliError("cannot write into " + dir);
}

// The run's def from the command line (a new run).
SimDef simDefOf(const cli::Args& args) {
    SimDef def;
    std::optional<std::string> levels = args.value("--levels");
    if (!levels) throw cli::CliError("missing --levels");
    std::string why;
    if (!parseLevelList(*levels, def.levels, why)) throw cli::CliError("--levels: " + why);
    def.runs = static_cast<int>(cli::requiredInteger(args, "--runs", 1, 1000000));
    def.seed = static_cast<uint32_t>(cli::requiredInteger(args, "--seed", 0, UINT32_MAX));
    if (std::optional<std::string> shard = args.value("--shard")) {
        const size_t slash = shard->find('/');
        if (slash == std::string::npos)
            throw cli::CliError("--shard is K/N (the K-th of N parts), not '" + *shard + "'");
        // The count after the slash is read first because it is the upper bound for the number
        // before it: 4/4 passes, 5/4 is refused.
        def.shards =
            static_cast<int>(cli::parseInteger(shard->substr(slash + 1), "--shard", 1, 1000000));
        def.shard =
            static_cast<int>(cli::parseInteger(shard->substr(0, slash), "--shard", 1, def.shards));
    }
    def.bot = cli::botStyle(args);
    def.effort = cli::effortOption(args);
    def.paceMs = cli::paceOption(args);
    def.boosters = args.has("--boosters");
    def.playOn = args.has("--play-on");
    def.maxFrames =
        static_cast<uint64_t>(cli::optionalInteger(args, "--max-frames", 1, 100000000, 200000));
    def.everyVariant = args.has("--every-variant");
    def.checkEvery = static_cast<uint32_t>(
        cli::optionalInteger(args, "--check-every", 1, 100000, kSimCheckEvery));
    return def;
}

// The attempts a stopped run in `dir` has played already, checked against its plan: positions
// in `attempts` with their outcomes.
std::vector<std::pair<size_t, AttemptOutcome>> playedBefore(
    const std::string& dir, const std::vector<PlannedAttempt>& attempts) {
    // The first of each pair is a position in this run's plan, not the index stored in the journal
    // row.
    std::vector<std::pair<size_t, AttemptOutcome>> out;
    const std::string path = dir + "/" + kJournalName;
    // A run can stop before its journal exists; then nothing counts as played and the whole plan
    // is still to do.
    if (!std::filesystem::exists(path)) return out;
    std::string text, error;
    if (!readWholeFile(path, 1u << 30, text, error)) throw cli::CliError(error);
    std::vector<PlannedAttempt> rows;
    std::vector<AttemptOutcome> outcomes;
    if (!parseJournal(text, rows, outcomes, error)) throw cli::CliError(path + ": " + error);
    // Journal rows name an attempt by its index in the plan, which need not be its position here,
    // since a shard holds a part of the plan.
    std::map<uint32_t, size_t> position;
    for (size_t i = 0; i < attempts.size(); ++i) position[attempts[i].index] = i;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto at = position.find(rows[r].index);
        // Seed, level and mode must agree as well as the index, so a journal that belongs to
        // another plan stops the resume instead of mixing its outcomes in.
        if (at == position.end() || attempts[at->second].seed != rows[r].seed ||
            attempts[at->second].level != rows[r].level ||
            attempts[at->second].mode != rows[r].mode)
            throw cli::CliError(path + ": attempt " + std::to_string(rows[r].index) +
                                " is not one this run plans");
        out.emplace_back(at->second, outcomes[r]);
    }
    return out;
}

// Appends the rows of a run under way to its journal, one write a row, so a stop keeps every
// row that ended before it (a row cut short by it is left out when the run is resumed).
class Journal {
  public:
    // A fresh run empties a journal left in the folder; a resumed one keeps its rows and appends
    // after them.
    Journal(const std::string& dir, bool fresh) : path_(dir + "/" + kJournalName) {
        fd_ = ::open(path_.c_str(),
                     O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (fresh ? O_TRUNC : 0), 0644);
        if (fd_ < 0) throw cli::CliError("cannot write " + path_ + ": " + std::strerror(errno));
        // A resumed run can find no journal or an empty one. Seeking to the end returns the size,
        // so a size of 0 means that the header still has to be written.
        if (fresh || ::lseek(fd_, 0, SEEK_END) == 0) write(journalHeader());
    }
    // Closes the file but leaves it on disk: when runSim ends with an error, the rows stay there
    // for --resume.
    ~Journal() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would hold the same descriptor, and both objects would close it.
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    void write(const std::string& text) {
        // After a failure fd_ is -1, so the loop is not entered and later calls do nothing.
        for (size_t at = 0; fd_ >= 0 && at < text.size();) {
            const ssize_t n = ::write(fd_, text.data() + at, text.size() - at);
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The run goes on; only a resume would miss these rows.
                std::fprintf(stderr, "sim: cannot write %s: %s\n", path_.c_str(),
                             std::strerror(errno));
                ::close(fd_);
                // Marks the journal as closed, which also keeps the destructor and remove from
                // closing the descriptor a second time.
                fd_ = -1;
                return;
            }
            // write may take fewer bytes than it was given; the next round goes on with the rest.
            at += static_cast<size_t>(n);
        }
    }
    // Meant for the end of a run, once the result files hold what the journal held. An error while
    // deleting is ignored.
    void remove() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

  private:
    std::string path_;
    int fd_ = -1;
};

// Settles what to run and where, works out which attempts still lack an outcome, plays those and
// writes the results. Options and folder are dealt with before the first attempt, so mistakes
// there cost no playing time. A stop after that loses no journalled row, because the outcomes
// reach the journal as they arrive and not at the end.
void runSim(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--levels", 1},
                                       {"--runs", 1},
                                       {"--seed", 1},
                                       {"--jobs", 1},
                                       {"--shard", 1},
                                       {"--out", 1},
                                       {"--bot", 1},
                                       {"--effort", 1},
                                       {"--pace", 1},
                                       {"--boosters", 0},
                                       {"--play-on", 0},
                                       {"--max-frames", 1},
                                       {"--every-variant", 0},
                                       {"--check-every", 1},
                                       {"--resume", 1},
                                       {"--stall", 1}});
    args.finish();
    const int jobs = static_cast<int>(cli::optionalInteger(args, "--jobs", 1, 1024, 1));
    const double stall = static_cast<double>(cli::optionalInteger(args, "--stall", 1, 86400, 120));
    SimDef def;
    std::optional<std::string> dir = args.value("--out");
    const std::optional<std::string> resume = args.value("--resume");
    if (resume) {
        // What was run comes from the folder; only how to run it may be given.
        for (const char* o :
             {"--levels", "--runs", "--seed", "--shard", "--out", "--bot", "--effort", "--pace",
              "--boosters", "--play-on", "--max-frames", "--every-variant", "--check-every"})
            if (args.has(o))
                throw cli::CliError(std::string(o) + " comes from the run's run.txt with --resume");
        std::string text, error;
        const std::string manifest = *resume + "/run.txt";
        if (!readWholeFile(manifest, 1u << 16, text, error)) throw cli::CliError(error);
        if (!parseManifest(text, def, error)) throw cli::CliError(manifest + ": " + error);
        // A resumed run writes its results into the folder it came from.
        dir = resume;
    } else {
        def = simDefOf(args);
    }
    if (dir) prepareFolder(*dir);

    // The engine's diagnostics would otherwise reach stderr, which belongs to the progress.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    // Resuming depends on the same def giving the same plan again: the journal holds no more than
    // rows, and they are matched against this list.
    const std::vector<PlannedAttempt> attempts = shardAttempts(def);
    // Sized for the whole plan up front, so outcomes from the journal and from the workers can be
    // put in place in any order.
    std::vector<AttemptOutcome> outcomes(attempts.size());
    std::vector<bool> have(attempts.size(), false);
    std::unique_ptr<Journal> journal;
    if (dir) {
        std::string error;
        if (resume) {
            // If an attempt appears in the journal twice, the later row wins.
            for (const auto& [at, o] : playedBefore(*dir, attempts)) {
                outcomes[at] = o;
                have[at] = true;
            }
        } else if (!writeWholeFile(*dir + "/run.txt", manifestText(def), error)) {
            throw cli::CliError(error);
        }
        // Opened after the old rows were read or run.txt was written. So a journal started here
        // has the def that explains it beside it.
        journal = std::make_unique<Journal>(*dir, !resume);
    }
    std::vector<PlannedAttempt> toPlay;
    // Runs parallel to toPlay and leads back to the full plan. With five attempts of which 0 and 3
    // are played, it holds 1, 2, 4, so the second attempt played now belongs at position 2.
    std::vector<size_t> positions;
    for (size_t i = 0; i < attempts.size(); ++i)
        if (!have[i]) {
            toPlay.push_back(attempts[i]);
            positions.push_back(i);
        }
    if (resume)
        std::fprintf(stderr, "sim: resuming %s: %zu of %zu attempts played, %zu to play\n",
                     resume->c_str(), attempts.size() - toPlay.size(), attempts.size(),
                     toPlay.size());

    // Counts what is left to play, so a resumed run starts at 0 again with a smaller total.
    Progress progress(toPlay.size(), static_cast<size_t>(jobs));
    WorkerRun run;
    run.jobs = jobs;
    run.stallSeconds = stall;
    run.progress = [&progress](size_t done) { progress.update(done); };
    // The position given here counts within toPlay, not within attempts, so the row has to be
    // looked up there.
    run.outcome = [&](size_t at, const AttemptOutcome& o) {
        if (journal) journal->write(attemptRow(toPlay[at], o));
    };
    run.lost = [](const std::string& what) { std::fprintf(stderr, "sim: %s\n", what.c_str()); };
    // Read before the workers start, so that children which ended earlier can be subtracted.
    const double cpuBefore = childCpuSeconds();
    std::vector<AttemptOutcome> played;
    std::string error;
    if (!playInWorkers(def, toPlay, run, played, error)) {
        // The exception leaves the journal file in place, so the folder can be named for resuming.
        // Without a folder there is nothing to go on from.
        if (dir)
            error += "; the attempts played are kept: orvanta-cli sim --resume " + *dir +
                     " plays the rest";
        throw cli::CliError(error);
    }
    // Carries the new outcomes back to their places in the plan; those from the journal are
    // already there.
    for (size_t i = 0; i < played.size(); ++i) outcomes[positions[i]] = played[i];
    // Both times are taken before the report is built and the files are written, so the speed
    // covers the playing alone.
    const double wall = progress.seconds(), cpu = childCpuSeconds() - cpuBefore;

    const SimReport report = buildReport(def, attempts, outcomes);
    if (dir) {
        // The journal may go only after this succeeded. If writing fails, its rows remain, and a
        // resume can produce the files from them.
        if (!writeSimFolder(*dir, def, attempts, outcomes, error)) throw cli::CliError(error);
        journal->remove();
    }
    const double n = static_cast<double>(toPlay.size());
    std::fprintf(stderr,
                 "sim: %zu attempts in %s with %d job%s: %.1f attempts/s, %.1f per CPU-second, "
                 "%.0f x real time (level clock over wall clock, all jobs)\n",
                 toPlay.size(), duration(wall).c_str(), jobs, jobs == 1 ? "" : "s",
                 wall > 0 ? n / wall : 0.0, cpu > 0 ? n / cpu : 0.0,
                 wall > 0 ? static_cast<double>(report.frames) / 60.0 / wall : 0.0);
    reportJson(out, report);
}

// Reads the folders in the order given and joins them into one plan with its outcomes, which then
// goes through the same writing and reporting as a run played in one piece. A folder that cannot
// be read or parts that do not fit together end the command before any result file is written.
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
        // p is moved from here; the next round starts with a new SimPart, so nothing carries over
        // from one folder to the next.
        parts.push_back(std::move(p));
    }
    SimDef def;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
    if (!mergeParts(parts, def, attempts, outcomes, error)) throw cli::CliError(error);
    if (!writeSimFolder(*dir, def, attempts, outcomes, error)) throw cli::CliError(error);
    reportJson(out, buildReport(def, attempts, outcomes));
}

// Describes how a run was set up, so that a reader of the diff can see whether the two sides were
// played alike. The effort is written for the search bot alone; a script has to expect the key to
// be absent.
void runJson(cli::JsonWriter& out, const SimDef& d) {
    out.beginObject();
    out.field("levels", levelListText(d.levels)).field("runs", d.runs).field("seed", d.seed);
    out.field("bot", styleName(d.bot));
    if (d.bot == BoardBot::Style::Search) out.field("effort", d.effort);
    out.key("boosters").boolean(d.boosters).key("playOn").boolean(d.playOn);
    out.endObject();
}

// Used for both the level list and the mode list of a diff. Each entry carries both win rates with
// their intervals and attempt counts.
void movesJson(cli::JsonWriter& out, const char* name, const std::vector<RateMove>& moves) {
    out.key(name).beginArray();
    for (const RateMove& m : moves) {
        out.beginObject().field("level", m.level);
        // A negative mode marks an entry about the level as a whole, and the key is then left out.
        if (m.mode >= 0) out.field("mode", m.mode);
        out.field("before", m.before).field("after", m.after);
        out.key("beforeInterval").beginArray().number(m.intervalBefore.low);
        out.number(m.intervalBefore.high).endArray();
        out.key("afterInterval").beginArray().number(m.intervalAfter.low);
        out.number(m.intervalAfter.high).endArray();
        out.field("attemptsBefore", m.attemptsBefore).field("attemptsAfter", m.attemptsAfter);
        out.endObject();
    }
    out.endArray();
}

// A whole run's report from its folder (a shard is not a run to compare).
SimReport readRun(const std::string& dir) {
    SimDef def;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
    std::string error;
    if (!readSimFolder(dir, def, attempts, outcomes, error)) throw cli::CliError(error);
    // A shard holds a part of the attempts, so its rates would not describe the run.
    if (def.shards != 1)
        throw cli::CliError(dir + " is shard " + std::to_string(def.shard) + "/" +
                            std::to_string(def.shards) +
                            " of a run: join the shards first (sim-merge)");
    return buildReport(def, attempts, outcomes);
}

void runDiff(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {});
    const std::string a = args.next("the folder of the run before");
    const std::string b = args.next("the folder of the run after");
    args.finish();
    // Both folders are read before the JSON object is opened, so an error in either leaves no
    // half-written object.
    const SimReport before = readRun(a), after = readRun(b);
    const SimDiff d = diffRuns(before, after);
    out.beginObject();
    out.key("before");
    runJson(out, before.def);
    out.key("after");
    runJson(out, after.def);
    out.field("compared", d.compared);
    // Wins are converted before the division, so 30 of 120 gives 0.25 and not 0. A run without
    // attempts reports 0.
    out.field("winRateBefore", before.attempts ? double(before.wins) / before.attempts : 0.0);
    out.field("winRateAfter", after.attempts ? double(after.wins) / after.attempts : 0.0);
    movesJson(out, "levels", d.levels);
    movesJson(out, "modes", d.modes);
    out.endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(sim_diff, "sim-diff", "sim-diff DIR-BEFORE DIR-AFTER", runDiff);
ORVANTA_CLI_COMMAND(sim, "sim",
                    "sim --levels LIST --runs K --seed S [--jobs J] [--shard K/N] [--out DIR] "
                    "[--bot greedy|random|search] [--effort N] [--pace SECONDS] [--boosters] "
                    "[--play-on] [--max-frames N] [--every-variant] [--check-every N] "
                    "[--stall SECONDS] | "
                    "sim --resume DIR [--jobs J] [--stall SECONDS]",
                    runSim);
ORVANTA_CLI_COMMAND(sim_merge, "sim-merge", "sim-merge DIR... --out DIR", runMerge);
