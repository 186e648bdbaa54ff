/*
 * Starts the command-line binary as a child process, waits for it, and returns its exit status
 * with everything it wrote to stdout and stderr. The two output streams go to temporary files that
 * are read after the wait and then deleted, so no pipe can fill up and stall the child. The
 * bad-input check sends each argument list down that same path and holds the result to one fixed
 * contract.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

CliRun runCli(const std::vector<std::string>& args) {
    // The process id separates test programs running at the same time, and the counter separates
    // calls within one of them.
    static int counter = 0;
    std::string base =
        "/tmp/orvanta-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string outPath = base + ".out", errPath = base + ".err";

    std::vector<std::string> argvStore = {ORVANTA_BINARY_DIR "/bin/orvanta-cli"};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer into argvStore, so its strings must stay unchanged until the spawn has
    // returned.
    for (std::string& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    CliRun run;
    pid_t pid = 0;
    // If the spawn fails, status stays -1, so a check for 0 or 2 fails.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

void expectBadInput(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& args : cases) {
        CliRun run = runCli(args);
        std::string shown = ::testing::PrintToString(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(run.err.rfind("orvanta-cli: ", 0), 0u) << shown << ": " << run.err;
        // One newline in total, which is also the last character, means exactly one complete line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
        EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << shown;
    }
}
