// Glint web storage: the game's data folder in the page, kept in the browser's persistent
// storage (IndexedDB, through Emscripten's IDBFS).
//
// Depends on: Emscripten's file system and IDBFS (behind this header), director.h.
//
// Contract:
// - mountWebDataFolder() reads what IndexedDB holds into the folder before the game starts;
//   ready(true) comes once the folder holds the stored files.
// - Storage that cannot be read (IndexedDB refused, private browsing that forbids it, an error)
//   is not an empty folder: ready(false) comes, and until a read succeeds every access to the
//   folder fails as a file the game may not read does, so the store is Unreadable (a new player
//   plays in memory and nothing is saved over the stored record). The read is tried again every
//   few seconds; once it succeeds the folder holds the stored files and the store reads them.
// - One page of the game owns the folder at a time (the browser's lock on it): a second tab
//   finds it unreadable, as above, until the first is gone, so it never writes its own copy
//   over the first one's progress.
// - Every write into the folder (a store commit, an atomic file write) is written to IndexedDB
//   after the frame in which it happened, never in the middle of one. A write that fails is a
//   warning (logged, and the player told once) and is retried with growing pauses until it
//   works; what the folder holds is never given up. Hiding or leaving the page writes at once.
// - The page reads the state as Module.glint.storage (readable, dirty, writing, failures,
//   error) and can wait for pending writes with Module.glint.storage.settled() (a promise).
#pragma once

#include <string>

namespace glint {

class Director;

using WebDataFolderReady = void (*)(bool readable, void* user);

// Mounts IndexedDB at `folder` (created if missing) and reads it; calls ready once.
void mountWebDataFolder(const std::string& folder, WebDataFolderReady ready, void* user);
// Writes the folder's changes after every frame of `director`; call once after the mount.
void installWebDataFolderPump(Director& director);

}  // namespace glint
