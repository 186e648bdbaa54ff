/*
 * Plays attempts in forked child processes, so a crash in one attempt ends a worker and not the
 * caller. playInWorkers sends each worker one position in the attempts list at a time over a pipe;
 * workerMain plays it through playPlanned and sends back an outcome line. The fork gives each
 * child its own copy of the settings and the list, so a position is enough to name an attempt.
 * Closing a worker's input is the signal to end, and the end of its output tells the caller that
 * it has gone.
 */
#include "sim_workers.h"

#include "level_session.h"
#include "play_setup.h"
#include "screen_player.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// An outcome as one line of text between a worker and the caller; the violation text last,
// with its line breaks and backslashes escaped.
std::string outcomeLine(const AttemptOutcome& o) {
    std::ostringstream s;
    // parseOutcome reads the fields in this same order, so the two must change together. The panel
    // has to be one non-empty word, because the reader splits on spaces.
    s << o.index << ' ' << o.won << ' ' << o.stars << ' ' << o.score << ' ' << o.used << ' '
      << o.budget << ' ' << o.target << ' ' << o.frames << ' ' << o.moves << ' ' << o.reshuffles
      << ' ' << o.boostersUsed << ' ' << o.panel << ' ' << o.violations << ' ';
    // A line break ends the message, so one inside the text must travel as a backslash and an n;
    // backslashes are doubled to keep the two cases apart.
    for (char c : o.firstViolation) {
        if (c == '\\') s << "\\\\";
        else if (c == '\n') s << "\\n";
        else s << c;
    }
    s << '\n';
    return s.str();
}

bool parseOutcome(const std::string& line, AttemptOutcome& o) {
    std::istringstream s(line);
    if (!(s >> o.index >> o.won >> o.stars >> o.score >> o.used >> o.budget >> o.target >>
          o.frames >> o.moves >> o.reshuffles >> o.boostersUsed >> o.panel >> o.violations))
        return false;
    s.get();  // the space before the text
    std::string rest;
    std::getline(s, rest);
    o.firstViolation.clear();
    // Undoes the escaping: a backslash and n become a line break, a backslash before another
    // character yields that character, and a lone one at the end is kept.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            o.firstViolation += rest[i + 1] == 'n' ? '\n' : rest[i + 1];
            ++i;
        } else {
            o.firstViolation += rest[i];
        }
    }
    return true;
}

// A pipe may take only part of the text, so writing goes on from where it stopped, and a call
// interrupted by a signal is repeated. False means the text did not go out in full.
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
    std::string buffer;
    char chunk[256];
    for (;;) {
        const size_t nl = buffer.find('\n');
        if (nl == std::string::npos) {
            const ssize_t n = ::read(in, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            // End of input is the normal way out. _exit skips the exit handlers and stdio buffers
            // copied from the caller, which would otherwise run or be written a second time.
            if (n <= 0) _exit(0);
            buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        // The number ends at the line break, so later lines already in the buffer do not disturb
        // it.
        const size_t at = std::strtoul(buffer.c_str(), nullptr, 10);
        buffer.erase(0, nl + 1);
        if (at >= attempts.size()) _exit(3);
        if (!writeAll(out, outcomeLine(playPlanned(def, attempts[at])))) _exit(0);
    }
}

// The caller's view of one child. Both descriptors are the caller's ends of the pipes, -1 once
// closed; pid goes back to -1 when a child that died during an attempt has been waited for. buffer
// keeps the bytes of an answer whose line break has not arrived yet.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    std::string buffer;
    long inFlight = -1;  // position of the attempt it plays, -1 when idle
};

// Resetting to -1 makes a second close harmless, which the final cleanup relies on.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Makes one pipe each way and forks. The caller then closes its copies of the child's ends: while
// it held the write end of up, a dead worker would never show as end of input. Doing so before the
// next fork also keeps later workers from inheriting them.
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
    // Output still in stdio buffers would be copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The child inherits the caller's ends of the earlier workers' pipes. If it kept them,
        // closing an earlier worker's input in the caller would not reach that worker as end of
        // input, and waiting for it could hang.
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

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

}  // namespace

AttemptOutcome playPlanned(const SimDef& def, const PlannedAttempt& attempt) {
    PlayChoices choices;
    // The plan counts levels from 1 and play from 0, so level 7 is opened as index 6.
    choices.level = LevelSetup{attempt.level - 1, attempt.mode, attempt.variant, attempt.seed};
    choices.bot = def.bot;
    choices.boosters = def.boosters;
    choices.playOn = def.playOn;
    choices.maxFrames = def.maxFrames;
    ScreenDef screen;
    AttemptDef play;
    preparePlay(choices, screen, play);

    AttemptOutcome o;
    o.index = attempt.index;
    LevelSession session;
    std::string error;
    if (!session.open(screen, &error)) {
        // An "error" panel marks an attempt that could not be opened; playInWorkers stops the
        // whole run on it and shows the text kept here.
        o.panel = "error";
        o.firstViolation = error;
        return o;
    }
    const AttemptResult r = playAttempt(session, play);
    o.won = r.won;
    o.stars = r.stars;
    o.score = r.score;
    o.used = r.used;
    o.budget = r.budget;
    o.target = r.target;
    o.frames = r.frames;
    o.moves = r.moves;
    o.reshuffles = r.reshuffles;
    o.boostersUsed = r.boostersUsed;
    o.panel = r.panel;
    o.violations = r.violationCount;
    // Only the first violation's text is carried, while the count covers them all.
    if (!r.violations.empty()) o.firstViolation = r.violations.front();
    return o;
}

