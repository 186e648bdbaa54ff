/*
 * Appends JSON text to out_ in call order and never goes back to change it. Each value, key and
 * opening bracket first passes through separate(), which decides on a comma from first_, one flag
 * per open container, and from afterKey_. The nesting is not checked, so callers must pair each
 * begin with its end and put a key before each value in an object.
 */
#include <charconv>
#include <cmath>

#include "cli.h"

namespace cli {

// A value right after a key needs no comma, because the key already placed it. Otherwise a comma
// goes before all but the container's first element.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_.push_back(',');
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::open(char bracket) {
    separate();
    out_.push_back(bracket);
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    // No separate() here: a closing bracket takes no comma. A container must be open, since
    // pop_back on an empty vector is undefined.
    out_.push_back(bracket);
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    // Writing the name as a string gives it both its comma and its escaping; afterKey_ must be set
    // after that.
    string(name);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view bytes) {
    separate();
    static const char kHex[] = "0123456789abcdef";
    out_.push_back('"');
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out_.push_back('\\');
                out_.push_back(static_cast<char>(c));
            } else if (c == '\n' || c == '\r' || c == '\t') {
                out_.push_back('\\');
                out_.push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
            } else if (c < 0x20 || c == 0x7F) {
                out_ += "\\u00";
                out_.push_back(kHex[c >> 4]);
                out_.push_back(kHex[c & 15]);
            } else {
                out_.push_back(static_cast<char>(c));
            }
            ++i;
            continue;
        }
        // Length of a well-formed sequence (no overlongs, no surrogates, at most U+10FFFF).
        size_t len = 0;
        // Tests the byte k places after c, within the text. lo and hi narrow the second byte where
        // needed: ED A0 80, a surrogate, fails because ED allows only 80 to 9F.
        auto cont = [&](size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
            return i + k < n && s[i + k] >= lo && s[i + k] <= hi;
        };
        if (c >= 0xC2 && c <= 0xDF && cont(1)) len = 2;
        else if (c == 0xE0 && cont(1, 0xA0) && cont(2)) len = 3;
        else if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && cont(1) && cont(2))
            len = 3;
        else if (c == 0xED && cont(1, 0x80, 0x9F) && cont(2)) len = 3;
        else if (c == 0xF0 && cont(1, 0x90) && cont(2) && cont(3)) len = 4;
        else if (c >= 0xF1 && c <= 0xF3 && cont(1) && cont(2) && cont(3)) len = 4;
        else if (c == 0xF4 && cont(1, 0x80, 0x8F) && cont(2) && cont(3)) len = 4;
        if (len) {
            out_.append(bytes.substr(i, len));
            i += len;
        } else {
            out_ += "\xEF\xBF\xBD";
            // Skips one byte only, so a valid character right after a broken sequence is kept.
            ++i;
        }
    }
    out_.push_back('"');
    return *this;
}

JsonWriter& JsonWriter::number(int64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::number(uint64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

// Kept generic so a float is formatted as a float: 0.1f gives 0.1, not the longer digits it has as
// a double.
template <typename F>
static void appendShortest(std::string& out, F v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

JsonWriter& JsonWriter::number(float v) {
    // Must come before separate(), since null() calls it too and a second call would add another
    // comma.
    if (!std::isfinite(v)) return null();
    separate();
    appendShortest(out_, v);
    return *this;
}

JsonWriter& JsonWriter::number(double v) {
    if (!std::isfinite(v)) return null();
    separate();
    appendShortest(out_, v);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

}  // namespace cli
