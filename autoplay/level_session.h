// level_session: the in-level screen run headlessly — a fresh director on a window of a given
// shape, the asset pack, the player's record (kept in memory unless asked otherwise) and the
// level opened through the game's one entry (openLevel), stepped frame by frame on a virtual
// clock of exactly 1/60 s. orvanta-cli (play, shot), the tests and the benchmarks use it.
//
//   LevelSession s;
//   if (!s.open(ScreenDef{{0, 0, 0, 7}}, &error)) ...
//   s.frames(600);
//   s.page()->levelClock();
//
// Depends on: the game (PageGame, openLevel, PageData) and the engine's director.
#pragma once

#include "level/level_setup.h"
#include "record/PlayerRecord.h"

#include "glint/geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class PageGame;
class mGame;

struct ScreenDef {
    LevelSetup level;
    glint::Size window{768.f, 1280.f};  // pixels; the 768 x 1280 design shows whole on any shape
    // Leave the saved record alone (everything happens on a record in memory); false plays on
    // the store in the writable directory, as the game does.
    bool memoryOnly = true;
    // With memoryOnly: the record to start from instead of a new player's.
    std::optional<PlayerRecord> record;
    // The wall clock the game reads (lives, the wheel's reseeding, "Try Later!") follows the
    // session's frames from this second on, so a run is the same every time; 0 keeps the clock
    // as it is.
    int64_t virtualClockStart = 0;
};

class LevelSession {
  public:
    LevelSession() = default;
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Builds the screen and runs it (no frame yet); false with a reason when it cannot.
    bool open(const ScreenDef& def, std::string* error = nullptr);
    // The live in-level screen (the newest one after a replay), or null.
    PageGame* page() const;
    mGame* board() const;
    // Runs n frames of 1/60 s.
    void frames(uint64_t n);
    uint64_t frameCount() const { return frames_; }
    // The name of the running scene ("PageGame", "PageFush", ...), or "".
    static std::string runningScreen();

  private:
    uint64_t frames_ = 0;
    bool virtualClock_ = false;
};

// Puts the window shape, the design resolution and the screen geometry in place for a fresh
// director (what a host does at launch); shared by the sessions and the screenshot tool.
void prepareWindow(glint::Size window);
