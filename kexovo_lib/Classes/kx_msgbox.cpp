#include <cstdarg>
#include <cstdio>
#include <string>

#include "glint/message_box.h"
#include "kx_log.h"
#include "kx_random.h"
#include "kx_text.h"

namespace {

// A formatted box text holds at most this many bytes; longer ones are cut.
constexpr size_t kBoxTextLimit = 1023;
// A box that comes this many microseconds or less after the last shown one is only logged: the
// window closes 500,000 us after the shown box's time plus 1 us.
constexpr int64_t kSuppressMicros = 500001;

bool g_shownBefore = false;
int64_t g_lastBox = 0;

std::string vformat(const char* format, va_list args) {
    char buf[kBoxTextLimit + 1];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    if (n < 0) return std::string();
    return std::string(
        buf, static_cast<size_t>(n) > kBoxTextLimit ? kBoxTextLimit : static_cast<size_t>(n));
}

void showUtf8(const char* title, const std::string& text) {
    // The log line carries the formatted text (not the format), so every box can be traced.
    __KXLOG2("msgbox title=%s, text=%s", kx_utf8_to_gbk(title).c_str(),
             kx_utf8_to_gbk(text).c_str());
    // A flag, not a time of 0, says whether a box was shown: a clock that stands still within
    // a frame (headless runs) must suppress like one that moves.
    int64_t now = kx_now();
    if (g_shownBefore) {
        int64_t since = now - g_lastBox;
        if (since >= 0 && since <= kSuppressMicros) return;
    }
    g_shownBefore = true;
    g_lastBox = now;
    glint::showMessageBox(title, text);
}

}  // namespace

void kx_msg_utf8(const char* title, const char* format, ...) {
    if (!title) title = "NULL";
    if (!format) format = "NULL";
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    showUtf8(title, text);
}

void kx_msg_gbk(const char* title, const char* format, ...) {
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        text = vformat(format, args);
        va_end(args);
    } else {
        text = "NULL";
    }
    showUtf8(kx_gbk_to_utf8(title ? title : "").c_str(), kx_gbk_to_utf8(text));
}

void kx_msg_utf8(const char* text) { kx_msg_utf8(text, "%s", text ? text : "NULL"); }

void kx_msg_gbk(const char* text) { kx_msg_gbk(text, "%s", text ? text : ""); }
