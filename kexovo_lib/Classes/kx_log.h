// kexovo diagnostics: the debug log, message boxes with burst suppression, counting assertions
// and the platform log they all end in.
//
// Framework texts are GBK, so log lines are converted from GBK before they reach the platform
// log (UTF-8 there). Message boxes take UTF-8 (kx_msg_utf8) or GBK (kx_msg_gbk) text; a box that
// comes 0.5 s or less after the previous one is only logged, so a burst of errors shows one box.
// Formatted texts are bounded (a log line 32,767 bytes, a box text or assertion line 1,023) and
// cut, never overrun, beyond that.
//
// Main thread only: the position, counters and last box time are unguarded globals.
#pragma once

#include <string>

#define KX_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

// ---------------------------------------------------------------------------------------------
// Debug log

// Gates __KXLOG and __KXLOG2 (on at start); assertion lines are written regardless.
void kx_set_debuglog_enable(bool enable);

// Source position of the next __KXLOG line.
extern const char* _myfile;
extern int _myline;

// Takes (format, ...) and writes "file(line):  <prefix>text\r\n" to the platform log.
typedef void (*KXLogFormatter)(const char* format, ...) KX_PRINTF_FORMAT(1, 2);
// Records the position and returns the formatter: __KXLOG(__FILE__, __LINE__)("x=%d", x).
KXLogFormatter __KXLOG(const char* file, int line);
// Writes the formatted GBK text to the platform log as it is (no prefix, no line break).
void __KXLOG2(const char* format, ...) KX_PRINTF_FORMAT(1, 2);

// ---------------------------------------------------------------------------------------------
// Message boxes

// Shows the engine's message box with a UTF-8 title and formatted text (null counts as "NULL"),
// unless one was shown 0.5 s ago or less; logs every call either way.
void kx_msg_utf8(const char* title, const char* format, ...) KX_PRINTF_FORMAT(2, 3);
// The same with GBK title (null counts as empty) and format, converted to UTF-8.
void kx_msg_gbk(const char* title, const char* format, ...) KX_PRINTF_FORMAT(2, 3);
// The text as title and as body.
void kx_msg_utf8(const char* text);
void kx_msg_gbk(const char* text);

// ---------------------------------------------------------------------------------------------
// Counting assertions

extern int __kx_test_count;
extern int __kx_pass_count;

// Counts a test; a null value fails it and writes the failure line to the platform log.
void __KX_ASSERT(const char* file, int line, const char* function, const void* value);
// Writes the summary "RUN t, PASS p" line to the platform log.
void __KX_RESULT();

// ---------------------------------------------------------------------------------------------
// Platform log

// Writes one line of wide text to the platform log (as UTF-8; standard error on the desktop).
void kx_platform_log(const std::wstring& text);

// Where platform log lines go; the default writes them to standard error. Tests and tools put
// their own here to capture or silence the log. Returns the previous writer.
typedef void (*KXPlatformLogWriter)(const std::string& utf8);
KXPlatformLogWriter kx_set_platform_log_writer(KXPlatformLogWriter writer);
