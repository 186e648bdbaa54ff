/*
 * Plays planned attempts in forked worker processes and gathers one outcome for each.
 * playInWorkers sends a worker the position of an attempt through one pipe; the worker plays it
 * with playPlanned and answers through another with a line from outcomeLine, which parseOutcome
 * reads back before the worker is given more. A worker holds one attempt at a time, so when it
 * dies or falls silent the caller knows what was lost and can start another for it. Outcomes are
 * stored by position, so the order in which workers finish does not matter.
 */
#include "sim_workers.h"

#include "level_session.h"
#include "play_setup.h"
#include "screen_player.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <sstream>

namespace {

// A worker says it is alive a few times a second while it plays (looking at the clock once a
// second of play), so that a long or slow attempt (the sanitizers, a loaded machine) is never
// taken for a stall.
constexpr uint64_t kHeartbeatFrames = 60;
constexpr double kHeartbeatSeconds = 0.25;

// An outcome as one line of text between a worker and the caller; the violation text last,
// with its line breaks and backslashes escaped. A line of "+" alone is a sign of life.
std::string outcomeLine(const AttemptOutcome& o) {
    // parseOutcome reads the fields in this same order, so both must change together. The panel is
    // read back as a single word: it must not be empty or contain a space, or the fields after it
    // would shift.
    std::ostringstream s;
    s << o.index << ' ' << o.won << ' ' << o.stars << ' ' << o.score << ' ' << o.used << ' '
      << o.budget << ' ' << o.target << ' ' << o.frames << ' ' << o.moves << ' ' << o.reshuffles
      << ' ' << o.boostersUsed << ' ' << o.panel << ' ' << static_cast<int>(o.endCause) << ' '
      << o.goalReached << ' ' << o.budgetLeft << ' ' << o.specialsMade << ' ' << o.specialsFired;
    for (int n : o.boostersByKind) s << ' ' << n;
    s << ' ' << o.playOns << ' ' << o.violationCount << ' ';
    // A raw line break would end the message early and leave the rest to be read as another
    // answer. Backslashes are doubled so that a backslash followed by n in the text stays distinct
    // from an escaped line break.
    for (char c : o.firstViolation()) {
        if (c == '\\') s << "\\\\";
        else if (c == '\n') s << "\\n";
        else s << c;
    }
    s << '\n';
    return s.str();
}

bool parseOutcome(const std::string& line, AttemptOutcome& o) {
    std::istringstream s(line);
    int cause = 0;
    if (!(s >> o.index >> o.won >> o.stars >> o.score >> o.used >> o.budget >> o.target >>
          o.frames >> o.moves >> o.reshuffles >> o.boostersUsed >> o.panel >> cause >>
          o.goalReached >> o.budgetLeft >> o.specialsMade >> o.specialsFired))
        return false;
    for (int& n : o.boostersByKind)
        if (!(s >> n)) return false;
    // The cause is checked as a plain number before the cast, so no value outside the enum's range
    // gets into an outcome.
    if (!(s >> o.playOns >> o.violationCount) || cause < 0 || cause >= kEndCauses) return false;
    o.endCause = static_cast<EndCause>(cause);
    s.get();  // the space before the text
    std::string rest;
    std::getline(s, rest);
    std::string text;
    // Both characters of an escape are consumed together. Replacing the two kinds in separate
    // passes could take the second half of a doubled backslash for the start of a line break.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            text += rest[i + 1] == 'n' ? '\n' : rest[i + 1];
            ++i;
        } else {
            text += rest[i];
        }
    }
    o.violations.clear();
    if (!text.empty()) o.violations.push_back(text);
    return true;
}

