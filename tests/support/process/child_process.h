// Runs another program of the build as a child process, as a user or a second instance of the
// game would: its own arguments, its own environment, its output caught in files.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ChildRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when the process did not exit normally
};

// Starts argv[0] with argv as its arguments and returns its pid (-1 when it could not start).
// `env` entries ("NAME=value") replace or join this process's environment. Standard input is
// /dev/null; standard output and error go to the named files, or stay this process's when a
// name is empty.
pid_t startChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outPath, const std::string& errPath = "");

// Waits for a started child; its exit status, or -1 when it did not exit normally.
int waitChild(pid_t pid);

// Runs argv[0] to its end and returns what it printed and how it ended.
ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
