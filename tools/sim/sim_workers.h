// sim_workers: playing the attempts of a difficulty run, in worker processes.
//
// The engine's director, the player's record and the framework's generator are process-wide,
// so attempts cannot share a process at the same time: each worker is a process of its own
// (forked from the caller before any of them exists), playing one attempt after another on a
// fresh session each. The caller hands an attempt to whichever worker is free and gathers the
// outcomes by attempt index, so what comes out does not depend on the number of workers.
//
// A worker that dies (a crash, a sanitizer's report, a kill) is replaced and the attempt it was
// playing is played again once, by the new worker; a worker that says nothing for stallSeconds
// (stopped, hung) is ended and treated the same. Workers speak every few seconds of play, so
// a long attempt is not taken for a stall. Only a second loss of the same attempt ends the run,
// with an error naming it and the play command that plays it alone; what was played before
// has gone to the outcome call-back by then.
//
// Depends on: sim_plan, the play set-up and the screen player.
#pragma once

#include "screen_player.h"
#include "sim_plan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One attempt of a run: its index in the plan and what play reports for it, of whose
// violations only the first is kept (violationCount counts them all).
struct AttemptOutcome : AttemptResult {
    uint32_t index = 0;

    bool operator==(const AttemptOutcome&) const = default;
    // The first violation, "" when the board kept its rules.
    std::string firstViolation() const { return violations.empty() ? "" : violations.front(); }
};

// Plays one attempt of the plan in this process, as orvanta-cli play plays its seed
// (afterFrame, when given, after every frame with the frames run so far).
AttemptOutcome playPlanned(const SimDef& def, const PlannedAttempt& attempt,
                           std::function<void(uint64_t frames)> afterFrame = {});

struct WorkerRun {
    int jobs = 1;
    // Seconds a worker may say nothing before it counts as lost.
    double stallSeconds = 120;
    // Called in the caller's process after each outcome, with the number done so far.
    std::function<void(size_t done)> progress;
    // Called with each outcome as it ends (its position in `attempts`): a run's journal.
    std::function<void(size_t position, const AttemptOutcome& outcome)> outcome;
    // Called when a worker was lost and its attempt goes to a new one (the reason, for logs).
    std::function<void(const std::string& what)> lost;
};

// Plays `attempts` in `run.jobs` worker processes; the outcomes in the order of `attempts`.
// False with the reason when a worker could not start, or an attempt lost its worker twice.
bool playInWorkers(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                   const WorkerRun& run, std::vector<AttemptOutcome>& out, std::string& error);

// The play command that plays an attempt alone (for messages and reports).
std::string playCommand(const SimDef& def, const PlannedAttempt& attempt);
