/*
 * Settles on one folder and hands it to the engine's file utilities as the writable path. The
 * first source that is given wins: if it then fails, the start ends with code 2 and the later
 * sources are not tried.
 */
#include "data_folder.h"

#include "glint/file_utils.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The folder or an empty text (after the message).
std::string usable(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "orvanta: cannot use '%s' as the data folder: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return {};
    }
    return dir;
}

std::string prefPath() {
    char* pref = SDL_GetPrefPath("Orvanta", "Orvanta Burst");
    if (!pref) {
        std::fprintf(stderr, "orvanta: no user data folder (%s); choose one with --data-dir\n",
                     SDL_GetError());
        return {};
    }
    std::string folder = pref;
    // The string above holds its own copy, so SDL's buffer can go back to SDL here.
    SDL_free(pref);
    return folder;
}

}  // namespace

int useDataFolder(const std::string& asked) {
    std::string folder;
    // A variable that is set but empty counts as not set and leads on to SDL's folder.
    if (!asked.empty()) folder = usable(asked);
    else if (const char* over = std::getenv("ORVANTA_WRITABLE_DIR"); over && *over)
        folder = usable(over);
    else folder = prefPath();
    if (folder.empty()) return 2;
    glint::FileUtils::shared().setWritablePath(folder);
    return 0;
}
