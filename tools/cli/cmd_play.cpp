// play: one attempt at a level, played by a bot on the real in-level screen through touches,
// to the panel it ends on, with the board's invariants checked after every frame.
#include "board/game_rules.h"
#include "cli.h"
#include "game_args.h"
#include "level_session.h"
#include "record/PageData.h"
#include "screen_player.h"

#include "glint/log.h"

#include <string>

namespace {

// The wall clock of every attempt starts at the same second (2026-01-01 00:00:00 UTC).
constexpr int64_t kClockStart = 1767225600;

void runPlay(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--index", 1},
                                       {"--mode", 1},
                                       {"--variant", 1},
                                       {"--seed", 1},
                                       {"--bot", 1},
                                       {"--max-frames", 1},
                                       {"--boosters", 0},
                                       {"--play-on", 0},
                                       {"--record", 1}});
    args.finish();
    ScreenDef def;
    def.level.level =
        static_cast<int>(cli::requiredInteger(args, "--index", 0, GameRules::kLevelCount - 1));
    def.level.mode =
        static_cast<int>(cli::requiredInteger(args, "--mode", 0, GameRules::kModeCount - 1));
    def.level.variant =
        static_cast<int>(cli::requiredInteger(args, "--variant", 0, GameRules::kVariantCount - 1));
    def.level.seed = static_cast<uint32_t>(cli::requiredInteger(args, "--seed", 0, UINT32_MAX));
    def.virtualClockStart = kClockStart;

    AttemptDef attempt;
    attempt.seed = def.level.seed;
    const std::string bot = args.value("--bot").value_or("greedy");
    if (bot == "greedy") attempt.style = BoardBot::Style::Greedy;
    else if (bot == "random") attempt.style = BoardBot::Style::Random;
    else throw cli::CliError("--bot must be greedy or random, not '" + bot + "'");
    attempt.maxFrames =
        static_cast<uint64_t>(cli::optionalInteger(args, "--max-frames", 1, 100000000, 200000));
    attempt.boosters = args.has("--boosters");
    attempt.playOn = args.has("--play-on");

    PlayerRecord record;
    record.reset();
    if (std::optional<std::string> text = args.value("--record"))
        if (!PageData::decode(*text, record))
            throw cli::CliError("--record is not a whole saved record");
    // A bot that may use boosters finds them all unlocked.
    if (attempt.boosters)
        for (uint8_t& unlocked : record.boosterUnlocked) unlocked = 1;
    def.record = record;

    // The engine's diagnostics would otherwise reach stderr, which belongs to the error line.
    glint::setLogSink([](glint::LogLevel, const std::string&) {});
    LevelSession session;
    std::string error;
    if (!session.open(def, &error)) throw cli::CliError(error);
    const AttemptResult r = playAttempt(session, attempt);

    out.beginObject();
    out.key("won").boolean(r.won);
    out.field("stars", r.stars).field("score", r.score).field("used", r.used);
    out.field("budget", r.budget).field("target", r.target);
    out.field("frames", r.frames).field("moves", r.moves).field("reshuffles", r.reshuffles);
    out.field("boostersUsed", r.boostersUsed);
    out.field("panel", r.panel);
    out.key("violations").beginArray();
    for (const std::string& v : r.violations) out.string(v);
    out.endArray();
    out.field("violationCount", static_cast<uint64_t>(r.violationCount));
    out.endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(play, "play",
                    "play --index L --mode M --variant V --seed S [--bot greedy|random] "
                    "[--max-frames N] [--boosters] [--play-on] [--record BASE64]",
                    runPlay);
