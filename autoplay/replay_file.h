// replay_file: one attempt at a level as a small text file — what was played (level, mode,
// variant, seed, the player's settings, the starting record, the run clock's first second, the
// window), every touch with the frame it came before, and a hash of the level's state after
// every 60 frames (one second of play) and at the end. Playing the touches again on the same
// level, record and clock gives the same frames, which the hashes prove.
//
// Format, version 1 (UTF-8 text, one item per line, '#' starts a comment line, blank lines are
// ignored; numbers in decimal, hashes as 16 hex digits):
//
//   orvanta-replay 1
//   level 50                 level index 0-104 (the map's level number minus 1)
//   mode 2                   0 score, 1 ice, 2 drop items
//   variant 1                board shape 0-4
//   seed 3                   the generator's seed (0-4294967295)
//   bot greedy               the player: greedy, random or search
//   boosters no              whether it pressed the booster bar (yes/no)
//   play-on no               whether it took offers to play on (yes/no)
//   max-frames 200000        where it would have stopped
//   clock 1767225600         the run clock's first second (seconds since 1970, UTC)
//   window 768 1280          the window's size in pixels
//   record AAAA...           the starting record, as the store keeps it (Base64)
//   moves 79                 the player's own tallies: moves made, boosters pressed
//   boosters-used 0
//   t 312 down 0 384.5 640   a touch: frames run before it, down/move/up/cancel, finger,
//                            x and y in design points (shortest text that reads back exactly)
//   h 60 0123456789abcdef    the state hash after frame 60 (every multiple of 60, in order)
//   end 7710 0123456789abcdef  frames run and the state hash at the end (after the touches
//                            that came in after the last frame); the last line
//
// The header lines come first, each once, in any order; touches and hashes follow in frame
// order. Anything else is refused with the line number and what is wrong.
//
// Depends on: the level setup, the player record, the engine's touch phases.
#pragma once

#include "board_bot.h"
#include "level/level_setup.h"
#include "record/PlayerRecord.h"
#include "screens/screen_parts.h"

#include "glint/geometry.h"
#include "glint/touch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A touch as the touch dispatcher received it.
struct ReplayTouch {
    uint64_t frame = 0;  // frames run before it came in (at most the replay's frames)
    glint::TouchPhase phase = glint::TouchPhase::Began;
    int id = 0;
    glint::Point at;  // design points

    bool operator==(const ReplayTouch&) const = default;
};

struct Replay {
    static constexpr int kVersion = 1;
    // Frames between two state hashes: a second of play.
    static constexpr uint64_t kHashInterval = 60;

    LevelSetup level;
    BoardBot::Style bot = BoardBot::Style::Greedy;
    bool boosters = false;
    bool playOn = false;
    uint64_t maxFrames = 0;
    int64_t clockStart = 0;
    glint::Size window = screen::kDesignSize;
    PlayerRecord record;
    int moves = 0;
    int boostersUsed = 0;

    std::vector<ReplayTouch> touches;
    std::vector<uint64_t> hashes;  // after frames 60, 120, ... up to `frames`
    uint64_t frames = 0;
    uint64_t endHash = 0;
};

// The moves the touches make, counted as the bots make them: a finger that goes down and comes
// up on a later frame is one move (a drag, a tap on a piece), and a second such tap that goes
// down on the frame right after the first came up is the same move (two taps swap a pair). A
// finger that goes down and up within one frame is a press of a control (a panel's button,
// the booster bar, a piece picked for a booster), not a move.
int countMoves(const std::vector<ReplayTouch>& touches);

// The file's text.
std::string replayText(const Replay& replay);
// Reads a replay's text; false with "line N: what is wrong" in `error`.
bool parseReplay(std::string_view text, Replay& out, std::string& error);

// The file on disk: false with the reason in `error`. Writing goes through a temporary file
// beside it, so a failed write leaves an older file whole.
bool readReplayFile(const std::string& path, Replay& out, std::string& error);
bool writeReplayFile(const std::string& path, const Replay& replay, std::string& error);