// Options are added only where they differ from SimDef's defaults, so the 200000 here must follow
// maxFrames there. Level 7, mode 1 starts as --index 6 --mode 1.
std::string playCommand(const SimDef& def, const PlannedAttempt& a) {
    std::string command = "orvanta-cli play --index " + std::to_string(a.level - 1) + " --mode " +
                          std::to_string(a.mode) + " --variant " + std::to_string(a.variant) +
                          " --seed " + std::to_string(a.seed);
    if (def.bot != BoardBot::Style::Greedy) command += std::string(" --bot ") + botName(def.bot);
    if (def.maxFrames != 200000) command += " --max-frames " + std::to_string(def.maxFrames);
    if (def.boosters) command += " --boosters";
    if (def.playOn) command += " --play-on";
    return command;
}

// out[i] belongs to attempts[i], whichever worker finishes first. On failure out may be partly
// filled, and error says why.
bool playInWorkers(const SimDef& def, const std::vector<PlannedAttempt>& attempts,
                   const WorkerRun& run, std::vector<AttemptOutcome>& out, std::string& error) {
    out.assign(attempts.size(), AttemptOutcome{});
    if (attempts.empty()) return true;
    // A worker that died must not take the caller with it when it is written to.
    struct sigaction ignore {
    }, before{};
    // Writing to a dead worker then fails with an error code instead of a signal. Workers inherit
    // this setting, and the caller's former one is put back at the end, which is why failures
    // below leave the loop rather than return.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);

    std::vector<Worker> workers;
    // At least one worker and no more than there are attempts: 8 jobs for 3 attempts start 3.
    const size_t jobs = std::min(attempts.size(), static_cast<size_t>(std::max(1, run.jobs)));
    bool ok = true;
    for (size_t j = 0; j < jobs && ok; ++j) ok = startWorker(def, attempts, workers, error);

    size_t next = 0, done = 0;
    // Hands out one attempt at a time, so a worker with short attempts simply takes more of them.
    auto give = [&](Worker& w) {
        if (next >= attempts.size()) {
            closeFd(w.toWorker);  // nothing left: the worker ends
            return;
        }
        // Set before the write: if the worker is already dead, its output ends with inFlight still
        // set and the loop below names this attempt. What is sent is the position, not the index;
        // in shard 2/3 position 0 has index 1.
        w.inFlight = static_cast<long>(next);
        if (!writeAll(w.toWorker, std::to_string(next++) + "\n")) closeFd(w.toWorker);
    };
    if (ok)
        for (Worker& w : workers) give(w);

    while (ok && done < attempts.size()) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.fromWorker >= 0) {
                fds.push_back(pollfd{w.fromWorker, POLLIN, 0});
                // Pointers into workers stay valid because the list no longer grows once the start
                // loop is over.
                owners.push_back(&w);
            }
        if (fds.empty()) {
            error = "the workers ended before every attempt was played";
            ok = false;
            break;
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (size_t i = 0; i < fds.size() && ok; ++i) {
            // A hang-up can arrive with answers still in the pipe, so it is read like data until
            // the read returns nothing.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[i];
            char chunk[4096];
            const ssize_t n = ::read(w.fromWorker, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                closeFd(w.fromWorker);
                // A worker with nothing in flight has ended because give closed its input, which
                // is no error.
                if (w.inFlight >= 0) {
                    int status = 0;
                    ::waitpid(w.pid, &status, 0);
                    // Already waited for, so the cleanup must not signal or wait for this pid
                    // again.
                    w.pid = -1;
                    const PlannedAttempt& a = attempts[static_cast<size_t>(w.inFlight)];
                    error = "attempt " + std::to_string(a.index) + " (level " +
                            std::to_string(a.level) + ", mode " + std::to_string(a.mode) +
                            ") stopped its worker (" + howItEnded(status) +
                            "); alone it is: " + playCommand(def, a);
                    ok = false;
                }
                continue;
            }
            w.buffer.append(chunk, static_cast<size_t>(n));
            // One read may bring part of a line; the rest stays in the buffer for the next round.
            for (size_t nl; ok && (nl = w.buffer.find('\n')) != std::string::npos;) {
                AttemptOutcome o;
                const bool parsed = parseOutcome(w.buffer.substr(0, nl + 1), o);
                w.buffer.erase(0, nl + 1);
                const size_t at = static_cast<size_t>(w.inFlight);
                // An answer must come from a busy worker and carry the index of the attempt it was
                // given.
                if (!parsed || w.inFlight < 0 || o.index != attempts[at].index) {
                    error = "a worker answered out of turn";
                    ok = false;
                    break;
                }
                if (o.panel == "error") {
                    error = "attempt " + std::to_string(o.index) + ": " + o.firstViolation;
                    ok = false;
                    break;
                }
                out[at] = o;
                // Cleared before give, so that a worker with no further work counts as idle when
                // its output ends.
                w.inFlight = -1;
                ++done;
                if (run.progress) run.progress(done);
                give(w);
            }
        }
    }

    // Runs after success and failure alike, so no child is left unwaited for. After a failure a
    // worker may still be deep in a long attempt, and SIGTERM spares the wait for it to finish.
    for (Worker& w : workers) {
        closeFd(w.toWorker);
        closeFd(w.fromWorker);
        if (w.pid > 0) {
            if (!ok) ::kill(w.pid, SIGTERM);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
        }
    }
    ::sigaction(SIGPIPE, &before, nullptr);
    return ok;
}
