// A replay file as a damaged or edited file could hold it: reading never crashes, and a file it
// accepts writes back to a text that reads as the same replay and writes the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quiet_logs.h"
#include "replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!parseReplay(text, replay, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string written = replayText(replay);
    Replay again;
    if (!parseReplay(written, again, error)) std::abort();
    if (replayText(again) != written) std::abort();
    return 0;
}
