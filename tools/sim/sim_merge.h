// sim_merge: the parts of one difficulty run (sim --shard K/N on any machines) joined into the
// attempts of the whole run, from which sim-merge writes the same files as one run would.
//
// The parts must be of one plan (the same levels, runs, seed, player and variants), one of each
// shard 1..N, and each must hold exactly the attempts its shard plans (the same level, mode,
// shape, run and seed), so a part of another run, a part given twice, a missing part or a
// damaged row is refused with what is wrong.
//
// Depends on: sim_plan, sim_workers.
#pragma once

#include "sim_plan.h"
#include "sim_workers.h"

#include <string>
#include <vector>

struct SimPart {
    std::string name;  // where it came from, for messages
    SimDef def;
    std::vector<PlannedAttempt> attempts;
    std::vector<AttemptOutcome> outcomes;
};

// The whole run (shard 1/1) from its parts; false with the reason.
bool mergeParts(const std::vector<SimPart>& parts, SimDef& def,
                std::vector<PlannedAttempt>& attempts, std::vector<AttemptOutcome>& outcomes,
                std::string& error);
