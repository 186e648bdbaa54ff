/*
 * Runs the command-line tool as a child process and examines what it printed. The bad-input check
 * uses non-fatal expectations, so one failing argument list does not hide the rest.
 */
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

CliRun runCli(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ORVANTA_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return runChild(argv);
}

void expectBadInput(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& args : cases) {
        CliRun run = runCli(args);
        std::string shown = ::testing::PrintToString(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(run.err.rfind("orvanta-cli: ", 0), 0u) << shown << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
        // Together with the single newline counted above, this proves the output is one complete
        // line.
        EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << shown;
    }
}

std::string jsonField(const std::string& json, const std::string& key) {
    // Matches only when the colon directly follows the quoted key.
    size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "";
    at += key.size() + 3;
    size_t end = at;
    int depth = 0;
    for (; end < json.size(); ++end) {
        char c = json[end];
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') {
            // At depth 0 this bracket closes the enclosing object: {"a":[1,2]} gives [1,2] for a.
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) break;
    }
    return json.substr(at, end - at);
}
