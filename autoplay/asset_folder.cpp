/*
 * Locates the asset pack from the environment or the running binary's path, and tests a folder for
 * its first sheet.
 */
#include "asset_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

std::string assetDirectory() {
    if (const char* dir = std::getenv("ORVANTA_ASSET_DIR"); dir && *dir) return dir;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "assets";
    // readlink() adds no terminator, hence the byte kept free above.
    exe[n] = '\0';
    std::string path(exe);
    path = path.substr(0, path.rfind('/'));
    // Cuts a second level: /b/bin/tool becomes /b/assets.
    return path.substr(0, path.rfind('/')) + "/assets";
}

bool assetPackIn(const std::string& dir) {
    struct stat st;
    return ::stat((dir + "/1.plist").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
