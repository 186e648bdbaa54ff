// The INI parser on arbitrary text, plain and unscrambled: total, and what it keeps is well formed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kexovo.h"
#include "quiet_logs.h"

namespace {

bool trimmedEnds(const std::string& s) {
    auto edge = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return s.empty() || (!edge(s.front()) && !edge(s.back()));
}

void check(const KXIniSections& sections) {
    if (!sections.count("*default*")) std::abort();
    for (const auto& [name, keys] : sections) {
        if (name.empty() || name.find('\n') != std::string::npos) std::abort();
        for (const auto& [key, value] : keys)
            if (key.empty() || !trimmedEnds(key) || !trimmedEnds(value) ||
                value.find('\n') != std::string::npos)
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    // Re-arm the one-message switch so the warning path runs for every input.
    __kx_ini_reset();
    KXIniSections plain;
    __kx_ini_parse(reinterpret_cast<const char*>(data), size, plain);
    check(plain);
    std::string scrambled(reinterpret_cast<const char*>(data), size);
    __kx_decrypt(scrambled.data(), static_cast<int>(scrambled.size()));
    KXIniSections unscrambled;
    __kx_ini_parse(scrambled.data(), scrambled.size(), unscrambled);
    check(unscrambled);
    return 0;
}
