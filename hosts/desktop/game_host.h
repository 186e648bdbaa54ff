// game_host: `orvanta` without a mode opens the game as a player gets it — the title page, the
// map, the levels, the shop — in a resizable window that keeps the 768 x 1280 design's layout.
//
// The player's record and the store live in the data folder (data_folder.h). Losing focus or being
// minimised pauses the game and its sound (the application's background hook); coming back resumes
// it. A scripted run (--frames N) keeps running without focus, so several can share one display.
//
// ORVANTA_CLOCK_OFFSET=SECONDS moves the game's wall clock (lives come back on it) for QA.
#pragma once

#include "host_args.h"

// Runs the game in the window; the exit code.
int runGame(const GameOptions& options);
