// Shared set-up of the framework-services tests: a private directory on the search paths and
// as writable directory, a wall clock the test moves, and capture of the platform log and of
// the message boxes that reach the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "glint/message_box.h"

class ServicesTest : public ::testing::Test {
  public:
    // Every platform log line since the test began.
    static std::vector<std::string>& logLines();
    // The wall clock in microseconds; by default it advances one second per reading, so boxes
    // are not suppressed unless a test holds it still.
    static int64_t clockNow;
    static int64_t clockStep;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the test directory and returns its full path.
    std::string writeFile(const std::string& name, const std::string& bytes);
    // The boxes shown since the test began, as "title|text".
    std::vector<std::string> boxes() const;
    std::filesystem::path dir;
};
