// sim_workers: playing the attempts of a difficulty run, in worker processes.
//
// The engine's director, the player's record and the framework's generator are process-wide,
// so attempts cannot share a process at the same time: each worker is a process of its own
// (forked from the caller before any of them exists), playing one attempt after another on a
// fresh session each. The caller hands an attempt to whichever worker is free and gathers the
// outcomes by attempt index, so what comes out does not depend on the number of workers.
//
// A worker that dies (a crash, a sanitizer's report) ends the run with an error naming the
// attempt it was playing and the play command that plays it alone.
//
// Depends on: sim_plan, the play set-up and the screen player.
#pragma once

#include "sim_plan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AttemptOutcome {
    uint32_t index = 0;
    bool won = false;
    int stars = 0;
    uint32_t score = 0;
    uint32_t used = 0;
    int budget = 0;
    int target = 0;
    uint64_t frames = 0;
    int moves = 0;
    int reshuffles = 0;
    int boostersUsed = 0;
    std::string panel = "none";
    uint64_t violations = 0;
    std::string firstViolation;  // "" when the board kept its rules

    bool operator==(const AttemptOutcome&) const = default;
};

// Plays one attempt of the plan in this process, as orvanta-cli play plays its seed.
AttemptOutcome playPlanned(const SimDef& def, const PlannedAttempt& attempt);

struct WorkerRun {
    int jobs = 1;
    // Called in the caller's process after each outcome, with the number done so far.
    std::function<void(size_t done)> progress;
};

// Plays `attempts` in `run.jobs` worker processes; the outcomes in the order of `attempts`.
// False with the reason when a worker could not start or died.
bool playInWorkers(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                   const WorkerRun& run, std::vector<AttemptOutcome>& out, std::string& error);

// The play command that plays an attempt alone (for messages and reports).
std::string playCommand(const SimDef& def, const PlannedAttempt& attempt);