// write may take only part of the text, so the rest is sent again from where it stopped. False
// means the other end is gone or the write failed; part of the text may have been sent by then.
bool writeAll(int fd, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// A worker: reads the positions of its attempts, one per line, and answers each with its
// outcome, until the caller closes its end.
[[noreturn]] void workerMain(const SimDef& def, const std::vector<PlannedAttempt>& attempts, int in,
                             int out) {
    // A read can end in the middle of a line or bring several, so bytes gather here until a line
    // is complete.
    std::string buffer;
    char chunk[256];
    for (;;) {
        const size_t nl = buffer.find('\n');
        if (nl == std::string::npos) {
            const ssize_t n = ::read(in, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            // The end of the pipe is the normal signal to stop. _exit leaves without running the
            // exit handlers and stdio flushing the process inherited from the caller.
            if (n <= 0) _exit(0);
            buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        // The number is a position in `attempts`, not the attempt's index in the plan; in a shard
        // the two differ. The worker's list is the copy it got at the fork, so no attempt has to
        // be sent.
        const size_t at = std::strtoul(buffer.c_str(), nullptr, 10);
        buffer.erase(0, nl + 1);
        if (at >= attempts.size()) _exit(3);
        auto said = std::chrono::steady_clock::now();
        const AttemptOutcome o = playPlanned(def, attempts[at], [out, &said](uint64_t frames) {
            if (frames % kHeartbeatFrames != 0) return;
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - said).count() < kHeartbeatSeconds) return;
            said = now;
            if (!writeAll(out, "+\n")) _exit(0);
        });
        if (!writeAll(out, outcomeLine(o))) _exit(0);
    }
}

using Clock = std::chrono::steady_clock;

// Nothing is released when a Worker is destroyed: the descriptors need closeFd and the process
// needs waitpid. A value of -1 marks what is already closed or reaped.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    std::string buffer;
    long inFlight = -1;  // position of the attempt it plays, -1 when idle
    Clock::time_point heard = Clock::now();
};

