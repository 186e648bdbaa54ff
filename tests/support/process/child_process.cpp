/*
 * Spawns a program and collects its result through files. runChild() is the whole path:
 * startChild() gives a pid, waitChild() reaps it and turns its wait status into a number, and only
 * then are the two output files read and deleted. A failed start travels along the same path as
 * pid -1, which waitChild() answers with -1. A caller of startChild() alone has to pass the pid to
 * waitChild() itself, or the ended child stays a zombie.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// A file that is missing or cannot be opened reads as an empty string, just like an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// This process's environment with `overrides` put in place of the entries of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged = overrides;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // The length takes in the '=', so only whole names match: for "HOME=/root" it is 5, which
        // "HOME=/tmp" matches and "HOMEDIR=/x" does not.
        const size_t nameLength = eq ? static_cast<size_t>(eq - *e) + 1 : std::strlen(*e);
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || o.compare(0, nameLength, *e, nameLength) == 0;
        if (!replaced) merged.push_back(*e);
    }
    return merged;
}

// The result points into `strings`, which must outlive it and stay unchanged; the null at the end
// is how posix_spawn finds where the array stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t startChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outPath, const std::string& errPath) {
    if (argv.empty()) return -1;
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = mergedEnvironment(env);
    std::vector<char*> argp = pointers(args), envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (!outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), flags, 0600);
    if (!errPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), flags, 0600);
    pid_t pid = 0;
    // argv[0] is taken as a path, with no search through PATH. The call returns an error number
    // instead of setting errno.
    const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitChild(pid_t pid) {
    // waitpid() treats 0 and -1 as "any child" of a group or of the process, so a failed start
    // passed on would reap a stranger.
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    static int counter = 0;
    // The pid keeps apart test processes running at once, the counter the runs within one process.
    const std::string base =
        "/tmp/orvanta-child-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const std::string outPath = base + ".out", errPath = base + ".err";
    ChildRun run;
    run.status = waitChild(startChild(argv, env, outPath, errPath));
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}
