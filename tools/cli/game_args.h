// Helpers shared by the game's commands (rules, lives, record, level).
#pragma once

#include "board_bot.h"
#include "cli.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// The integer value of an option that must be given, within [min, max].
inline int64_t requiredInteger(const Args& args, const std::string& option, int64_t min,
                               int64_t max) {
    std::optional<std::string> v = args.value(option);
    if (!v) throw CliError("missing " + option);
    return parseInteger(*v, option.c_str(), min, max);
}

// The value of an optional integer option, or `fallback`.
inline int64_t optionalInteger(const Args& args, const std::string& option, int64_t min,
                               int64_t max, int64_t fallback) {
    std::optional<std::string> v = args.value(option);
    return v ? parseInteger(*v, option.c_str(), min, max) : fallback;
}

// The bot of --bot (greedy, the default, random or search).
inline BoardBot::Style botStyle(const Args& args) {
    const std::string bot = args.value("--bot").value_or("greedy");
    BoardBot::Style style;
    if (!styleOfName(bot, style))
        throw CliError("--bot must be greedy, random or search, not '" + bot + "'");
    return style;
}

// The search bot's --effort (simulations per move) and the bots' --pace (seconds of thought
// per move, kept in milliseconds; 0: the bot moves as soon as the board has been still half a
// second, as it always has).
inline int effortOption(const Args& args) {
    return static_cast<int>(optionalInteger(args, "--effort", 1, 100000, kDefaultEffort));
}
inline int paceOption(const Args& args) {
    const std::optional<std::string> v = args.value("--pace");
    if (!v) return 0;
    const float seconds = parseFloat(*v, "--pace");
    if (!(seconds >= 0.f && seconds <= 60.f))
        throw CliError("--pace is seconds from 0 to 60, not '" + *v + "'");
    return static_cast<int>(std::lround(seconds * 1000.f));
}

}  // namespace cli
