// replay_run: recording an attempt's replay while a bot plays it, and playing a replay again
// from its touches alone.
//
//   Replay replay;  AttemptResult r;
//   if (!recordAttempt(screen, attempt, r, replay, error)) ...   // the bot plays, touches kept
//   ReplayedAttempt again;
//   if (!replayAttempt(replay, again, error)) ...                // no bot: the touches play
//   again.hashesMatch
//
// A host that runs its own frames (the window) uses ReplayFeeder: feed() before each frame,
// check() after it, finish() once feed() says the recorded frames have run. One that records
// on its own frames (the page) uses ReplayRecorder: afterFrame() after each, finish() at the
// end.
//
// Both run on the run clock from the replay's first second, on a record in memory, so the
// reshuffle wheel's reseeding and everything else that reads the time happen as recorded.
//
// Depends on: level_session, screen_player, replay_file, state_hash, board_invariants.
#pragma once

#include "board_invariants.h"
#include "level_session.h"
#include "replay_file.h"
#include "screen_player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PageGame;

// Plays one attempt on a fresh session of `screen` as playAttempt does and records its replay.
// The session runs on the run clock (from screen.virtualClockStart, or a fixed second when it
// is 0) and on the record in memory (screen.record, or a new player's). False with the reason
// when the level cannot be opened.
bool recordAttempt(const ScreenDef& screen, const AttemptDef& attempt, AttemptResult& result,
                   Replay& replay, std::string& error);

// Writes down an attempt as it is played on the host's frames: every touch the dispatcher
// receives from its construction on, the state hash every 60 frames and at the end. The caller
// fills the replay's header (level, player, record, clock, window) and runs the frames on the
// run clock.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(Replay& replay);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // After each frame.
    void afterFrame();
    // After the last frame: the frames run, the end's hash and the player's tallies.
    void finish(int moves, int boostersUsed);
    uint64_t frames() const { return frames_; }

  private:
    static void observe(void* self, glint::TouchPhase phase, int id, glint::Point at);
    Replay& replay_;
    uint64_t frames_ = 0;
};

// Sets the view of a window that shows a replay as the recording saw the design canvas: a
// window of the design's aspect shows the whole canvas (ShowAll makes that exact, whatever the
// window's rounding); another shape gets the game's own view, with the room around the canvas
// it had when recorded (the window opens at the recorded size).
void useReplayView(const Replay& replay);

// The screen a replay plays on: its level, window, record and clock.
ScreenDef replayScreen(const Replay& replay);

class ReplayFeeder {
  public:
    explicit ReplayFeeder(const Replay& replay) : replay_(replay) {}

    // Before a frame: the touches that came in before it. False (and nothing fed) once the
    // recorded frames have all run.
    bool feed();
    // After the frame: the board's rules, and every second the state hash against the
    // recording.
    void check();
    // After the last frame: the touches that came in after it, and the end's hash.
    void finish();

    uint64_t framesRun() const { return frames_; }
    bool finished() const { return finished_; }
    // Whether every hash so far matched the recording.
    bool hashesMatch() const { return mismatch_ == 0; }
    // The frame of the first hash that did not match, 0 when all did.
    uint64_t firstMismatch() const { return mismatch_; }
    const BoardInvariants* invariants() const { return invariants_.get(); }

  private:
    void feedUpTo(uint64_t frame);
    void compare(uint64_t recorded);

    const Replay& replay_;
    size_t next_ = 0;
    uint64_t frames_ = 0;
    size_t hashes_ = 0;
    uint64_t mismatch_ = 0;
    bool finished_ = false;
    PageGame* page_ = nullptr;
    std::unique_ptr<BoardInvariants> invariants_;
};

// A replay shown on a host's own frames (the desktop's window, the page): the recording's
// record in memory and its run clock, the feeder stepped around every frame. Once the recorded
// frames have run, the director pauses on the last one, stdout gets "Orvanta Burst replay: N
// frames, hashes match" (or "..., hashes differ from frame F on") and `onEnd` is called.
class ReplayShow {
  public:
    using End = std::function<void(const ReplayFeeder&)>;
    explicit ReplayShow(const Replay& replay, End onEnd = {});
    ~ReplayShow();  // gives the engine the system clock back
    ReplayShow(const ReplayShow&) = delete;
    ReplayShow& operator=(const ReplayShow&) = delete;

    // Before the level's screen is made: the record and the clock of the recording.
    void prepare();
    // Once the screen runs: the frame pumps (the show must outlive the director's frames).
    void install();

  private:
    void beforeFrame();
    void afterFrame();

    const Replay& replay_;
    End onEnd_;
    ReplayFeeder feeder_;
    bool fed_ = false;
};

struct ReplayedAttempt {
    // What the replay's last frame shows; the moves are counted from the touches (countMoves),
    // the boosters pressed come from the file.
    AttemptResult result;
    bool hashesMatch = false;
    uint64_t firstMismatch = 0;  // frame of the first hash that differed, 0 = none
};

// Plays a replay again on a fresh session; false with the reason when the level cannot be
// opened.
bool replayAttempt(const Replay& replay, ReplayedAttempt& out, std::string& error);
