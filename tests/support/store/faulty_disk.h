// A disk that fails on demand, under every store a test opens: while a FaultyDisk lives it is
// SQLite's default file system, a thin layer over the real one that can refuse reads, refuse
// writes, or hold the store's files to a number of bytes as a small disk would (a write that
// would take them past it fails as on a full disk). The files are real files; only the failures
// are injected, where the system would report them.
//
// Keep it alive longer than every store opened through it (make it a fixture member: members
// outlive TearDown, where the shared store is closed).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class FaultyDisk {
  public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Every read fails with an I/O error.
    void failReads(bool on) { failReads_ = on; }
    // Every write fails with an I/O error.
    void failWrites(bool on) { failWrites_ = on; }
    // The files opened through this disk hold at most `bytes` together; 0 lifts the limit.
    void limitTo(uint64_t bytes) { limit_ = bytes; }
    // What those files hold now.
    uint64_t used() const;

  private:
    struct Layer;
    friend struct Layer;

    std::atomic<bool> failReads_{false};
    std::atomic<bool> failWrites_{false};
    std::atomic<uint64_t> limit_{0};
    mutable std::mutex mutex_;
    std::set<std::string> files_;
    std::unique_ptr<Layer> layer_;
};
