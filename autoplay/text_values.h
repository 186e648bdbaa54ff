// text_values: the values of the tools' small text files (replays, a difficulty run's files),
// read strictly: the whole word must be the value, or ValueError says what is wrong with it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// What is wrong with a value, as a message that names it ("runs must be a whole number ...").
class ValueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A whole number from min to max; `what` names it in the error.
int64_t wholeNumber(std::string_view word, const char* what, int64_t min, int64_t max);
// "yes" or "no".
bool yesOrNo(std::string_view word, const char* what);

// The error's message, after "line N: " when the line is known (N > 0).
std::string onLine(size_t lineNo, const ValueError& error);

// Calls line(number, text) for each line of `text` (counted from 1, without its "\n" or "\r\n").
template <class F>
void forEachLine(std::string_view text, F line) {
    size_t at = 0, n = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view l = text.substr(at, nl - at);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line(++n, l);
        at = nl + 1;
    }
}
