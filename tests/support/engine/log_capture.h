// Collects what the engine logs while alive, so a test can see which warnings and errors an
// operation reported; the previous sink comes back afterwards.
#pragma once

#include "glint/log.h"

#include <string>
#include <vector>

namespace glint_test {

class LogCapture {
  public:
    LogCapture() {
        previous_ = glint::setLogSink([this](glint::LogLevel level, const std::string& text) {
            entries.push_back({level, text});
        });
    }
    ~LogCapture() { glint::setLogSink(previous_); }

    bool contains(glint::LogLevel level, const std::string& fragment) const {
        for (const auto& e : entries)
            if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    struct Entry {
        glint::LogLevel level;
        std::string text;
    };
    std::vector<Entry> entries;

  private:
    glint::LogSink previous_;
};

}  // namespace glint_test
