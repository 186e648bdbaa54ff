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

// Checks the bad-input contract for each argument list: exit status 2, nothing on stdout, and
// exactly one line starting "orvanta-cli: " on stderr.
void expectBadInput(const std::vector<std::vector<std::string>>& cases);
