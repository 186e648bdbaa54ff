// level_entry: the one way into a level for everything but the map — the desktop host's
// --level, orvanta-cli, the tests and the benchmarks.
//
//   KXScene* scene = openLevel(LevelSetup{level, mode, variant, seed});
//   director.runWithScene(scene);          // or kx_replace_scene_from_normal(scene)
//
// The record gets the level, mode and variant, the generator is seeded, the drop-item kinds of
// mode 2 are drawn as the map's level-start panel draws them, and the in-level screen is built
// through its launch steps. Nothing else draws from the generator before the board does, so a
// seed gives the same board here as in orvanta-cli level. The record's other fields (gold,
// jewels, lives, boosters) are the player's own: use PageData::useMemoryOnly() first to leave
// the saved progress alone.
#pragma once

#include "board/game_preview.h"

class KXScene;

// The in-level screen's scene for the level (autoreleased); null when the screen could not be
// built (no board: the asset pack's bars were not found).
KXScene* openLevel(const LevelSetup& setup);
