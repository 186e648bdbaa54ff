// orvanta-web: the game in the page. The page (shell.html) turns its address's parameters into
// the desktop host's command line (host_args.h) and starts this program once the asset pack is
// in: without a mode the game opens on its title page; ?level=L,M,V,S one level (&bot lets the
// bot play it, &record writes the attempt down as a replay the page offers); ?replay=NAME plays
// a replay file of the page's folder. The game and its levels keep the player's record in the
// data folder /data, which lives in the browser's IndexedDB (web_storage.h); a replay plays on a
// record in memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glint/backends/web_storage.h"
#include "glint/backends/web_window.h"
#include "glint/director.h"
#include "glint/file_utils.h"
#include "host_args.h"
#include "web_bridge.h"
#include "web_modes.h"

namespace {

constexpr const char* kAssetFolder = "/assets";
constexpr const char* kDataFolder = "/data";

HostArgs g_args;
bool g_record = false;
bool g_autoplay = false;

void startGame(bool storageReadable, void*) {
    if (!storageReadable)
        std::fprintf(stderr, "orvanta: the browser's storage cannot be read; playing on\n");
    glint::FileUtils::shared().setWritablePath(kDataFolder);
    if (g_args.mode == HostArgs::Mode::Level) startLevel(g_args.level, g_record);
    else startTitle(g_autoplay);
}

}  // namespace

int main(int argc, char** argv) {
    // The page's own options: --record writes the level's attempt down as a replay,
    // --autoplay lets the bot play the levels the player opens from the map.
    std::vector<const char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0) g_record = true;
        else if (std::strcmp(argv[i], "--autoplay") == 0) g_autoplay = true;
        else rest.push_back(argv[i]);
    }
    g_args = readHostArgs(int(rest.size()), rest.data());
    if (g_args.exitCode) {
        std::fputs(g_args.message.c_str(), *g_args.exitCode == 0 ? stdout : stderr);
        pageFailed(g_args.message.c_str());
        return *g_args.exitCode;
    }
    if (g_args.mode == HostArgs::Mode::Demo) {
        pageFailed("The page plays the game, a level or a replay; the demo runs on the desktop.");
        return 2;
    }
    setenv("ORVANTA_ASSET_DIR", kAssetFolder, 1);
    glint::FileUtils::shared().addSearchPath(kAssetFolder);
    orvanta::web::installBridge();
    if (g_args.mode == HostArgs::Mode::Replay) {
        startReplay(g_args.replay);
        return 0;
    }
    glint::mountWebDataFolder(kDataFolder, &startGame, nullptr);
    return 0;
}
