// The object of one attempt, as play and replay print it.
#pragma once

#include "cli.h"
#include "screen_player.h"

namespace cli {

// The attempt's fields (won, stars, score, used, budget, target, frames, moves, reshuffles,
// boostersUsed, panel, violations, violationCount) into the open object.
void attemptFields(JsonWriter& out, const AttemptResult& r);

}  // namespace cli
