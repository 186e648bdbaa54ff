// The harness of the orvanta-cli fuzz targets: an input is a command line, run in-process exactly
// as main() runs it. The run must give either one whole JSON object and a newline on stdout with
// nothing on stderr and status 0 (1 when the object reports a failed check), or nothing on
// stdout and one "orvanta-cli: ..." line on stderr with status 2. Anything else — a crash, a
// partial object, a second line, another status — is a fault.
//
// Input: the arguments separated by NUL bytes; an empty argument (two NULs in a row) ends them,
// and the bytes after it are the content of a file that the argument "@file" names (what `ini`
// reads). The value of --draw is a name inside a private folder, so the pictures land there and
// nowhere else.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli.h"
#include "quiet_logs.h"
#include "scratch_dir.h"

namespace cli_fuzz {

// A --draw value as a name inside `folder`: absolute names lose their leading slashes and ".."
// cannot climb out; folders that do not exist stay missing, so the error paths are reached.
inline std::string insideFolder(const std::string& folder, std::string name) {
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    for (size_t at; (at = name.find("..")) != std::string::npos;) name.replace(at, 2, "__");
    return folder + "/" + name;
}

inline bool wholeObject(const std::string& json) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            else if (static_cast<unsigned char>(c) < 0x20) return false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        if (depth < 0 || (depth == 0 && i + 1 != json.size())) return false;
    }
    return depth == 0 && !inString && !json.empty() && json.front() == '{';
}

// Runs one input as a command line: `prefix` (the command, for a target of one command) and then
// the input's arguments. `runs(args)` says whether the target runs that command line at all.
template <class Runs>
int runInput(const uint8_t* data, size_t size, const std::vector<std::string>& prefix, Runs runs) {
    silenceLogs();
    if (size == 0 || size > 8192) return 0;
    std::vector<std::string> args = prefix;
    std::string arg, content;
    size_t i = 0;
    for (; i < size; ++i) {
        if (data[i] != 0) {
            arg.push_back(static_cast<char>(data[i]));
            continue;
        }
        if (arg.empty()) break;
        args.push_back(std::move(arg));
        arg.clear();
    }
    if (!arg.empty()) args.push_back(std::move(arg));
    if (i < size) content.assign(reinterpret_cast<const char*>(data) + i + 1, size - i - 1);
    if (args.empty() || args.size() > 16 || !runs(args)) return 0;

    const std::string& scratch = fuzzScratchDir();
    const std::string file = scratch + "/input.ini", pictures = scratch + "/pictures";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    std::filesystem::create_directories(pictures);
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "@file") args[k] = file;
        else if (args[k] == "--draw" && k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0)
            args[k + 1] = insideFolder(pictures, args[k + 1]);
    }

    std::string out, err;
    int status = cli::runCommandLine(args, out, err);
    std::error_code ec;
    std::filesystem::remove_all(pictures, ec);
    // 1: an object that reports a failed check (a replay that played differently).
    if (status == 0 || status == 1) {
        if (!err.empty() || out.size() < 2 || out.back() != '\n') std::abort();
        if (!wholeObject(out.substr(0, out.size() - 1))) std::abort();
    } else if (status == 2) {
        if (!out.empty() || err.rfind("orvanta-cli: ", 0) != 0 || err.back() != '\n') std::abort();
        if (err.find('\n') != err.size() - 1 || err.find('\r') != std::string::npos) std::abort();
    } else {
        std::abort();
    }
    return 0;
}

}  // namespace cli_fuzz
