// web_modes: what the page runs in its canvas — the game from its title page, one level (the
// bot may play it, and its attempt may be written down as a replay), or a replay file played
// frame for frame — each an application in the page's window (web_window.h), kept for the
// page's life. The page learns through web_page_hooks.js: the first frame drawn, a replay's
// result, a recorded replay's text, a failure to start.
#pragma once

#include "host_args.h"

// The game from its title page, on the record in the data folder; with `autoplay` the bot
// plays the levels the player opens.
void startTitle(bool autoplay);
// One level on the record in the data folder; with `record` (and the bot) the attempt is
// played on the run clock and written down as a replay.
void startLevel(const LevelOptions& options, bool record);
// A replay file on a record in memory, on its own clock and window shape.
void startReplay(const ReplayOptions& options);
// Tells the page the game could not start (shown instead of the canvas).
void pageFailed(const char* why);
