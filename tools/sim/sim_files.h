// sim_files: the folder a difficulty run writes (sim --out DIR) and sim-merge reads.
//
//   run.txt       what was run: "orvanta-sim 1", then one "key value" line each for levels
//                 (a list: 1-15,30,45-60), runs, seed, bot, effort (the search bot only),
//                 pace-ms (when not 0), boosters, play-on (yes/no), max-frames, variants (game
//                 or every) and shard (K/N)
//   attempts.csv  one row per attempt played, in index order: the plan's index, level, mode,
//                 variant, run and seed, then the outcome (won, stars, score, used, budget,
//                 target, frames, moves, reshuffles, boosters_used, panel, end_cause (won,
//                 budget, wheel, frames), goal_reached, budget_left, specials_made,
//                 specials_fired, boosters_<kind> for the six boosters, play_ons, violations,
//                 first_violation); a shard's rows are its part of the plan
//   levels.csv    per level and mode: attempts, wins, win_rate with its 95% Wilson interval
//                 (win_low, win_high) and class (wall or free, by the interval), mean_stars,
//                 stars_0..3, score and used budget as mean, p10, median, p90, budget_mean,
//                 budget_left_at_win, goal_reached, the losses by cause (lost_budget,
//                 lost_wheel, lost_frames), per attempt: reshuffles, specials made and fired,
//                 boosters, play-ons; mean level-clock seconds, unfinished attempts, violations
//   curve.csv     per level over its modes: attempts, win_rate, win_low, win_high, mean_stars,
//                 the win rate of each mode, the losses by cause, and the class
//   curve.png     the chart of the curve (sim_chart.h)
//   report.html   the report to read in a browser (sim_html.h)
//   attempts.partial.csv  while a run is under way (and after it stopped): the rows of the
//                 attempts played so far, in the order they ended; --resume plays the rest
//
// A whole run (shard 1/1, or the merge of every shard) writes all of them; a shard writes
// run.txt and attempts.csv, which is all a merge needs (and removes a whole run's others, which
// would not be its own). The files are text with "\n" line ends and numbers in fixed formats,
// so equal runs give equal bytes. A row that contradicts itself (won with the lost panel, an
// end cause that is not the panel's) is refused as damage.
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
// One row of attempts.csv, with its line end.
std::string attemptRow(const PlannedAttempt& attempt, const AttemptOutcome& outcome);
// The rows of an attempts.csv; false with "line N: ..." in `error`.
bool parseAttemptsCsv(std::string_view text, std::vector<PlannedAttempt>& attempts,
                      std::vector<AttemptOutcome>& outcomes, std::string& error);

// The journal of a run under way (attempts.partial.csv): the header, then rows as they end.
inline constexpr const char* kJournalName = "attempts.partial.csv";
std::string journalHeader();
// Its rows in the order written; a last row cut short by a stop is left out. False with "line
// N: ..." for a damaged row.
bool parseJournal(std::string_view text, std::vector<PlannedAttempt>& attempts,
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
