// Glint diagnostics: one place where the engine reports misuse and failures.
//
// Engine code never crashes on a bad call (removing a node that is not a child, an action on a
// released node, a malformed file): it reports through logError/logWarning and carries on with a
// defined result. The sink is replaceable so tests can capture what was reported.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace glint {

enum class LogLevel { Info, Warning, Error };

// Receives every message; the default writes "[glint] <level>: <text>" to standard error.
using LogSink = std::function<void(LogLevel, const std::string&)>;

// Installs a sink and returns the previous one (pass nullptr to restore the default).
LogSink setLogSink(LogSink sink);

void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logMessage(LogLevel level, const char* fmt, va_list args);

}  // namespace glint
