// host_args: the desktop host's command line, read into what it asks for without doing any of
// it — no window opened, no folder made — so that main() only dispatches and the reading can be
// tested and fuzzed on its own.
//
// Modes: the game on its title page (no mode option), one level (--level L M V S), a recorded
// attempt (--replay FILE), the engine demo in the window (--demo) or without one (--headless).
// --data-dir DIR (game and level, the last one counts) names the data folder. Bad arguments stop
// the program with exit code 2 and a message for stderr; --help stops it with exit code 0 and the
// usage text for stdout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/level_setup.h"

// What a window run of the game is asked for (window_run.h does it).
struct WindowRun {
    uint64_t frames = 0;  // 0: until the window closes
    std::string shot;     // a PNG of the last frame, with --frames
    bool allowOffscreen = false;
};

using GameOptions = WindowRun;

struct LevelOptions {
    LevelSetup level;
    bool bot = false;
    bool boosters = false;  // the bot presses the booster bar too (with --bot)
    WindowRun window;
};

struct ReplayOptions {
    std::string file;
    int speed = 1;  // recorded frames per 1/60 s, at most
    WindowRun window;
};

struct DemoOptions {
    bool headless = false;
    bool allowOffscreen = false;
    uint64_t frames = 0;  // 0: the mode's default (headless 600, window until closed)
    int nodes = 300;
    uint32_t seed = 20261223;
};

struct HostArgs {
    enum class Mode { Game, Level, Replay, Demo };
    Mode mode = Mode::Game;
    std::string dataDir;  // empty: ORVANTA_WRITABLE_DIR, else the user's data folder
    GameOptions game;
    LevelOptions level;
    ReplayOptions replay;
    DemoOptions demo;
    // Set when the program is to stop at once (0 after --help, 2 for bad arguments), with the
    // text it prints: on stdout for 0, on stderr otherwise.
    std::optional<int> exitCode;
    std::string message;
};

// Reads argv[1] to argv[argc - 1].
HostArgs readHostArgs(int argc, const char* const* argv);
