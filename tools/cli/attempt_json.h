// The object of one attempt, as play and replay print it.
#pragma once

#include "cli.h"
#include "screen_player.h"

namespace cli {

// The attempt's fields (won, stars, score, used, budget, target, frames, moves, reshuffles,
// boostersUsed, panel, violations, violationCount, endCause, goalReached, specialsMade,
// specialsFired) into the open object; the player's tallies that a replay cannot know (budget
// left, boosters by kind, play-ons) are the difficulty run's.
void attemptFields(JsonWriter& out, const AttemptResult& r);

}  // namespace cli
