// orvanta-cli level on arbitrary arguments: the board right after its start-up, and with --draw its
// picture in a private folder. See cli_fuzz.h for the input and what must hold.
#include "cli_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return cli_fuzz::runInput(data, size, {"level"},
                              [](const std::vector<std::string>&) { return true; });
}
