#include "kx_fatal.h"

#include <cstdarg>
#include <cstdio>

#include "glint/director.h"

void __kx_fatal_gbk(const char* english, const char* format, ...) {
    // The same bound as every box text; kx_msg_gbk would cut it there anyway.
    char text[1024];
    char line[512];
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    // The analyzer loses track of `args` across va_copy; both lists are started above.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    std::vsnprintf(text, sizeof text, format ? format : "", args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(line, sizeof line, english ? english : "", again);
#pragma GCC diagnostic pop
    va_end(again);
    va_end(args);
    // The framework's own words, then the English ones (GBK is ASCII in its first half).
    kx_msg_gbk(kKXFatalTitle, "%s\n%s", text, line);
    glint::Director::instance().endWithFailure(1);
}
