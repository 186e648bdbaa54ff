// A private folder for the targets that must go through real files (a store, an INI file, a
// picture written by the CLI): made once per process under /dev/shm when there is one (no disk
// I/O per input), else under the temporary directory, and removed with everything in it when the
// process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& fuzzScratchDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path(ec);
        std::string path =
            (base / ("orvanta-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(path.data())) std::abort();
        static std::string removeAtExit;
        removeAtExit = path;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return path;
    }();
    return dir;
}
