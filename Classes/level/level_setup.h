// level_setup: which level to play and how, as one value handed from whoever opens the level
// (the map's level-start panel through the record, the desktop host's --level, orvanta-cli, the
// tests) through the level entry to the in-level screen and the board.
#pragma once

#include <cstdint>

struct PlayerRecord;

struct LevelSetup {
    int level = 0;          // 0-104
    int mode = 0;           // 0-2
    int variant = 0;        // 0-4
    uint32_t seed = 1;      // kx_srand seed
    int rows = 0;           // 9-13; 0 = what the in-level screen's layout gives
    int startBooster = 0;   // 1-6: that booster's tip is due, so the start-up introduces it
    bool lookOnly = false;  // the board is only looked at after its start-up (mGame::setLookOnly)

    // The level the record names (the map's level-start panel wrote it), every value brought
    // into its range: a damaged record gives a playable level, never an out-of-range index.
    static LevelSetup ofRecord(const PlayerRecord& record);
    // This set-up with mode (0-2), level (0-104) and variant (0-4) brought into range.
    LevelSetup inRange() const;
};
