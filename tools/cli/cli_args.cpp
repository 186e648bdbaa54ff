/*
 * Turns raw command-line tokens into checked values. The Args constructor sorts all tokens at once
 * into positionals and options, so a bad option fails before a command reads anything. A command
 * then takes positionals in order with next() and calls finish() to refuse leftovers, while the
 * parse functions convert single texts. Failures are thrown as CliError, whose constructor passes
 * the message through oneLine, so messages here can quote arguments as they came.
 */
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cli.h"

namespace cli {

std::string oneLine(std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 intact; an escape byte 0x1B becomes
        // \x1b.
        if (c >= 0x20 && c != 0x7F) {
            out.push_back(static_cast<char>(c));
        } else if (c == '\n' || c == '\r' || c == '\t') {
            out.push_back('\\');
            out.push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        } else {
            out += "\\x";
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 15]);
        }
    }
    return out;
}

Args::Args(std::vector<std::string> tokens, const std::map<std::string, int>& options) {
    bool optionsEnded = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Only a leading "--" marks an option, so a negative number such as -5 stays positional.
        if (optionsEnded || t.rfind("--", 0) != 0) {
            positionals_.push_back(t);
            continue;
        }
        if (t == "--") {
            optionsEnded = true;
            continue;
        }
        auto known = options.find(t);
        if (known == options.end()) throw CliError("unknown option " + t);
        if (given_.count(t)) throw CliError(t + " given twice");
        std::vector<std::string> vals;
        for (int k = 0; k < known->second; ++k) {
            // A value may not begin with "--", so a forgotten value is reported instead of
            // swallowing the next option.
            if (i + 1 >= tokens.size() || tokens[i + 1].rfind("--", 0) == 0)
                throw CliError("missing value for " + t);
            vals.push_back(tokens[++i]);
        }
        given_[t] = std::move(vals);
    }
}

std::string Args::next(const char* what) {
    if (!hasNext()) throw CliError(std::string("missing ") + what);
    return positionals_[nextPositional_++];
}

std::optional<std::vector<std::string>> Args::values(const std::string& option) const {
    auto it = given_.find(option);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

// Also nullopt for an option declared with no values; has() tells whether such a flag was given.
std::optional<std::string> Args::value(const std::string& option) const {
    auto it = given_.find(option);
    if (it == given_.end() || it->second.empty()) return std::nullopt;
    return it->second[0];
}

void Args::finish() const {
    if (hasNext()) throw CliError("unexpected argument '" + positionals_[nextPositional_] + "'");
}

int64_t parseInteger(const std::string& text, const char* what, int64_t min, int64_t max) {
    int64_t v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a plus sign, so it is skipped here, but only before a digit: "+5"
    // parses and "+-5" still fails.
    if (end - begin > 1 && *begin == '+' && begin[1] >= '0' && begin[1] <= '9') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // Catches both overflow of int64_t and a whole number outside min..max. "99x" falls through to
    // the next check as not an integer.
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && ptr == end && (v < min || v > max)))
        throw CliError(std::string(what) + " out of range (" + std::to_string(min) + " to " +
                       std::to_string(max) + "): " + text);
    if (ec != std::errc() || ptr != end || text.empty())
        throw CliError(std::string(what) + " is not an integer: " + text);
    return v;
}

float parseFloat(const std::string& text, const char* what) {
    // strtof would skip leading white space and accept the rest, so it is refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        throw CliError(std::string(what) + " is not a number: " + text);
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // fail the check below.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        throw CliError(std::string(what) + " is not a number: " + text);
    // strtof also reads "inf" and "nan"; those are refused here along with overflow.
    if (!std::isfinite(v) || errno == ERANGE)
        throw CliError(std::string(what) + " out of range: " + text);
    return v;
}

std::string parseHex(const std::string& text, const char* what) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2) throw CliError(std::string(what) + ": hex needs an even number of digits");
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            throw CliError(std::string(what) + ": malformed hex at offset " + std::to_string(i));
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return out;
}

std::string toHex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace cli
