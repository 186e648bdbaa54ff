// sim_files: the folder a difficulty run writes (sim --out DIR) and sim-merge reads.
//
//   run.txt       what was run: "orvanta-sim 1", then one "key value" line each for levels
//                 (A-B), runs, seed, bot, boosters, play-on (yes/no), max-frames, variants
//                 (game or every) and shard (K/N)
//   attempts.csv  one row per attempt played, in index order: the plan's index, level, mode,
//                 variant, run and seed, then the outcome (won, stars, score, used, budget,
//                 target, frames, moves, reshuffles, boosters_used, panel, violations,
//                 first_violation); a shard's rows are its part of the plan
//   levels.csv    per level and mode: attempts, wins, win_rate, mean_stars, stars_0..3, score
//                 and used budget as mean, p10, median, p90, budget_mean, reshuffles per
//                 attempt, mean level-clock seconds, unfinished attempts, violations
//   curve.csv     per level 1-105 over its modes: attempts, win_rate, mean_stars, the win rate
//                 of each mode, and "wall" or "free" where it is one
//   curve.png     the chart of the curve (sim_chart.h)
//
// A whole run (shard 1/1, or the merge of every shard) writes all five; a shard writes run.txt
// and attempts.csv, which is all a merge needs (and removes a whole run's three others, which
// would not be its own). The files are text with "\n" line ends and
// numbers in fixed formats, so equal runs give equal bytes.
//
// Depends on: sim_plan, sim_workers, sim_report, sim_chart.
#pragma once

#include "sim_report.h"

#include <string>
#include <string_view>
#include <vector>

std::string manifestText(const SimDef& def);
// False with "line N: ..." in `error`.
bool parseManifest(std::string_view text, SimDef& def, std::string& error);

std::string attemptsCsv(const std::vector<PlannedAttempt>& attempts,
                        const std::vector<AttemptOutcome>& outcomes);
// The rows of an attempts.csv; false with "line N: ..." in `error`.
bool parseAttemptsCsv(std::string_view text, std::vector<PlannedAttempt>& attempts,
                      std::vector<AttemptOutcome>& outcomes, std::string& error);

std::string levelsCsv(const SimReport& report);
std::string curveCsv(const SimReport& report);

// Writes the run's folder (made when missing); false with the reason.
bool writeSimFolder(const std::string& dir, const SimDef& def,
                    const std::vector<PlannedAttempt>& attempts,
                    const std::vector<AttemptOutcome>& outcomes, std::string& error);
// Reads a run's run.txt and attempts.csv; false with the reason (naming the file).
bool readSimFolder(const std::string& dir, SimDef& def, std::vector<PlannedAttempt>& attempts,
                   std::vector<AttemptOutcome>& outcomes, std::string& error);
