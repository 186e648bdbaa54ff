// level_scene: `orvanta --level L M V S` opens the game window on the in-level screen of level
// L (0-based), mode M (0 score, 1 ice, 2 drop items), variant V (0-4) and seed S, on the
// player's own record (gold, jewels, lives, boosters) and with sound. `--bot` lets the greedy
// bot play the attempt through touches (`--boosters` lets it press the booster bar too).
#pragma once

#include "host_args.h"

// Runs the level in the window; the exit code.
int runLevel(const LevelOptions& options);
