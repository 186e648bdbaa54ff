/*
 * Turns the command line into a mode with its options, or into a message and an exit code.
 * readHostArgs chooses the mode by the flags present, takes --data-dir out for every mode but the
 * demo, and hands the rest to that mode's reader. The readers fill the shared HostArgs as they go,
 * so a run that is stopped may leave its options half set. Help stops with code 0 and a bad
 * argument with 2; the readers test exitCode to learn whether a shared helper has stopped the run.
 */
#include "host_args.h"

#include "arg_number.h"

#include <string_view>
#include <vector>

namespace {

using Args = std::vector<std::string_view>;

const char* const kGameUsage =
    "usage: orvanta [--data-dir DIR] [--frames N [--shot FILE.png]] [--allow-offscreen]\n"
    "       orvanta --level ... | --demo ... | --headless ...   (other modes)\n"
    "  Opens the game on its title page. The record and the store are kept in the\n"
    "  user's data folder, or in DIR with --data-dir (made when missing).\n"
    "  --frames N closes the window after N frames and keeps running without focus;\n"
    "  --shot FILE.png then saves the last frame.\n";

// The ranges in this text are written out by hand; they must change together with the bounds in
// readLevel and with its error message.
const char* const kLevelUsage =
    "usage: orvanta --level LEVEL MODE VARIANT SEED [--bot [--boosters]] [--frames N "
    "[--shot FILE.png]] [--allow-offscreen] [--data-dir DIR]\n"
    "       orvanta --demo | --headless ...   (the engine demo; orvanta --demo --help)\n"
    "  One level: LEVEL 0-104 (0-based), MODE 0 score / 1 ice / 2 drop items, VARIANT 0-4,\n"
    "  SEED 0-4294967295. The level is played on your own record (gold, jewels, lives,\n"
    "  boosters) in your data folder (or DIR).\n"
    "  Drag a piece onto a neighbour, or click two neighbours, to swap them; the bar at the\n"
    "  top right holds the boosters, the row at the bottom the map, sound, share, more games\n"
    "  and pause buttons. Escape or Backspace leaves the level.\n"
    "  --bot lets the greedy bot play (--boosters: with the booster bar); --frames N closes\n"
    "  the window after N frames, and --shot FILE.png then saves its last frame.\n";

const char* const kReplayUsage =
    "usage: orvanta --replay FILE [--speed K] [--frames N [--shot FILE.png]] "
    "[--allow-offscreen]\n"
    "  Shows a recorded attempt (orvanta-cli play ... --record-replay FILE) in the\n"
    "  window, frame for frame; the mouse and the keys do not reach it. At the end the\n"
    "  window stops on the last frame and says whether every second matched the\n"
    "  recording. --speed K shows it up to K times as fast (1-16, as fast as the screen\n"
    "  draws). --frames N closes the window after N frames, and --shot FILE.png then\n"
    "  saves its last frame.\n";

// The limits repeat those in readDemo. The defaults are only text here, as readDemo leaves an
// option that was not given untouched.
const char* const kDemoUsage =
    "usage: orvanta --demo [--frames N] [--nodes N] [--seed N] [--allow-offscreen]\n"
    "       orvanta --headless [--frames N] [--nodes N] [--seed N]\n"
    "       orvanta [--level LEVEL MODE VARIANT SEED] ...   (a level; orvanta --help)\n"
    "  --demo opens the game window running the engine demo: press the mouse for\n"
    "  sparks, Escape or Backspace for the back key, close the window to quit.\n"
    "  --headless         run the demo without a window and print a summary\n"
    "  --frames N         headless: frames to run at 60 per second (default 600);\n"
    "                     window: close after N frames (default: when closed);\n"
    "                     at most 1000000\n"
    "  --nodes N          animated nodes (default 300, 1 to 100000)\n"
    "  --seed N           seed of the demo's random choices (default 20261223)\n"
    "  --allow-offscreen  without a display, draw into SDL's offscreen driver instead\n"
    "                     of failing (for tests)\n";

// Only records the outcome: the caller must return by itself, and a later call would replace the
// code and the message. Being void, it can be used as "return stop(...)" in the readers.
void stop(HostArgs& out, int code, std::string message) {
    out.exitCode = code;
    out.message = std::move(message);
}

// A bad argument: one line, what is wrong and where the help is.
void bad(HostArgs& out, std::string_view what, std::string_view help = "orvanta --help") {
    // For example, "--shot needs --frames" becomes "orvanta: --shot needs --frames (see orvanta
    // --help)" and a line break.
    stop(out, 2, "orvanta: " + std::string(what) + " (see " + std::string(help) + ")\n");
}

// The pieces joined into one text.
template <class... Pieces>
std::string text(const Pieces&... pieces) {
    // Each piece must convert to a string_view, so a number has to pass through std::to_string
    // first. The pieces are appended from left to right.
    std::string out;
    (out.append(std::string_view(pieces)), ...);
    return out;
}

// Finds either name at any position. An empty b means there is no second name; without that test
// an empty argument would match it.
bool asks(const Args& args, std::string_view a, std::string_view b = {}) {
    for (std::string_view arg : args)
        if (arg == a || (!b.empty() && arg == b)) return true;
    return false;
}

// The options of every window mode: --allow-offscreen, --shot FILE.png and --frames N (1 to
// maxFrames). Whether args[i] was one of them (i is then on its value); a bad number stops.
bool readWindowOption(const Args& args, size_t& i, bool hasValue, uint64_t maxFrames, WindowRun& w,
                      HostArgs& out) {
    // A bad number also returns true, since the option was recognised, so callers must look at
    // exitCode after a true result. An option without its value returns false and is left for the
    // caller to report.
    const std::string_view arg = args[i];
    if (arg == "--allow-offscreen") {
        w.allowOffscreen = true;
    } else if (arg == "--shot" && hasValue) {
        w.shot = args[++i];
    } else if (arg == "--frames" && hasValue) {
        // The lower bound of 1 keeps 0 free to mean that no --frames was given, which is how
        // windowRunHolds reads it.
        if (!parseNumber(args[++i], uint64_t(1), maxFrames, &w.frames))
            bad(out, text("bad value '", args[i], "' for --frames (1 to ",
                          std::to_string(maxFrames), ")"));
    } else {
        return false;
    }
    return true;
}

// What a window mode's options must say together; false when they stop the run.
bool windowRunHolds(const WindowRun& w, HostArgs& out) {
    // An error already recorded wins, so its message is not replaced by a second one.
    if (out.exitCode) return false;
    // The shot is the last frame, and only --frames sets which frame that is. This is checked
    // after all options are read, so their order does not matter.
    if (!w.shot.empty() && w.frames == 0) {
        bad(out, "--shot needs --frames");
        return false;
    }
    return true;
}

void readDemo(const Args& args, HostArgs& out) {
    DemoOptions& o = out.demo;
    // Arguments are judged from left to right and the first one that stops decides: "--nodes 0
    // --help" reports the bad value, not the help.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") return stop(out, 0, kDemoUsage);
        if (arg == "--demo") continue;  // the mode itself
        if (arg == "--headless" || arg == "--allow-offscreen") {
            (arg == "--headless" ? o.headless : o.allowOffscreen) = true;
            continue;
        }
        constexpr std::string_view help = "orvanta --demo --help";
        // Only the three options with a value get past this line, so the choice below can take its
        // last branch to be --seed.
        if (arg != "--frames" && arg != "--nodes" && arg != "--seed")
            return bad(out, text("unknown option '", arg, "'"), help);
        if (i + 1 >= args.size()) return bad(out, text(arg, " needs a value"), help);
        const std::string_view value = args[++i];
        // Each option has its own type and range. The template arguments are spelled out so that
        // the plain literals take the type of the field they bound.
        bool ok = arg == "--frames"  ? parseNumber<uint64_t>(value, 1, 1000000, &o.frames)
                  : arg == "--nodes" ? parseNumber<int>(value, 1, 100000, &o.nodes)
                                     : parseNumber<uint32_t>(value, 0, UINT32_MAX, &o.seed);
        if (!ok) return bad(out, text("bad value '", value, "' for ", arg), help);
    }
}

