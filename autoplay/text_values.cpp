/*
 * Turns words into values by exact match, or throws a ValueError that quotes the word.
 */
#include "text_values.h"

#include <charconv>

int64_t wholeNumber(std::string_view w, const char* what, int64_t min, int64_t max) {
    int64_t v = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "12x"; an empty word, a leading plus or an overflow already fails in ec.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || v < min || v > max)
        throw ValueError(std::string(what) + " must be a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ", not '" + std::string(w) + "'");
    return v;
}

bool yesOrNo(std::string_view w, const char* what) {
    if (w == "yes") return true;
    if (w == "no") return false;
    throw ValueError(std::string(what) + " must be yes or no, not '" + std::string(w) + "'");
}

std::string onLine(size_t lineNo, const ValueError& error) {
    return lineNo ? "line " + std::to_string(lineNo) + ": " + error.what() : error.what();
}
