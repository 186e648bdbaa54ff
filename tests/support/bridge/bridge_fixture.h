// Shared set-up of the bridge tests: the framework-services fixture (private directory as data
// folder and search path, a wall clock the test moves, captured log and boxes) plus a fresh
// user-default store, fresh settings, advert state, share texts and settings callback, and a
// host that records what the framework asked of it and answers from tables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kexovo.h"
#include "services_fixture.h"

// Answers like a host application would and records every call as "method(arg|arg|...)"
// (a null argument as "null").
class RecordingHost : public KXPlatformHost {
  public:
    bool callString(const char* method, const char* arg, std::string* utf8) override;
    void callVoid(const char* method, std::span<const char* const> args) override;
    bool callBoolean(const char* method) override;

    // String answers by method; a method without an entry answers its own name (so every fact
    // is told apart), nullopt answers null.
    std::map<std::string, std::optional<std::string>> strings;
    // Boolean answers by method (false without an entry).
    std::map<std::string, bool> booleans;
    std::vector<std::string> calls;
    // The calls of one method only.
    std::vector<std::string> callsOf(const std::string& method) const;
};

class BridgeTest : public ServicesTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stops the clock t seconds after the test's start (it no longer moves by itself).
    void setClockSeconds(double t);
    // Whether a platform log line holds the fragment.
    bool logged(const std::string& fragment) const;

    RecordingHost host;

  private:
    int64_t base_ = 0;
};