void readLevel(const Args& args, HostArgs& out) {
    constexpr std::string_view help = "orvanta --level --help";
    // Asked before anything is parsed, so "--level --help" shows the help instead of complaining
    // about missing numbers.
    if (asks(args, "-h", "--help")) return stop(out, 0, kLevelUsage);
    LevelOptions& o = out.level;
    size_t at = 0;
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--level") at = i;  // an earlier one is refused below, as unknown
    LevelSetup& l = o.level;
    // The length is tested first, as the parses behind it index up to at + 4. With --level at 0
    // there must be five arguments: four would give 4 >= 4 and be refused.
    if (at + 4 >= args.size() || !parseNumber(args[at + 1], 0, 104, &l.level) ||
        !parseNumber(args[at + 2], 0, 2, &l.mode) || !parseNumber(args[at + 3], 0, 4, &l.variant) ||
        !parseNumber(args[at + 4], uint32_t(0), UINT32_MAX, &l.seed))
        return bad(out,
                   "--level needs LEVEL MODE VARIANT SEED within their ranges (LEVEL 0-104, MODE "
                   "0-2, VARIANT 0-4, SEED 0-4294967295)",
                   help);
    for (size_t i = 0; i < args.size(); ++i) {
        // These five were read above. Options may stand on either side of them, as in "--bot
        // --level 3 0 1 7".
        if (i >= at && i <= at + 4) continue;
        const std::string_view arg = args[i];
        // A value is never the --level that starts the mode's own arguments.
        const bool hasValue = i + 1 < args.size() && i + 1 != at;
        if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--boosters") {
            o.boosters = true;
        } else if (readWindowOption(args, i, hasValue, 1000000, o.window, out)) {
            // The option was recognised, but its number may have been refused.
            if (out.exitCode) return;
        } else {
            return bad(out, text("unknown option '", arg, "'"), help);
        }
    }
    if (!windowRunHolds(o.window, out)) return;
    // Checked after the loop, so --boosters may come before --bot.
    if (o.boosters && !o.bot) return bad(out, "--boosters goes with --bot", help);
}

