// Runs the real orvanta-cli binary and captures what it printed.
#pragma once

#include <string>
#include <vector>

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when the process did not exit normally
};

CliRun runCli(const std::vector<std::string>& args);
