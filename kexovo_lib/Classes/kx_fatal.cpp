#include "kx_fatal.h"

#include <cstdarg>
#include <cstdio>

#include "glint/director.h"

void __kx_fatal_gbk(const char* format, ...) {
    // The same bound as every box text; kx_msg_gbk would cut it there anyway.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    kx_msg_gbk("", "%s", text);
    glint::Director::instance().end();
}
