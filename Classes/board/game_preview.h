// game_preview: a level's board built and started headlessly, exactly as the in-level screen
// starts it — for orvanta-cli, tests and benchmarks.
//
// The record is kept in memory (the player's save is never touched): it gets the level, mode and
// variant; the generator is seeded; in mode 2 the drop-item kinds are drawn as the map's
// level-start panel draws them; then the board is created in a running scene and the frames of
// its start-up sequence run as frames of exactly 1/60 s (what the headless backend runs), so the
// game library needs no backend for it.
#pragma once

#include "game.h"

#include "glint/scene.h"

#include <cstdint>
#include <string>
#include <vector>

// What a board grid shows: '+' cell / '.' hole; the piece kind ('1'-'7' colours, '8' booster,
// '9' drop item, '.' hole); 'T' thick ice / 't' thin ice / '.' none.
enum class BoardGrid { Shape, Types, Ice };

// The board's rows from the top row down, one character per cell, columns left to right.
std::vector<std::string> boardGrid(mGame& board, BoardGrid what);

struct LevelSetup {
    int level = 0;          // 0-104
    int mode = 0;           // 0-2
    int variant = 0;        // 0-4
    uint32_t seed = 1;      // kx_srand seed
    int rows = 0;           // 9-13; 0 = what the in-level screen's layout gives
    int startBooster = 0;   // 1-6: that booster's tip is due, so the start-up introduces it
    bool lookOnly = false;  // the board is only looked at after its start-up (mGame::setLookOnly)
};

// What every start of a level outside the map does before the board is made: the record gets
// the level, mode and variant (and the due tip of `startBooster`), the generator is seeded, and
// in mode 2 the drop-item kinds are drawn as the map's level-start panel draws them.
void applyLevelSetup(const LevelSetup& setup);

class LevelPreview {
  public:
    LevelPreview() = default;
    ~LevelPreview();
    LevelPreview(const LevelPreview&) = delete;
    LevelPreview& operator=(const LevelPreview&) = delete;

    // Builds the board and runs its start-up sequence to the end; false when the board could
    // not be made or did not start within `maxFrames`.
    bool start(const LevelSetup& setup, uint64_t maxFrames = 2000);
    // Builds the board without running a frame (the benchmark runs them).
    bool build(const LevelSetup& setup);

    mGame* board() const { return board_; }
    // Runs n frames of 1/60 s.
    void runFrames(uint64_t n);
    // Frames the start-up took.
    uint64_t startFrames() const { return startFrames_; }

    // The asset pack's folder: ORVANTA_ASSET_DIR, else "assets" beside the binary's folder (the
    // build tree's layout).
    static std::string assetDirectory();

    // The vertical span the in-level screen leaves for the board on the design screen: between
    // the top and bottom bars of its layout (their heights come from the asset pack). False
    // when the pack's bar frames cannot be read.
    static bool screenSpan(int& bottom, int& top);

  private:
    glint::RefPtr<glint::Scene> scene_;
    mGame* board_ = nullptr;
    uint64_t startFrames_ = 0;
};
