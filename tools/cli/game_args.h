// Helpers shared by the game's commands (rules, lives, record, level).
#pragma once

#include "board_bot.h"
#include "cli.h"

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

// The bot of --bot (greedy, the default, or random).
inline BoardBot::Style botStyle(const Args& args) {
    const std::string bot = args.value("--bot").value_or("greedy");
    if (bot == "greedy") return BoardBot::Style::Greedy;
    if (bot == "random") return BoardBot::Style::Random;
    throw CliError("--bot must be greedy or random, not '" + bot + "'");
}

}  // namespace cli
