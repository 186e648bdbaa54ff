// play: one attempt at a level, played by a bot on the real in-level screen through touches,
// to the panel it ends on, with the board's invariants checked after every frame; with
// --record-replay its replay goes to a file (replay_file.h).
#include "attempt_json.h"
#include "cli.h"
#include "game_args.h"
#include "level/game_rules.h"
#include "level_session.h"
#include "play_setup.h"
#include "record/PageData.h"
#include "replay_run.h"
#include "screen_player.h"

#include "glint/log.h"

#include <string>

namespace {

// Turns the options into a PlayChoices, lets preparePlay make the screen and attempt definitions
// from it, plays once and writes the result. Bad options are refused before any play starts.
void runPlay(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--index", 1},
                                       {"--mode", 1},
                                       {"--variant", 1},
                                       {"--seed", 1},
                                       {"--bot", 1},
                                       {"--effort", 1},
                                       {"--pace", 1},
                                       {"--max-frames", 1},
                                       {"--boosters", 0},
                                       {"--play-on", 0},
                                       {"--record", 1},
                                       {"--record-replay", 1}});
    args.finish();
    PlayChoices choices;
    choices.level.level =
        static_cast<int>(cli::requiredInteger(args, "--index", 0, GameRules::kLevelCount - 1));
    choices.level.mode =
        static_cast<int>(cli::requiredInteger(args, "--mode", 0, GameRules::kModeCount - 1));
    choices.level.variant =
        static_cast<int>(cli::requiredInteger(args, "--variant", 0, GameRules::kVariantCount - 1));
    choices.level.seed = static_cast<uint32_t>(cli::requiredInteger(args, "--seed", 0, UINT32_MAX));
    choices.bot = cli::botStyle(args);
    choices.effort = cli::effortOption(args);
    choices.paceMs = cli::paceOption(args);
    // Without the option the limit is 200000 frames; 0 is refused because the range starts at 1.
    choices.maxFrames =
        static_cast<uint64_t>(cli::optionalInteger(args, "--max-frames", 1, 100000000, 200000));
    choices.boosters = args.has("--boosters");
    choices.playOn = args.has("--play-on");
    // The text is decoded into a local record first, so choices.record is set only from a record
    // that decoded whole. Without the option it keeps its initial state.
    if (std::optional<std::string> text = args.value("--record")) {
        PlayerRecord record;
        if (!PageData::decode(*text, record))
            throw cli::CliError("--record is not a whole saved record");
        choices.record = record;
    }
    ScreenDef def;
    AttemptDef attempt;
    // Both branches below use this same pair of definitions, so asking for a replay does not
    // change what the attempt is given.
    preparePlay(choices, def, attempt);

    // The engine's diagnostics would otherwise reach stderr, which belongs to the error line.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    std::string error;
    AttemptResult r;
    if (std::optional<std::string> path = args.value("--record-replay")) {
        Replay replay;
        if (!recordAttempt(def, attempt, r, replay, error)) throw cli::CliError(error);
        // The file is written before the result is examined, so an attempt that ends on the
        // "error" panel still leaves its replay behind for study, although the command then fails.
        if (!writeReplayFile(*path, replay, error)) throw cli::CliError(error);
    } else {
        // The session lives only in this branch; the result is kept in r, which outlives it.
        LevelSession session;
        if (!session.open(def, &error)) throw cli::CliError(error);
        r = playAttempt(session, attempt);
    }
    // An attempt that ended in "error" becomes the command's error line with its first violation
    // alone. front() needs a non-empty list, so code that sets this panel must also add a
    // violation.
    if (r.panel == "error") throw cli::CliError(r.violations.front());

    out.beginObject();
    // attemptFields adds to an object that is already open, so opening and closing it is left to
    // the caller.
    cli::attemptFields(out, r);
    out.endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(
    play, "play",
    "play --index L --mode M --variant V --seed S [--bot greedy|random|search] "
    "[--effort N] [--pace SECONDS] [--max-frames N] [--boosters] [--play-on] [--record BASE64] "
    "[--record-replay FILE]",
    runPlay);
