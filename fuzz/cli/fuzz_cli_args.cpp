// orvanta-cli commands on arbitrary arguments (NUL-separated tokens; the first picks the
// command). A command must either finish its JSON object or throw CliError: any other exception,
// a crash or a half-written object is a fault. Commands that write files, read named files or
// play whole attempts are left to the contract tests.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli.h"
#include "kexovo.h"
#include "quiet_logs.h"

namespace {

bool skipped(const std::string& command, const std::vector<std::string>& tokens) {
    static const char* const kCommands[] = {"ini", "play", "sim", "shot"};
    for (const char* c : kCommands)
        if (command == c) return true;
    for (const std::string& t : tokens)
        if (t == "--draw" || t == "--out") return true;
    return false;
}

bool balanced(const std::string& json) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        if (depth < 0) return false;
    }
    return depth == 0 && !inString && !json.empty() && json.front() == '{';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    if (size == 0 || size > 512) return 0;
    const auto& commands = cli::commands();
    const cli::Command& command = commands[data[0] % commands.size()];

    std::vector<std::string> tokens;
    std::string token;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            tokens.push_back(token);
            token.clear();
        } else {
            token.push_back(static_cast<char>(data[i]));
        }
    }
    if (!token.empty()) tokens.push_back(token);
    if (tokens.size() > 16 || skipped(command.name, tokens)) return 0;

    cli::JsonWriter out;
    try {
        command.run(tokens, out);
    } catch (const cli::CliError& e) {
        // The message becomes the one "orvanta-cli: ..." line, whatever the tokens held.
        for (const char* c = e.what(); *c; ++c)
            if (*c == '\n' || *c == '\r') std::abort();
        return 0;
    }
    if (!balanced(out.text())) std::abort();
    return 0;
}
