// sim_plan: which attempts a difficulty run plays — every level of a range, in every mode the
// level can be played in, K runs each — and the seed and board shape of each, derived from the
// run's seed alone. An attempt is named by its place in the plan (its index); a shard K/N is
// every N-th attempt from the K-th on, so the parts are equal to one attempt and each spans
// the whole range of levels (the long attempts of the hard levels are shared out too).
//
//   SimDef def;  def.levels = levelRange(1, 105); def.runs = 20; def.seed = 7;
//   std::vector<PlannedAttempt> all = planAttempts(def);
//
// Levels are counted from 1 as the map shows them (the level index of play is one less). Modes
// and shapes follow the level-start panel: a milestone level (every 15th) is always mode 0 and
// shape 0; other levels are played in all three modes, with the shapes the panel draws, in
// proportion (modes 0 and 1: 0, 1, 1, 3, 4 in turn, as a draw of 0-4 with 2 made 1; mode 2:
// 0-3 in turn). everyVariant plays every level in every mode and every shape 0-4 in turn
// (turning with the level and the mode too) instead, milestones included, for soaks that must
// reach all of them.
//
// Depends on: the game's rules (level count, milestone rule) and the bot's styles.
#pragma once

#include "board_bot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The levels first..last.
std::vector<int> levelRange(int first, int last);

struct SimDef {
    std::vector<int> levels = levelRange(1, 105);  // 1-105, ascending, each once
    int runs = 1;                                  // per level and mode
    uint32_t seed = 1;
    BoardBot::Style bot = BoardBot::Style::Greedy;
    int effort = kDefaultEffort;  // the search bot's simulations per move
    int paceMs = 0;               // the bot's thinking time per move, 0: as fast as ever
    bool boosters = false;
    bool playOn = false;
    uint64_t maxFrames = 200000;
    bool everyVariant = false;
    int shard = 1;  // 1..shards
    int shards = 1;

    bool operator==(const SimDef&) const = default;
    // The same plan, shards aside.
    bool samePlan(const SimDef& other) const;
};

struct PlannedAttempt {
    uint32_t index = 0;  // place in the whole plan
    int level = 1;       // 1-105
    int mode = 0;
    int variant = 0;
    int run = 0;
    uint32_t seed = 0;  // the level's generator and the bot's choices
};

// "1-15,30,45-60": ranges and single levels separated by commas, as --levels and run.txt
// write them (the shortest such text).
std::string levelListText(const std::vector<int>& levels);
// The levels of such a text, ascending, each once (overlaps are joined); false with what is
// wrong in `error`.
bool parseLevelList(std::string_view text, std::vector<int>& levels, std::string& error);

// Whether the 1-based level is a milestone (the last of its region of 15).
bool isMilestone(int level);
// The modes a level is played in by the plan.
std::vector<int> planModes(const SimDef& def, int level);
// The seed of one attempt: S, the level, the mode and the run mixed (splitmix64 steps), its low
// 32 bits.
uint32_t attemptSeed(uint32_t seed, int level, int mode, int run);
// Every attempt of the whole plan, in index order.
std::vector<PlannedAttempt> planAttempts(const SimDef& def);
// The attempts of the def's shard.
std::vector<PlannedAttempt> shardAttempts(const SimDef& def);
