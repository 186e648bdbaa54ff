// Captures the framework's platform log while alive, to see which game assertions were reported.
#pragma once

#include "kexovo.h"

#include <string>
#include <vector>

class AssertLog {
  public:
    AssertLog() {
        previous_ = kx_set_platform_log_writer(&AssertLog::write);
        lines().clear();
    }
    ~AssertLog() { kx_set_platform_log_writer(previous_); }
    AssertLog(const AssertLog&) = delete;
    AssertLog& operator=(const AssertLog&) = delete;

    // Number of failed assertions reported from `source` (a fragment such as
    // "Classes/h_class(113):push_back()"); every one when empty.
    int count(const std::string& source = "") const {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find("\xE6\xB5\x8B\xE8\xAF\x95\xE5\x87\xBA\xE9\x94\x99") !=
                    std::string::npos &&  // 测试出错
                l.find(source) != std::string::npos)
                ++n;
        return n;
    }

  private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    static void write(const std::string& utf8) { lines().push_back(utf8); }
    KXPlatformLogWriter previous_ = nullptr;
};
