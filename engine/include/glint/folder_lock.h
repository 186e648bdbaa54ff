// Glint folder lock: one process owns a data folder at a time.
//
// Two games on one data folder would each save their own record over the other's. The game
// claims its folder when it starts (claimFolder) and holds the claim until the process ends,
// however it ends: the claim is an exclusive flock on the file kLockFileName in the folder,
// which the system releases with the process, never left behind by a crash or a kill. The
// descriptor is closed on exec and closed in forked helpers (closeInheritedFolderLock), so no
// program the game starts holds the folder after the game is gone. The file holds the owner's
// process id and start time, for the message of the process that finds the folder taken.
//
// Only a program that writes the folder claims it: tools that read a record never do, so they
// never take a folder from a running game.
//
// A browser build has no second process on its storage that a lock could see (its files are
// the page's own, in memory, mirrored to the browser's database), so claiming there always
// succeeds: a documented no-op.
//
// Depends on: POSIX flock (not in the browser build).
#pragma once

#include <string>

namespace glint {

struct FolderClaim {
    bool owned = false;
    std::string lockFile;  // the lock file's path
    // When another process owns the folder: what its lock file says of it ("process 1234,
    // started 2027-01-04 14:03:48"), possibly empty.
    std::string owner;
    // When the claim could not even be tried (no such folder, no rights): why.
    std::string error;
};

// The lock file's name inside a data folder.
inline constexpr const char* kLockFileName = "Orvanta.lock";

// Claims `folder` for this process until it ends; claiming the folder this process owns again
// succeeds at once. One folder per process: claiming another lets the first go.
FolderClaim claimFolder(const std::string& folder);
// Lets the claimed folder go (tests, and a process that hands its folder over).
void releaseFolder();
// In a forked child that does not exec (a helper process): closes the child's copy of the
// lock's descriptor, so the folder goes free when the game ends even while the child lives.
void closeInheritedFolderLock();

}  // namespace glint
