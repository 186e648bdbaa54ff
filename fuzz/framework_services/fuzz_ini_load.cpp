// kx_ini_load on a file of any bytes, as the framework loads it: refused when 4 bytes or
// shorter, unscrambled when it starts with the magic, parsed otherwise as it is. What it caches
// must be what the parser makes of the (unscrambled) text, and every lookup of a kept key must
// give its value; lookups of anything else give the empty text.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kexovo.h"
#include "quiet_logs.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    silenceLogs();
    static const std::string file = fuzzScratchDir() + "/any.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    __kx_ini_reset();

    const bool loaded = kx_ini_load(file);
    if (loaded != (size > 4)) std::abort();
    if (!loaded) {
        if (*kx_get_ini_char("k", nullptr, file.c_str()) != '\0') std::abort();
        __kx_ini_reset();
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    if (__kx_is_encrypted(text.data(), static_cast<int>(text.size()))) {
        text.erase(0, 4);
        __kx_decrypt(text.data(), static_cast<int>(text.size()));
    }
    KXIniSections sections;
    __kx_ini_parse(text.data(), text.size(), sections);
    int looked = 0;
    for (const auto& [section, keys] : sections) {
        for (const auto& [key, value] : keys) {
            // Names with a NUL cannot be asked for through the C-string lookups.
            if (key.find('\0') != std::string::npos || section.find('\0') != std::string::npos)
                continue;
            if (++looked > 32) break;
            if (__kx_ini_load(file.c_str(), section.c_str(), key.c_str()) != value) std::abort();
            kx_get_ini_int(key.c_str(), section.c_str(), file.c_str());
            kx_get_ini_float(key.c_str(), section.c_str(), file.c_str());
        }
    }
    if (!__kx_ini_load(file.c_str(), "no such section\n", "k").empty()) std::abort();
    // Nothing cached outlives the input: the fuzzer's leak check has nothing to look into.
    __kx_ini_reset();
    return 0;
}
