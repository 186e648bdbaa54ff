// A private store for each test (PrivateStoreTest) that a second process shares: the
// record_store_tool program saves and reads back records through the real PageData there, so a
// test can save in one process and load in another, or kill a process in the middle of saving.
// Linking support_record_store also builds the tool.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "private_store.h"
#include "record/PlayerRecord.h"
#include "record_pattern.h"

class RecordStoreTest : public PrivateStoreTest {
  public:
    explicit RecordStoreTest(std::string prefix) : PrivateStoreTest(std::move(prefix)) {}

    // Starts the tool (see record_store_tool.cpp for its commands) on the test's store; its
    // standard output goes to `outFile`.
    pid_t start(const std::vector<std::string>& args, const std::string& outFile);
    // Runs the tool to its end, expecting success; its standard output.
    std::string run(const std::vector<std::string>& args);
    // The record another process loads from the store.
    PlayerRecord loadedElsewhere();
    // Stores `n` bytes of a pattern as the record blob, as an older or damaged build might.
    void storeBlob(int n);

    // The store's file in the test's folder.
    std::string storePath() const;
    // Saves the record pattern k as the game does (PageData), and closes the store.
    void saveRecord(uint32_t k);
    // The pattern of the record on disk, read past PageData (0: no saved pattern there).
    uint32_t patternOnDisk();
};
