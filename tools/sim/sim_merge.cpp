/*
 * Joins shard parts by rebuilding the plan rather than trusting the rows. mergeParts first checks
 * each part's settings, shard place and attempts against what shardAttempts yields for it, then
 * checks that no shard is absent. Only after that does it fill the results, so a refusal leaves
 * def, attempts and outcomes as they were.
 */
#include "sim_merge.h"

#include <algorithm>

namespace {

bool samePlanned(const PlannedAttempt& a, const PlannedAttempt& b) {
    return a.index == b.index && a.level == b.level && a.mode == b.mode && a.variant == b.variant &&
           a.run == b.run && a.seed == b.seed;
}

std::string shardName(const SimDef& d) {
    return std::to_string(d.shard) + "/" + std::to_string(d.shards);
}

}  // namespace

bool mergeParts(const std::vector<SimPart>& parts, SimDef& def,
                std::vector<PlannedAttempt>& attempts, std::vector<AttemptOutcome>& outcomes,
                std::string& error) {
    if (parts.empty()) {
        error = "no parts to join";
        return false;
    }
    const SimDef& first = parts.front().def;
    // One slot per shard, shard K in slot K - 1. The pointers refer into parts, and a null slot
    // means that shard has not been seen.
    std::vector<const SimPart*> byShard(static_cast<size_t>(first.shards), nullptr);
    for (const SimPart& p : parts) {
        // The shard count must match too, because samePlan ignores it and the slots are sized from
        // the first part.
        if (!p.def.samePlan(first) || p.def.shards != first.shards) {
            error = p.name + " is not a part of the run " + parts.front().name +
                    " is a part of (their run.txt differ)";
            return false;
        }
        const SimPart*& slot = byShard[static_cast<size_t>(p.def.shard - 1)];
        if (slot) {
            error = "shard " + shardName(p.def) + " is given twice (" + slot->name + " and " +
                    p.name + ")";
            return false;
        }
        // slot is a reference, so this fills the entry in byShard.
        slot = &p;
        const std::vector<PlannedAttempt> planned = shardAttempts(p.def);
        if (p.attempts.size() != planned.size()) {
            error = p.name + " holds " + std::to_string(p.attempts.size()) +
                    " attempts, its shard " + shardName(p.def) + " plans " +
                    std::to_string(planned.size());
            return false;
        }
        for (size_t i = 0; i < planned.size(); ++i)
            if (!samePlanned(p.attempts[i], planned[i])) {
                error = p.name + ": attempt " + std::to_string(p.attempts[i].index) +
                        " is not the one its run plans";
                return false;
            }
    }
    for (size_t k = 0; k < byShard.size(); ++k)
        if (!byShard[k]) {
            error = "shard " + std::to_string(k + 1) + "/" + std::to_string(first.shards) +
                    " is missing";
            return false;
        }

    def = first;
    def.shard = def.shards = 1;
    // With shard 1/1 set, the plan covers the whole run and an attempt's index equals its
    // position, which lets the loop below place outcomes by index whatever the order of the parts.
    attempts = planAttempts(def);
    outcomes.assign(attempts.size(), AttemptOutcome{});
    for (const SimPart& p : parts)
        for (size_t i = 0; i < p.attempts.size(); ++i)
            outcomes[p.attempts[i].index] = p.outcomes[i];
    return true;
}
