/*
 * Formats GBK text into bounded strings and sends it down one path: logGbk() converts it to wide
 * text, kx_platform_log() turns that into UTF-8, and the current writer receives it. The debug
 * switch is tested in the two debug-log functions, so assertion and summary lines pass it by. A
 * __KXLOG line takes two calls, the first storing the position in globals and the second reading
 * it back.
 */
#include "kx_log.h"

#include <cstdarg>
#include <cstdio>

#include "kx_text.h"

const char* _myfile = nullptr;
int _myline = 0;
int __kx_test_count = 0;
int __kx_pass_count = 0;

namespace {

#define KX_GBK_LOG_PREFIX       \
    "%s(%d):  \xa1\xef\xa1\xef" \
    "KXLOG\xca\xe4\xb3\xf6\xa3\xba"  // ★★KXLOG输出：
#define KX_GBK_ASSERT_FAILED                                                                                  \
    "%s(%d):%s() \xb2\xe2\xca\xd4\xb3\xf6\xb4\xed \xa1\xf6, \xa1\xf6test %d, pass %d\xa1\xf6" /* 测试出错 \
                                                                                                 ■, ■test %d, pass %d■ */
#define KX_GBK_RESULT \
    "\xb6\xcf\xd1\xd4\xbd\xe1\xb9\xfb\xa1\xef  RUN %d, PASS %d, \xa1\xef\xa1\xef%s"  // 断言结果★
#define KX_GBK_PERFECT \
    "\xcd\xea\xc3\xc0\xcd\xa8\xb9\xfd\xa1\xef\xa1\xef  \xa1\xef"  // 完美通过★★  ★
#define KX_GBK_FOUND_ERRORS "\xb7\xa2\xcf\xd6\xb4\xed\xce\xf3"    // 发现错误
#define KX_GBK_ERROR_COUNT " %d \xb8\xf6\xa1\xef\n"               // " %d 个★\n"

// Bounds of the formatted texts; longer ones are cut.
constexpr size_t kLogLineLimit = 32767;
constexpr size_t kAssertLineLimit = 1023;

bool g_debugLog = true;

void writeToStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    // Adds a line break only where one is missing, so __KXLOG lines, which already end in one, are
    // not followed by a blank line.
    if (utf8.empty() || utf8.back() != '\n') std::fputc('\n', stderr);
}

KXPlatformLogWriter g_writer = writeToStderr;

std::string vformat(size_t limit, const char* format, va_list args) {
    // One byte more than the limit, for the terminator that vsnprintf writes.
    std::string out(limit + 1, '\0');
    int n = std::vsnprintf(out.data(), out.size(), format ? format : "", args);
    // n is the length the whole text would have had, not what was stored: with a limit of 1023 and
    // a text of 2000 bytes, n is 2000 and the result is cut to 1023. A formatting error gives a
    // negative n and an empty text.
    out.resize(n < 0 ? 0 : (static_cast<size_t>(n) > limit ? limit : static_cast<size_t>(n)));
    return out;
}

// Declared apart from its definition because GCC does not accept the attribute after the
// declarator of a function definition.
std::string format(size_t limit, const char* fmt, ...) KX_PRINTF_FORMAT(2, 3);
std::string format(size_t limit, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(limit, fmt, args);
    va_end(args);
    return s;
}

void logGbk(const std::string& gbk) { kx_platform_log(kx_gbk_to_wchar(gbk)); }

void logFormatter(const char* fmt, ...) {
    if (!g_debugLog) return;
    va_list args;
    va_start(args, fmt);
    std::string body = vformat(kLogLineLimit, fmt, args);
    va_end(args);
    std::string prefix = format(kLogLineLimit, KX_GBK_LOG_PREFIX, _myfile ? _myfile : "", _myline);
    std::string line = prefix + body;
    // Prefix and body are each bounded, but their sum may exceed the limit; cutting at 32,765
    // leaves room for the two bytes of the line break.
    if (line.size() > kLogLineLimit - 2) line.resize(kLogLineLimit - 2);
    logGbk(line + "\r\n");
}

}  // namespace

void kx_set_debuglog_enable(bool enable) { g_debugLog = enable; }

KXLogFormatter __KXLOG(const char* file, int line) {
    // Stored even while the log is switched off. The formatter reads the position only when it
    // runs, so call the returned pointer at once.
    _myfile = file;
    _myline = line;
    return logFormatter;
}

void __KXLOG2(const char* fmt, ...) {
    if (!g_debugLog) return;
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(kLogLineLimit, fmt, args);
    va_end(args);
    logGbk(text);
}

void __KX_ASSERT(const char* file, int line, const char* function, const void* value) {
    // Counted before the value is tested, so the numbers in a failure line include the failing
    // test itself.
    ++__kx_test_count;
    if (value) {
        ++__kx_pass_count;
        return;
    }
    logGbk(format(kAssertLineLimit, KX_GBK_ASSERT_FAILED, file ? file : "", line,
                  function ? function : "", __kx_test_count, __kx_pass_count));
}

void __KX_RESULT() {
    int t = __kx_test_count, p = __kx_pass_count;
    std::string line =
        format(kLogLineLimit, KX_GBK_RESULT, t, p, t == p ? KX_GBK_PERFECT : KX_GBK_FOUND_ERRORS);
    // With 5 tests and 3 passes the line ends in the error text and a count of 2; with equal
    // counts, 0 and 0 included, it ends in the success text.
    line += t == p ? std::string("\n") : format(kLogLineLimit, KX_GBK_ERROR_COUNT, t - p);
    logGbk(line);
}

void kx_platform_log(const std::wstring& text) {
    if (g_writer) g_writer(kx_wchar_to_utf8(text));
}

KXPlatformLogWriter kx_set_platform_log_writer(KXPlatformLogWriter writer) {
    KXPlatformLogWriter previous = g_writer;
    // Null restores the default writer, so g_writer is never left empty.
    g_writer = writer ? writer : writeToStderr;
    return previous;
}