void readReplay(const Args& args, HostArgs& out) {
    constexpr std::string_view help = "orvanta --replay --help";
    ReplayOptions& o = out.replay;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-h" || arg == "--help") {
            return stop(out, 0, kReplayUsage);
        } else if (arg == "--replay" && hasValue && o.file.empty()) {
            // Only the first --replay is taken. With a file already set, a second one falls
            // through to the last branch and is refused.
            o.file = args[++i];
        } else if (arg == "--speed" && hasValue) {
            if (!parseNumber(args[++i], 1, 16, &o.speed))
                return bad(out, text("--speed takes 1 to 16, not '", args[i], "'"), help);
        } else if (readWindowOption(args, i, hasValue, 100000000, o.window, out)) {
            if (out.exitCode) return;
        } else {
            return bad(out, text("unknown or incomplete option '", arg, "'"), help);
        }
    }
    // Reached with an empty file when the name given was itself empty.
    if (o.file.empty()) return bad(out, "--replay needs a file", help);
    if (!windowRunHolds(o.window, out)) return;
    // A replay runs on a scratch folder of its own: the player's record is not its to touch.
    if (!out.dataDir.empty())
        return bad(out, "--data-dir does not go with --replay: it keeps nothing", help);
}

void readGame(const Args& args, HostArgs& out) {
    GameOptions& o = out.game;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-h" || arg == "--help") {
            return stop(out, 0, kGameUsage);
        } else if (readWindowOption(args, i, hasValue, 1000000, o, out)) {
            // A refused --frames value has already set the message; going on could overwrite it.
            if (out.exitCode) return;
        } else if ((arg == "--frames" || arg == "--shot") && !hasValue) {
            // readWindowOption turns down an option without its value, so it arrives here and gets
            // a clearer message than "unknown option".
            return bad(out, text(arg, " needs a value"));
        } else {
            return bad(out, text("unknown option '", arg, "'"));
        }
    }
    // The result is not needed: nothing follows, and a failure is already recorded in out.
    windowRunHolds(o, out);
}

}  // namespace

HostArgs readHostArgs(int argc, const char* const* argv) {
    Args args;
    // Starts at 1 to leave out the program's name. The views point into argv and copy nothing.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    HostArgs out;
    // Decided before --data-dir is taken out, so the demo modes refuse that option as unknown.
    if (asks(args, "--demo", "--headless")) {
        out.mode = HostArgs::Mode::Demo;
        readDemo(args, out);
        return out;
    }
    // What remains without --data-dir and its folder. The mode is looked for only here, so a
    // folder named "--level" does not select the level mode.
    Args rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--data-dir") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            bad(out, "--data-dir needs a folder");
            return out;
        }
        // When the option is repeated, the last folder counts.
        out.dataDir = args[++i];
        // An empty name is no folder: it would silently mean the default one.
        if (out.dataDir.empty()) {
            bad(out, "--data-dir needs a folder, not an empty name");
            return out;
        }
    }
    // --replay is looked for before --level; when both are given, readReplay refuses --level as
    // unknown.
    if (asks(rest, "--replay")) {
        out.mode = HostArgs::Mode::Replay;
        readReplay(rest, out);
    } else if (asks(rest, "--level")) {
        out.mode = HostArgs::Mode::Level;
        readLevel(rest, out);
    } else {
        // No mode flag was found, so out.mode keeps its initial value.
        readGame(rest, out);
    }
    return out;
}
