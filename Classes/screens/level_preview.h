// level_preview: a level's board built and started headlessly, exactly as the in-level screen
// starts it, but without the screen around it — for orvanta-cli, tests and benchmarks.
//
// The record is kept in memory (the player's save is never touched): the level entry's set-up
// runs (level_entry.h: the generator seeded, the drop-item kinds drawn), then the board is
// created in a running scene and the frames of its start-up sequence run as frames of exactly
// 1/60 s (what the headless backend runs), so the game library needs no backend for it. The
// preview stands in for the screen as the board's listener: it shows the reshuffle wheel when
// no move is left, and drops the board's other reports.
#pragma once

#include "board/board_grid.h"
#include "board/game.h"
#include "level/level_setup.h"

#include "glint/scene.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelPreview : private QuietListener {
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

    // The vertical span the in-level screen leaves for the board on the design screen: between
    // the top and bottom bars of its layout (their heights come from the asset pack). False
    // when the pack's bar frames cannot be read.
    static bool screenSpan(int& bottom, int& top);

  private:
    // Of the board's reports only a dead board shows a page (the reshuffle wheel).
    void boardDead() override;

    glint::RefPtr<glint::Scene> scene_;
    mGame* board_ = nullptr;
    uint64_t startFrames_ = 0;
};
