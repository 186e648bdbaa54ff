#include "h_class.h"

#include "glint/log.h"

#include <cstdio>

namespace {
int g_reports = 0;
char g_last[256] = "";
}  // namespace

void h_assert(const char* source, const char* function, int line) {
    ++g_reports;
    std::snprintf(g_last, sizeof g_last, "%s function:%s line:%d", source, function, line);
    glint::logError("Assert error: %s", g_last);
}

int h_assert_count() { return g_reports; }

const char* h_assert_last() { return g_last; }

const POS& POS::Zero() {
    static const POS zero;
    return zero;
}
