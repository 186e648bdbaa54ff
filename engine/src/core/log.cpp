/*
 * Formats printf-style messages and passes them to the installed sink, or to stderr when there is
 * none. The sink is shared by all threads and guarded by one mutex.
 */
#include "glint/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace glint {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

// Returns the old sink so the caller can put it back later. An empty sink restores output to
// stderr.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void logMessage(LogLevel level, const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real one.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    LogSink sink;
    {
        // The sink is copied under the lock but called outside it; a sink that logs or calls
        // setLogSink() would otherwise deadlock on the mutex.
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(level, text);
    } else {
        std::fprintf(stderr, "[glint] %s: %s\n", levelName(level), text.c_str());
    }
}

#define GLINT_LOG_FN(name, level)     \
    void name(const char* fmt, ...) { \
        va_list args;                 \
        va_start(args, fmt);          \
        logMessage(level, fmt, args); \
        va_end(args);                 \
    }

GLINT_LOG_FN(logInfo, LogLevel::Info)
GLINT_LOG_FN(logWarning, LogLevel::Warning)
GLINT_LOG_FN(logError, LogLevel::Error)

#undef GLINT_LOG_FN

}  // namespace glint
