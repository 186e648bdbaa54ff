// The store seen from another process, as another user would see it, or on a small disk: each
// helper forks, runs `body` in the child and returns the child's exit status (body's result), or
// -1 when it did not exit normally. The child ends with _exit: no destructor or exit hook runs,
// so what the parent finds afterwards is exactly what reached the disk. A body that finds a fault
// says so on stderr and returns non-zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

int runInChild(const std::function<int()>& body);

// With the rights of a user who owns none of the test's files: root (which ignores file modes)
// drops to "nobody" in the child; any other user makes `folder` and the files in it read-only
// for the child's run and gives them back their modes afterwards.
int runAsOtherUser(const std::string& folder, const std::function<int()>& body);

// On a disk of `bytes`: a tmpfs of that size mounted on `folder` in a mount namespace of the
// child's own (gone with the child). kNoSmallDisk when this system lets no test mount one.
constexpr int kNoSmallDisk = -2;
int runOnSmallDisk(const std::string& folder, uint64_t bytes, const std::function<int()>& body);
