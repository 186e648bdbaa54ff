// rules: the pure formulas of one level (goal, budget, extension, prices, rewards, colours).
#include "cli.h"
#include "game_args.h"
#include "level/game_rules.h"

namespace {

// Takes a level and an optional variant and writes what the GameRules formulas give for them as
// one JSON object. Formulas that depend on the mode become objects keyed by the mode number; those
// that take a small index become arrays in index order. No attempt is played.
void runRules(std::vector<std::string> tokens, cli::JsonWriter& out) {
    cli::Args args(std::move(tokens), {{"--level", 1}, {"--variant", 1}});
    args.finish();
    // Levels count from 0 here, so the highest one accepted is kLevelCount - 1.
    const int L =
        static_cast<int>(cli::requiredInteger(args, "--level", 0, GameRules::kLevelCount - 1));
    const int V = static_cast<int>(
        cli::optionalInteger(args, "--variant", 0, GameRules::kVariantCount - 1, 0));
    // JSON keys are strings. The loops index this table up to kModeCount, so a new mode needs an
    // entry here too.
    static const char* const kModes[] = {"0", "1", "2"};

    out.beginObject();
    out.key("target").beginObject();
    for (int m = 0; m < GameRules::kModeCount; ++m) out.field(kModes[m], GameRules::target(m, L));
    out.endObject();
    out.key("budget").beginObject();
    for (int m = 0; m < GameRules::kModeCount; ++m)
        out.field(kModes[m], GameRules::budget(m, L, V));
    out.endObject();
    out.key("extension").beginObject();
    // The last argument stays 0, so other values of it do not show up in the output.
    for (int m = 0; m < GameRules::kModeCount; ++m)
        out.field(kModes[m], GameRules::extension(m, L, 0));
    out.endObject();
    out.key("playOnPrices").beginArray();
    for (int n = 0; n < 4; ++n) out.number(GameRules::playOnPrice(L, n));
    out.endArray();
    out.field("passPrice", GameRules::passPrice(L));
    out.key("goldReward").beginArray();
    for (int s = 0; s < 4; ++s) out.number(GameRules::goldReward(L, s));
    out.endArray();
    out.key("jewelReward").beginArray();
    for (int s = 0; s < 4; ++s) out.number(GameRules::jewelReward(L, s));
    out.endArray();
    out.field("colours", GameRules::colourCount(L));
    out.field("startValue", GameRules::startValue(L));
    out.endObject();
}

}  // namespace

ORVANTA_CLI_COMMAND(rules, "rules", "rules --level L [--variant V]", runRules);
