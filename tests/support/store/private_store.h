// A private writable directory, and so a private user-default store, for each test: named after
// the process and the test, emptied before and removed after, with the shared store closed on
// both sides so no test sees another's keys.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "glint/file_utils.h"
#include "glint/user_default.h"

class PrivateStoreTest : public ::testing::Test {
  public:
    explicit PrivateStoreTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (prefix_ + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        glint::UserDefault::closeShared();
        glint::FileUtils::shared().setWritablePath(dir_.string());
    }
    void TearDown() override {
        glint::UserDefault::closeShared();
        std::filesystem::remove_all(dir_);
    }

  protected:
    std::filesystem::path dir_;

  private:
    std::string prefix_;
};
