// orvanta-cli on arbitrary command lines (the command's name first), every command but two kinds:
// `level`, whose board start-up takes a thousand times as long as the rest and has a target of
// its own (fuzz_cli_level), and the commands that play whole attempts or render screens, left
// to the contract tests. See cli_fuzz.h for the input and what must hold.
#include "cli_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return cli_fuzz::runInput(data, size, {}, [](const std::vector<std::string>& args) {
        static const char* const kElsewhere[] = {"level", "play",      "replay",
                                                 "sim",   "sim-merge", "shot"};
        for (const char* c : kElsewhere)
            if (args[0] == c) return false;
        return true;
    });
}
