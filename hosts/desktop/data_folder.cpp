/*
 * Settles which folder holds the player's data, then tries to claim it for this process.
 * useDataFolder stores its choice as the engine's writable path and claimDataFolder reads that
 * path back, so the choice has to succeed first. The helpers signal failure with a printed message
 * and an empty text, which becomes exit code 2.
 */
#include "data_folder.h"

#include "glint/file_utils.h"
#include "glint/folder_lock.h"
#include "glint/log.h"
#include "glint/user_default.h"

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

// Edits the process's own environment before SDL reads it: "share" is removed, "/srv/share" stays.
std::string prefPath() {
    // SDL takes any XDG_DATA_HOME, the empty one too (which would put the folder at the root of
    // the file system); the XDG rules count an empty or relative one as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/')
        unsetenv("XDG_DATA_HOME");
    char* pref = SDL_GetPrefPath("Orvanta", "Orvanta Burst");
    if (!pref) {
        std::fprintf(stderr, "orvanta: no user data folder (%s); choose one with --data-dir\n",
                     SDL_GetError());
        return {};
    }
    // Copied first, because SDL allocated the text and SDL_free ends its life.
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

}  // namespace

// The first source that is set decides, with no fallback: an unusable --data-dir gives 2 even if
// ORVANTA_WRITABLE_DIR names a good folder. An empty variable counts as unset.
int useDataFolder(const std::string& asked) {
    std::string folder;
    if (!asked.empty()) folder = usable(asked);
    else if (const char* over = std::getenv("ORVANTA_WRITABLE_DIR"); over && *over)
        folder = usable(over);
    else folder = prefPath();
    if (folder.empty()) return 2;
    glint::FileUtils::shared().setWritablePath(folder);
    return 0;
}

void claimDataFolder() {
    const std::string folder = glint::FileUtils::shared().writablePath();
    glint::FolderClaim claim = glint::claimFolder(folder);
    if (claim.owned) return;
    // Tested before the owner, since a failed attempt proves no rival game; saving stays enabled
    // here.
    if (!claim.error.empty()) {
        glint::logWarning("data folder %s: no claim (%s); the game goes on", folder.c_str(),
                          claim.error.c_str());
        return;
    }
    const std::string owner = claim.owner.empty() ? "another process" : claim.owner;
    glint::logWarning(
        "data folder %s is in use by another game (%s, lock file %s): this game "
        "reads the record there and saves nothing",
        folder.c_str(), owner.c_str(), claim.lockFile.c_str());
    glint::UserDefault::refuseSharedWrites("the data folder is in use by another game (" + owner +
                                           ")");
}
