// The desktop host's command line on arbitrary arguments (separated by NUL bytes): reading it
// either stops the program with 0 and the usage, or with 2 and a message, or names one mode
// whose options all lie within their ranges — and reading the same arguments again gives the
// same answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_args.h"

namespace {

bool withinRanges(const HostArgs& a) {
    switch (a.mode) {
        case HostArgs::Mode::Game:
            return a.game.frames <= 1000000 && (a.game.shot.empty() || a.game.frames > 0);
        case HostArgs::Mode::Level: {
            const LevelOptions& o = a.level;
            return o.level.level >= 0 && o.level.level <= 104 && o.level.mode >= 0 &&
                   o.level.mode <= 2 && o.level.variant >= 0 && o.level.variant <= 4 &&
                   o.window.frames <= 1000000 && (o.window.shot.empty() || o.window.frames > 0) &&
                   (!o.boosters || o.bot);
        }
        case HostArgs::Mode::Replay: {
            const ReplayOptions& o = a.replay;
            return !o.file.empty() && o.speed >= 1 && o.speed <= 16 &&
                   o.window.frames <= 100000000 && (o.window.shot.empty() || o.window.frames > 0) &&
                   a.dataDir.empty();
        }
        case HostArgs::Mode::Demo:
            return a.demo.frames <= 1000000 && a.demo.nodes >= 1 && a.demo.nodes <= 100000 &&
                   a.dataDir.empty();
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<std::string> args = {"orvanta"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    const HostArgs read = readHostArgs(static_cast<int>(args.size()), argv.data());
    if (read.exitCode) {
        if ((*read.exitCode != 0 && *read.exitCode != 2) || read.message.empty() ||
            read.message.back() != '\n')
            std::abort();
        if (*read.exitCode == 2 && read.message.rfind("orvanta: ", 0) != 0) std::abort();
    } else if (!withinRanges(read)) {
        std::abort();
    }
    const HostArgs again = readHostArgs(static_cast<int>(args.size()), argv.data());
    if (again.exitCode != read.exitCode || again.message != read.message ||
        again.mode != read.mode || again.dataDir != read.dataDir)
        std::abort();
    return 0;
}
