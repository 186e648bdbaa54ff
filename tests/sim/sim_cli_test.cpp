// orvanta-cli sim and sim-merge on the real binary: the results do not depend on the number of
// worker processes, an attempt of a run is the attempt play gives for its seed, four shards run
// through GNU parallel and merged give the files of one run byte for byte, a worker that dies or
// stalls is replaced and its attempt played again (a second loss ends the run, naming it), a
// stopped run is finished by --resume with the same files, and bad input keeps the error
// contract.
#include "cli_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const char* const kFiles[] = {"run.txt",   "attempts.csv", "levels.csv",
                              "curve.csv", "curve.png",    "report.html"};

// A milestone and its neighbours, in all their modes: 14 attempts.
std::vector<std::string> smallRun(const std::string& out, std::vector<std::string> extra = {}) {
    // Levels 14 and 16 are played twice in each of 3 modes, 12 attempts; level 15 is a milestone
    // with mode 0 only and adds 2.
    std::vector<std::string> args = {"sim", "--levels", "14-16", "--runs", "2", "--seed", "5"};
    if (!out.empty()) args.insert(args.end(), {"--out", out});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void expectSameFolders(const std::string& a, const std::string& b) {
    for (const char* f : kFiles) {
        SCOPED_TRACE(f);
        const std::string left = glint_test::readFile(a + "/" + f);
        // Two empty files would compare equal, so the left one must hold something before the
        // match means anything.
        EXPECT_FALSE(left.empty());
        // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing both files, one of
        // them a PNG; the trace names the file.
        EXPECT_TRUE(left == glint_test::readFile(b + "/" + f));
    }
}

class SimCli : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so folder names such as "m" can be used again
    // without clashing.
    glint_test::TempDir dir;
};

TEST_F(SimCli, TheResultsDoNotDependOnTheNumberOfWorkers) {
    const CliRun one = runCli(smallRun(dir.file("one"), {"--jobs", "1"}));
    const CliRun four = runCli(smallRun(dir.file("four"), {"--jobs", "4"}));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(four.status, 0) << four.err;
    // Standard output has to match too, so nothing that varies with the job count or the output
    // folder may be printed there; speed and progress go to standard error.
    EXPECT_EQ(one.out, four.out);
    expectSameFolders(dir.file("one"), dir.file("four"));
    EXPECT_NE(one.out.find("\"attempts\":14,\"violations\":0,"), std::string::npos) << one.out;
    // Progress while it runs, the speed at the end.
    EXPECT_NE(four.err.find("sim: 14/14 attempts (100%)"), std::string::npos) << four.err;
    // The time and the speed differ from run to run, so only the fixed words around them are
    // matched.
    EXPECT_NE(four.err.find("sim: 14 attempts in "), std::string::npos) << four.err;
    EXPECT_NE(four.err.find(" with 4 jobs: "), std::string::npos) << four.err;
    EXPECT_NE(four.err.find(" attempts/s, "), std::string::npos) << four.err;

    // Its first attempt is what play gives for the seed the run wrote down.
    const std::string csv = glint_test::readFile(dir.file("one/attempts.csv"));
    std::istringstream rows(csv);
    std::string header, row;
    std::getline(rows, header);
    std::getline(rows, row);
    std::vector<std::string> f;
    // Splitting at plain commas is enough for the columns read here, which are numbers up to
    // f[14]. If the row is short, getline leaves the new cell empty, so f still reaches 19 entries
    // and the indexing below stays in range.
    for (std::istringstream cells(row); f.size() < 19;) {
        std::string cell;
        std::getline(cells, cell, ',');
        f.push_back(cell);
    }
    // The csv counts levels from 1 and play counts from 0, so level 14 is played as --index 13.
    const CliRun play = runCli({"play", "--index", std::to_string(std::stoi(f[1]) - 1), "--mode",
                                f[2], "--variant", f[3], "--seed", f[5]});
    ASSERT_EQ(play.status, 0) << play.err;
    // The csv writes a win as 1 or 0, play as true or false. The fields are joined into one
    // string, so their order in play's output is checked along with their values.
    EXPECT_NE(play.out.find("\"won\":" + std::string(f[6] == "1" ? "true" : "false") +
                            ",\"stars\":" + f[7] + ",\"score\":" + f[8] + ",\"used\":" + f[9] +
                            ",\"budget\":" + f[10] + ",\"target\":" + f[11] + ",\"frames\":" +
                            f[12] + ",\"moves\":" + f[13] + ",\"reshuffles\":" + f[14]),
              std::string::npos)
        << play.out << "\n"
        << row;
}

