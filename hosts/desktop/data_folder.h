// data_folder: where the desktop game keeps the player's record and the store — the folder
// --data-dir names (made when missing), else ORVANTA_WRITABLE_DIR, else the user's writable
// folder that SDL names for the game (its pref path).
#pragma once

#include <string>

// Makes the folder the engine's writable path: `asked` (from --data-dir) when given, else the
// environment's or the user's. 0 when that worked, else the exit code (after a message on
// stderr).
int useDataFolder(const std::string& asked);
