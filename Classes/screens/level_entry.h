// level_entry: the one way into a level for everything but the map — the desktop host's
// --level, orvanta-cli, the tests and the benchmarks.
//
//   KXScene* scene = openLevel({.level = 20, .mode = 1, .variant = 3, .seed = 7});
//   director.runWithScene(scene);          // or kx_replace_scene_from_normal(scene)
//
// The record gets the level, mode and variant (as the map's level-start panel gives them), the
// generator is seeded, the drop-item kinds of mode 2 are drawn as that panel draws them, and
// the in-level screen is built through its launch steps for the set-up itself: the screen and
// its board take the level from the value, never back from the record. Nothing else draws from the
// generator before the board does, so a seed gives the same board here as in orvanta-cli level. The
// record's other fields (gold, jewels, lives, boosters) are the player's own: use
// PageData::useMemoryOnly() first to leave the saved progress alone.
#pragma once

#include "level/level_setup.h"

class KXScene;

// What every start of a level outside the map does before the board is made: the record gets
// the level, mode and variant (and the due tip of `startBooster`), the generator is seeded, and
// in mode 2 the drop-item kinds are drawn as the map's level-start panel draws them.
void applyLevelSetup(const LevelSetup& setup);

// The in-level screen's scene for the level (autoreleased); null when the screen could not be
// built (no board: the asset pack's bars were not found).
KXScene* openLevel(const LevelSetup& setup);