TEST_F(SimCli, FourShardsThroughGnuParallelMergeIntoTheFilesOfOneRun) {
    std::string parallel = runChild({"/bin/sh", "-c", "command -v parallel"}).out;
    while (!parallel.empty() && parallel.back() == '\n') parallel.pop_back();
    ASSERT_FALSE(parallel.empty()) << "GNU parallel is not installed (scripts/deps installs it)";
    const CliRun whole = runCli(smallRun(dir.file("whole")));
    ASSERT_EQ(whole.status, 0) << whole.err;

    std::vector<std::string> shards = {parallel, "--will-cite", "--halt", "now,fail=1",
                                       ORVANTA_CLI};
    for (const std::string& a : smallRun(dir.file("shard{}"), {"--shard", "{}/4"}))
        shards.push_back(a);
    shards.insert(shards.end(), {":::", "1", "2", "3", "4"});
    const ChildRun ran = runChild(shards);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("shard1/levels.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("shard1/report.html")));

    const CliRun merged =
        runCli({"sim-merge", dir.file("shard3"), dir.file("shard1"), dir.file("shard4"),
                dir.file("shard2"), "--out", dir.file("merged")});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
    expectSameFolders(dir.file("whole"), dir.file("merged"));
    // Compared, the run and its merge moved nowhere; a shard is not a run to compare.
    const CliRun diff = runCli({"sim-diff", dir.file("whole"), dir.file("merged")});
    ASSERT_EQ(diff.status, 0) << diff.err;
    EXPECT_NE(diff.out.find("\"compared\":3,"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find("\"levels\":[],\"modes\":[]}"), std::string::npos) << diff.out;
    const CliRun shardDiff = runCli({"sim-diff", dir.file("whole"), dir.file("shard2")});
    EXPECT_EQ(shardDiff.status, 2);
    EXPECT_NE(shardDiff.err.find("is shard 2/4 of a run: join the shards first"), std::string::npos)
        << shardDiff.err;

    // A part missing, a part of another run: refused.
    const CliRun other = runCli(smallRun(dir.file("other"), {"--shard", "2/4", "--bot", "random"}));
    ASSERT_EQ(other.status, 0) << other.err;
    expectBadInput({
        {"sim-merge", dir.file("shard1"), dir.file("shard2"), dir.file("shard3"), "--out",
         dir.file("m")},
        {"sim-merge", dir.file("shard1"), dir.file("other"), dir.file("shard3"), dir.file("shard4"),
         "--out", dir.file("m")},
    });
}

// The workers of a process: its children, as the kernel lists them.
std::vector<pid_t> childrenOf(pid_t pid) {
    // The kernel lists children per thread, and the main thread's id equals the process id, so
    // this finds what the main thread forked. If the file cannot be opened, the loop reads nothing
    // and the list stays empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> out;
    for (pid_t child; in >> child;) out.push_back(child);
    return out;
}

// Waits until `sim` has a worker other than those in `seen`; -1 after half a minute (the test
// suite may keep every core busy meanwhile).
pid_t newWorker(pid_t sim, const std::vector<pid_t>& seen) {
    for (int i = 0; i < 15000; ++i) {
        for (pid_t w : childrenOf(sim))
            if (std::find(seen.begin(), seen.end(), w) == seen.end()) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

// Late levels, whose attempts last long enough to be caught under way: 30 attempts.
std::vector<std::string> lateRun(const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args = {ORVANTA_CLI, "sim",    "--levels", "80-84", "--runs",
                                     "2",         "--seed", "1",        "--out", out};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST_F(SimCli, AWorkerThatDiesIsReplacedAndItsAttemptPlayedAgain) {
    const ChildRun whole = runChild(lateRun(dir.file("whole"), {"--jobs", "2"}));
    ASSERT_EQ(whole.status, 0) << whole.err;

    const pid_t sim = startChild(lateRun(dir.file("killed"), {"--jobs", "2"}), {}, dir.file("out"),
                                 dir.file("err"));
    ASSERT_GT(sim, 0);
    const pid_t worker = newWorker(sim, {});
    ASSERT_GT(worker, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // an attempt under way
    kill(worker, SIGKILL);
    EXPECT_EQ(waitChild(sim), 0) << glint_test::readFile(dir.file("err"));
    const std::string err = glint_test::readFile(dir.file("err"));
    EXPECT_NE(err.find("stopped its worker (signal 9); it is played again"), std::string::npos)
        << err;
    // Nothing of the lost worker shows in what the run wrote.
    EXPECT_EQ(glint_test::readFile(dir.file("out")), whole.out);
    expectSameFolders(dir.file("whole"), dir.file("killed"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("killed/attempts.partial.csv")));
}

TEST_F(SimCli, AStalledWorkerIsEndedTwiceLostEndsTheRunAndResumeFinishesIt) {
    const ChildRun whole = runChild(lateRun(dir.file("whole"), {"--jobs", "1"}));
    ASSERT_EQ(whole.status, 0) << whole.err;

    // One worker, stopped mid-attempt; its replacement plays the attempt again and is stopped
    // as well: the second loss of the attempt ends the run.
    const pid_t sim = startChild(lateRun(dir.file("stopped"), {"--jobs", "1", "--stall", "2"}), {},
                                 dir.file("out"), dir.file("err"));
    ASSERT_GT(sim, 0);
    const pid_t first = newWorker(sim, {});
    ASSERT_GT(first, 0);
    // Stopped once an attempt or two are in the journal, so the resume has some to keep.
    const std::string journal = dir.file("stopped/attempts.partial.csv");
    for (int i = 0; i < 2000; ++i) {
        const std::string text = glint_test::readFile(journal);
        if (std::count(text.begin(), text.end(), '\n') >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(first, SIGSTOP);
    const pid_t second = newWorker(sim, {first});
    ASSERT_GT(second, 0);
    kill(second, SIGSTOP);
    EXPECT_EQ(waitChild(sim), 2);
    EXPECT_NE(kill(first, 0), 0);  // both were ended with the run
    EXPECT_NE(kill(second, 0), 0);
    const std::string err = glint_test::readFile(dir.file("err"));
    EXPECT_NE(err.find("made no progress for 2 s (its worker was ended); it is played again"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("made no progress for 2 s (its worker was ended) a second time; alone it "
                       "is: orvanta-cli play --index "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("the attempts played are kept: orvanta-cli sim --resume " +
                       dir.file("stopped") + " plays the rest"),
              std::string::npos)
        << err;
    EXPECT_EQ(glint_test::readFile(dir.file("out")), "");
    const std::string kept = glint_test::readFile(journal);
    EXPECT_GT(std::count(kept.begin(), kept.end(), '\n'), 1);

    // The run finished from where it stopped: the same files as one whole run.
    const CliRun resumed = runCli({"sim", "--resume", dir.file("stopped"), "--jobs", "2"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("sim: resuming " + dir.file("stopped") + ": "), std::string::npos)
        << resumed.err;
    EXPECT_EQ(resumed.out, whole.out);
    expectSameFolders(dir.file("whole"), dir.file("stopped"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("stopped/attempts.partial.csv")));
}

TEST_F(SimCli, ARunKilledWholeIsResumedFromItsJournal) {
    const ChildRun whole = runChild(lateRun(dir.file("whole"), {"--jobs", "2"}));
    ASSERT_EQ(whole.status, 0) << whole.err;
    const pid_t sim =
        startChild(lateRun(dir.file("cut"), {"--jobs", "2"}), {}, dir.file("out"), dir.file("err"));
    ASSERT_GT(sim, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::vector<pid_t> workers = childrenOf(sim);
    kill(sim, SIGKILL);
    waitChild(sim);
    for (pid_t w : workers) kill(w, SIGKILL);
    // A row cut short by the kill, as a stop in the middle of a write leaves it.
    {
        std::ofstream journal(dir.file("cut/attempts.partial.csv"), std::ios::app);
        journal << "29,84,2,1,1,12";
    }
    const CliRun resumed = runCli({"sim", "--resume", dir.file("cut"), "--jobs", "3"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.out, whole.out);
    expectSameFolders(dir.file("whole"), dir.file("cut"));

    // A finished run resumed writes the same files again.
    const CliRun again = runCli({"sim", "--resume", dir.file("whole"), "--jobs", "1"});
    EXPECT_EQ(again.status, 0) << again.err;
    expectSameFolders(dir.file("whole"), dir.file("cut"));
    // A journal of another run is refused, and so is a folder that holds no run.
    // A row whose seed is not the plan's: from another run.
    std::string rows = glint_test::readFile(dir.file("whole/attempts.csv"));
    size_t at = rows.find('\n') + 1;
    for (int comma = 0; comma < 5; ++comma) at = rows.find(',', at) + 1;
    rows.insert(at, "1");
    glint_test::writeFile(dir.file("whole/attempts.partial.csv"), rows);
    expectBadInput({{"sim", "--resume", dir.file("whole")},
                    {"sim", "--resume", dir.file("nothing-here")},
                    {"sim", "--resume", dir.file("cut"), "--levels", "1-3"}});
}

TEST_F(SimCli, TheTimeLeftIsEstimatedOnlyOnceEveryWorkerHasEndedAnAttempt) {
    const ChildRun ran = runChild(lateRun(dir.file("run"), {"--jobs", "4"}));
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::istringstream lines(ran.err);
    int shown = 0;
    for (std::string line; std::getline(lines, line);) {
        size_t done = 0;
        if (std::sscanf(line.c_str(), "sim: %zu/", &done) != 1 ||
            line.find(" attempts (") == std::string::npos)
            continue;
        ++shown;
        if (done < 4) {
            EXPECT_NE(line.find("estimating the time left"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(" left"), std::string::npos) << line;
        }
    }
    EXPECT_GE(shown, 2) << ran.err;  // the first line and the last
}

TEST_F(SimCli, BadInputIsRefused) {
    glint_test::writeFile(dir.file("a-file"), "x");
    glint_test::writeFile(dir.file("damaged/run.txt"), "orvanta-sim 1\nruns x\n");
    expectBadInput({
        {"sim"},
        {"sim", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "5-", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "1,,3", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "0-3", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "9-3", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "1-106", "--runs", "2", "--seed", "1"},
        {"sim", "--levels", "1-3", "--seed", "1"},
        {"sim", "--levels", "1-3", "--runs", "0", "--seed", "1"},
        {"sim", "--levels", "1-3", "--runs", "2"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--jobs", "0"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--shard", "5/4"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--shard", "0/4"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--shard", "2"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--bot", "smart"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--effort", "0"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--pace", "-1"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--pace", "fast"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--stall", "0"},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--out", dir.file("a-file")},
        {"sim", "--levels", "1-3", "--runs", "2", "--seed", "1", "--colour"},
        {"sim-merge", "--out", dir.file("m")},
        {"sim-merge", dir.file("one")},
        {"sim-merge", dir.file("nothing-here"), "--out", dir.file("m")},
        {"sim-merge", dir.file("damaged"), "--out", dir.file("m")},
        {"sim-diff", dir.file("nothing-here"), dir.file("nothing-here")},
        {"sim-diff", dir.file("damaged")},
    });
    EXPECT_NE(runCli({"sim-merge", dir.file("damaged"), "--out", dir.file("m")})
                  .err.find("damaged/run.txt: line 2: runs must be"),
              std::string::npos);

    // Without the asset pack no attempt is played, and none is counted as played.
    const std::string empty = "ORVANTA_ASSET_DIR=" + dir.file("no-pack");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{ORVANTA_CLI, "play", "--index", "0", "--mode", "0", "--variant",
                                   "0", "--seed", "1"},
          std::vector<std::string>{ORVANTA_CLI, "sim", "--levels", "1", "--runs", "1", "--seed",
                                   "1"}}) {
        const ChildRun ran = runChild(args, {empty});
        EXPECT_EQ(ran.status, 2) << args[1];
        EXPECT_EQ(ran.out, "") << args[1];
        EXPECT_NE(ran.err.find("the in-level screen stopped before the attempt ended (is the "
                               "asset pack at " +
                               dir.file("no-pack") + "?)"),
                  std::string::npos)
            << ran.err;
    }
}

}  // namespace