// Setting the descriptor to -1 makes a second close harmless. Without it a later call could close
// an unrelated file that had been given the same number.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Adds one idle worker to `workers`; the caller must then give it an attempt. Adding can move the
// vector, so references to its workers do not outlive this call. On failure the pipes opened here
// are closed again.
bool startWorker(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                 std::vector<Worker>& workers, std::string& error) {
    int down[2], up[2];
    if (::pipe(down) != 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        return false;
    }
    if (::pipe(up) != 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    // Text still waiting in stdio buffers would be copied into the child and could be written
    // twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The child inherits the caller's ends of the other workers' pipes. If it kept their write
        // ends open, those workers would not see the end of their input when the caller closes it,
        // and waiting for them would hang.
        for (Worker& w : workers) {
            closeFd(w.toWorker);
            closeFd(w.fromWorker);
        }
        ::close(down[1]);
        ::close(up[0]);
        workerMain(def, attempts, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    Worker w;
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
    workers.push_back(std::move(w));
    return true;
}

// Takes the raw status from waitpid, which holds either a signal or an exit code: a worker that
// left by _exit(3) reads "exit status 3".
std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

std::string attemptName(const PlannedAttempt& a) {
    return "attempt " + std::to_string(a.index) + " (level " + std::to_string(a.level) + ", mode " +
           std::to_string(a.mode) + ")";
}

}  // namespace

// Plays one attempt in the calling process. Workers use it too, with afterFrame as their chance to
// send a sign of life.
AttemptOutcome playPlanned(const SimDef& def, const PlannedAttempt& attempt,
                           std::function<void(uint64_t frames)> afterFrame) {
    PlayChoices choices;
    // The plan counts levels from 1 and the session from 0: level 105 becomes 104.
    choices.level = LevelSetup{.level = attempt.level - 1,
                               .mode = attempt.mode,
                               .variant = attempt.variant,
                               .seed = attempt.seed};
    choices.bot = def.bot;
    choices.effort = def.effort;
    choices.paceMs = def.paceMs;
    choices.boosters = def.boosters;
    choices.playOn = def.playOn;
    choices.maxFrames = def.maxFrames;
    ScreenDef screen;
    AttemptDef play;
    preparePlay(choices, screen, play);
    play.afterFrame = std::move(afterFrame);

    AttemptOutcome o;
    o.index = attempt.index;
    LevelSession session;
    std::string error;
    if (!session.open(screen, &error)) {
        // This panel value marks a session that did not open. playInWorkers ends the whole run on
        // it instead of counting it as a loss.
        o.panel = "error";
        o.violations.assign(1, error);
        return o;
    }
    // Only the AttemptResult part is assigned, so the index set above stays.
    static_cast<AttemptResult&>(o) = playAttempt(session, play);
    // Only the first violation is kept, as the line between worker and caller carries only one; an
    // outcome has the same form with or without a worker.
    o.violations.resize(std::min<size_t>(o.violations.size(), 1));
    return o;
}

// Gives the command that plays this attempt alone. Options appear only where the def differs from
// the defaults, so the values compared here must match SimDef's. The pace is turned from
// milliseconds into seconds: 250 becomes "--pace 0.25".
std::string playCommand(const SimDef& def, const PlannedAttempt& a) {
    std::string command = "orvanta-cli play --index " + std::to_string(a.level - 1) + " --mode " +
                          std::to_string(a.mode) + " --variant " + std::to_string(a.variant) +
                          " --seed " + std::to_string(a.seed);
    if (def.bot != BoardBot::Style::Greedy) command += std::string(" --bot ") + styleName(def.bot);
    if (def.bot == BoardBot::Style::Search && def.effort != kDefaultEffort)
        command += " --effort " + std::to_string(def.effort);
    if (def.paceMs != 0) {
        char pace[32];
        std::snprintf(pace, sizeof pace, " --pace %g", def.paceMs / 1000.0);
        command += pace;
    }
    if (def.maxFrames != 200000) command += " --max-frames " + std::to_string(def.maxFrames);
    if (def.boosters) command += " --boosters";
    if (def.playOn) command += " --play-on";
    return command;
}

// On success `out` holds the outcome of attempts[i] at i. On failure `error` has the reason, and
// the entries not yet answered are still default outcomes.
bool playInWorkers(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                   const WorkerRun& run, std::vector<AttemptOutcome>& out, std::string& error) {
    out.assign(attempts.size(), AttemptOutcome{});
    if (attempts.empty()) return true;
    // A worker that died must not take the caller with it when it is written to.
    struct sigaction ignore {
    }, before{};
    // With the signal ignored, a write to a closed pipe fails and writeAll returns false. Workers
    // inherit the setting at the fork, so they too leave by their own _exit when the caller is
    // gone.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);

    std::vector<Worker> workers;
    // At least one worker and no more than there are attempts: 8 jobs for 3 attempts start 3, and
    // 0 jobs start 1.
    const size_t jobs = std::min(attempts.size(), static_cast<size_t>(std::max(1, run.jobs)));
    bool ok = true;
    for (size_t j = 0; j < jobs && ok; ++j) ok = startWorker(def, attempts, workers, error);

    // Attempts to play again (their worker was lost) go before the ones not begun.
    std::deque<size_t> again;
    // Counted per attempt, not per worker, so an attempt that keeps killing its workers ends the
    // run, while losses spread over different attempts do not.
    std::vector<uint8_t> losses(attempts.size(), 0);
    size_t next = 0, done = 0;
    auto give = [&](Worker& w) {
        size_t at;
        if (!again.empty()) {
            at = again.front();
            again.pop_front();
        } else if (next < attempts.size()) {
            at = next++;
        } else {
            closeFd(w.toWorker);  // nothing left: the worker ends
            return;
        }
        w.inFlight = static_cast<long>(at);
        // The stall clock starts with the attempt, so time before it is not held against the
        // worker.
        w.heard = Clock::now();
        // A failed write is not treated as a loss here. The attempt stays in flight, and the end
        // of the worker's output pipe then leads to lose().
        if (!writeAll(w.toWorker, std::to_string(at) + "\n")) closeFd(w.toWorker);
    };
    // The worker is gone (it died, or it was ended for saying nothing): its attempt is played
    // again by a new worker once; a second loss ends the run.
    auto lose = [&](Worker& w, const std::string& how) {
        closeFd(w.toWorker);
        closeFd(w.fromWorker);
        // The process is reaped here only if the caller has not done it already: the read loop
        // does so first, to learn how the worker ended.
        if (w.pid > 0) {
            int status = 0;
            ::waitpid(w.pid, &status, 0);
            w.pid = -1;
        }
        // An idle worker that ends has run out of work, so there is nothing to replay.
        if (w.inFlight < 0) return;
        const size_t at = static_cast<size_t>(w.inFlight);
        w.inFlight = -1;
        const PlannedAttempt& a = attempts[at];
        if (++losses[at] >= 2) {
            error =
                attemptName(a) + " " + how + " a second time; alone it is: " + playCommand(def, a);
            ok = false;
            return;
        }
        if (run.lost) run.lost(attemptName(a) + " " + how + "; it is played again");
        again.push_back(at);
        // `w` must not be used from here on, because startWorker may move the vector; the new
        // worker is reached through back().
        if (startWorker(def, attempts, workers, error)) give(workers.back());
        else ok = false;
    };
    if (ok)
        for (size_t j = 0; j < workers.size(); ++j) give(workers[j]);

    while (ok && done < attempts.size()) {
        std::vector<pollfd> fds;
        std::vector<size_t> owners;
        // Rebuilt in each round, since workers come and go. `owners` maps each poll entry back to
        // its worker.
        for (size_t j = 0; j < workers.size(); ++j)
            if (workers[j].fromWorker >= 0) {
                fds.push_back(pollfd{workers[j].fromWorker, POLLIN, 0});
                owners.push_back(j);
            }
        if (fds.empty()) {
            error = "the workers ended before every attempt was played";
            ok = false;
            break;
        }
        // The wait ends after half a second even when no worker speaks, so the stall check below
        // still gets its turn.
        if (::poll(fds.data(), fds.size(), 500) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (size_t i = 0; i < fds.size() && ok; ++i) {
            // workers may grow while this loop replaces one: reach them by index.
            const size_t j = owners[i];
            // A hang-up is handled by reading as well: answers still in the pipe come out first,
            // and only then does read return 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = ::read(workers[j].fromWorker, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                int status = 0;
                const pid_t pid = workers[j].pid;
                if (pid > 0) ::waitpid(pid, &status, 0);
                workers[j].pid = -1;
                lose(workers[j], "stopped its worker (" + howItEnded(status) + ")");
                continue;
            }
            workers[j].heard = Clock::now();
            workers[j].buffer.append(chunk, static_cast<size_t>(n));
            // One read may hold several signs of life and an answer, or just part of a line, which
            // stays in the buffer for the next round.
            for (size_t nl; ok && (nl = workers[j].buffer.find('\n')) != std::string::npos;) {
                const std::string line = workers[j].buffer.substr(0, nl + 1);
                workers[j].buffer.erase(0, nl + 1);
                if (line == "+\n") continue;
                AttemptOutcome o;
                const bool parsed = parseOutcome(line, o);
                const long inFlight = workers[j].inFlight;
                // The answer must carry the plan index of the attempt this worker was given.
                // Otherwise an outcome would be stored under the wrong attempt.
                if (!parsed || inFlight < 0 ||
                    o.index != attempts[static_cast<size_t>(inFlight)].index) {
                    error = "a worker answered out of turn";
                    ok = false;
                    break;
                }
                if (o.panel == "error") {
                    error = "attempt " + std::to_string(o.index) + ": " + o.firstViolation();
                    ok = false;
                    break;
                }
                const size_t at = static_cast<size_t>(inFlight);
                out[at] = o;
                workers[j].inFlight = -1;
                ++done;
                // Called in the order attempts finish, which need not be plan order; `at` tells
                // which one it is.
                if (run.outcome) run.outcome(at, o);
                if (run.progress) run.progress(done);
                give(workers[j]);
            }
        }
        // A worker that has said nothing for too long is ended, and its attempt goes on anew.
        const Clock::time_point now = Clock::now();
        for (size_t j = 0; ok && j < workers.size(); ++j) {
            Worker& w = workers[j];
            // Idle and reaped workers are passed over. A replacement added during this loop was
            // heard from after `now` was taken, so its silence comes out negative and it is not
            // ended by mistake.
            if (w.pid <= 0 || w.inFlight < 0 ||
                std::chrono::duration<double>(now - w.heard).count() < run.stallSeconds)
                continue;
            ::kill(w.pid, SIGKILL);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", run.stallSeconds);
            lose(w, std::string("made no progress for ") + seconds + " s (its worker was ended)");
        }
    }

    // After success the workers are idle, and closing their input lets them leave by themselves.
    // After a failure some may still be playing, so they are killed rather than waited for. Either
    // way each is reaped, so no finished process is left behind.
    for (Worker& w : workers) {
        closeFd(w.toWorker);
        closeFd(w.fromWorker);
        if (w.pid > 0) {
            // A stopped worker would never see the end of its pipe.
            if (!ok) ::kill(w.pid, SIGKILL);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
        }
    }
    ::sigaction(SIGPIPE, &before, nullptr);
    return ok;
}
