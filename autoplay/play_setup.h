// play_setup: the screen and the attempt of one bot attempt at a level as `orvanta-cli play`
// sets them up — the run clock from 2026-01-01 00:00 UTC, the record in memory (a new player's
// unless another is given), every booster unlocked when the bot may press them, the bot's own
// choices drawn from the level's seed — so an attempt of a difficulty run is the same attempt
// as play gives for its seed.
//
// Depends on: level_session, screen_player.
#pragma once

#include "level_session.h"
#include "screen_player.h"

#include <optional>

struct PlayChoices {
    LevelSetup level;
    BoardBot::Style bot = BoardBot::Style::Greedy;
    int effort = kDefaultEffort;  // the search bot's simulations per move
    int paceMs = 0;               // the bot's thought per move, 0: none
    bool boosters = false;        // the bot presses the booster bar now and then
    bool playOn = false;          // and takes offers to play on while the jewels last
    uint64_t maxFrames = 200000;
    std::optional<PlayerRecord> record;  // a new player's when absent
};

// The run clock's first second of every bot attempt (2026-01-01 00:00:00 UTC).
inline constexpr int64_t kPlayClockStart = 1767225600;

void preparePlay(const PlayChoices& choices, ScreenDef& screen, AttemptDef& attempt);
