// data_folder: where the desktop game keeps the player's record and the store — the folder
// --data-dir names (made when missing), else ORVANTA_WRITABLE_DIR, else the user's writable
// folder that SDL names for the game (its pref path).
#pragma once

// Takes `--data-dir DIR` out of the arguments and makes the folder the engine's writable path.
// 0 when that worked, else the exit code (after a message on stderr).
int takeDataFolder(int& argc, char** argv);
