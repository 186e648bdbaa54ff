// data_folder: where the desktop game keeps the player's record and the store — the folder
// --data-dir names (made when missing), else ORVANTA_WRITABLE_DIR, else the user's writable
// folder that SDL names for the game (its pref path; an empty or relative XDG_DATA_HOME counts
// as unset, as the XDG rules say) — and the claim of that folder for this game.
#pragma once

#include <string>

// Makes the folder the engine's writable path: `asked` (from --data-dir) when given, else the
// environment's or the user's. 0 when that worked, else the exit code (after a message on
// stderr).
int useDataFolder(const std::string& asked);

// Claims the data folder for this game (glint/folder_lock.h). When another game owns it, this
// one reads the record but saves nothing (the store refuses its writes, the title page says
// so), and the log names the other game. When no claim can be tried the game goes on: a folder
// it cannot write is the store's to report.
void claimDataFolder();
