/*
 * Converts text between UTF-8, GBK, wide strings and percent-encoded URLs, and provides
 * byte-string helpers and a money formatter. Wide strings of UTF-16 units are the hub: GBK to
 * UTF-8, for example, decodes to wide and encodes from there, so a character lost in the first
 * step stays a '?' in the second. unitOf and utf8Bytes are shared by the UTF-8 and URL encoders,
 * while both GBK directions rely on the lookup tables. The functions keep no state between calls.
 */
#include "kx_text.h"

#include <cstdio>

#include "kx_cp936_tables.h"

namespace {

template <typename S>
S replaceEvery(S str, const S& from, const S& to) {
    // find matches an empty pattern at every position, so without this return the loop below would
    // insert text forever.
    if (from.empty()) return str;
    typename S::size_type pos = 0;
    while ((pos = str.find(from, pos)) != S::npos) {
        str.replace(pos, from.size(), to);
        // Skipping the inserted text lets the loop end when to contains from: "a" replaced by "aa"
        // turns "aba" into "aabaa".
        pos += to.size();
    }
    return str;
}

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The element as the unsigned code unit it stands for; anything outside 0-0xFFFF is U+FFFD.
inline uint32_t unitOf(wchar_t w) {
    // A wide element is a code unit, not a character: a negative one is far out of range.
    uint32_t u = static_cast<uint32_t>(w);  // NOLINT(bugprone-signed-char-misuse)
    // A negative element became a huge unsigned value in the cast, so this one comparison catches
    // both ends.
    return u > 0xFFFF ? 0xFFFD : u;
}

// Appends the one-, two- or three-byte UTF-8 form of a BMP value.
template <typename Sink>
inline void utf8Bytes(uint32_t u, Sink&& put) {
    if (u <= 0x7F) {
        put(static_cast<unsigned char>(u));
    } else if (u <= 0x7FF) {
        put(static_cast<unsigned char>(0xC0 | (u >> 6)));
        put(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    } else {
        // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC. Surrogates are not filtered here:
        // 0xD83D would come out as ED A0 BD, so a caller that must not write them has to test
        // first.
        put(static_cast<unsigned char>(0xE0 | (u >> 12)));
        put(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
        put(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Byte strings

std::string kx_string_replace(std::string str, const std::string& from, const std::string& to) {
    return replaceEvery(std::move(str), from, to);
}

std::string kx_string_replace_all(std::string str, const std::string& from, const std::string& to) {
    return replaceEvery(std::move(str), from, to);
}

std::wstring kx_string_replace_all(std::wstring str, const std::string& from,
                                   const std::string& to) {
    // Decoding the patterns makes the search compare whole characters, so a match cannot begin in
    // the middle of a double-byte one.
    return replaceEvery(std::move(str), kx_gbk_to_wchar(from), kx_gbk_to_wchar(to));
}

std::string kx_string_trim(const std::string& str) {
    size_t begin = 0, end = str.size();
    while (begin < end && isTrimmed(str[begin])) ++begin;
    while (end > begin && isTrimmed(str[end - 1])) --end;
    // A text of blanks alone leaves begin equal to end and gives an empty string.
    return str.substr(begin, end - begin);
}

int kx_string_split(const std::string& str, const std::string& separators,
                    std::vector<std::string>& out) {
    size_t p = str.find_first_of(separators);
    // With no separators find_first_of finds nothing, so this branch covers that case too. It
    // returns 1 even if out already held pieces.
    if (separators.empty() || p == std::string::npos) {
        out.push_back(str);
        return 1;
    }
    size_t start = 0;
    while (p != std::string::npos) {
        // Neighbouring separators give empty pieces: "a;;b" split at ';' appends "a", "" and "b".
        // A separator at the end likewise leaves an empty last piece.
        out.push_back(str.substr(start, p - start));
        start = p + 1;
        p = str.find_first_of(separators, start);
    }
    out.push_back(str.substr(start));
    return static_cast<int>(out.size());
}

std::vector<std::string_view> kx_string_words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        // Trailing blanks leave j equal to i, and nothing is added. The views point into the
        // caller's characters and must not outlive them.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string kx_stringToLower(std::string str) {
    // Multi-byte UTF-8 passes unchanged, as its bytes are all 0x80 or above. A GBK trail byte may
    // lie in 0x41-0x5A and would be altered, so GBK text should be converted first.
    for (char& c : str)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return str;
}

// ---------------------------------------------------------------------------------------------
// Money

int kx_printf_money(char* buf, int value) {
    const char* sign = value < 0 ? "-" : "";
    // Unsigned negation keeps the most negative int whole.
    uint32_t m = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Groups of three digits: 1234567 gives mil 1, th 234 and units 567. Only the leading group is
    // printed without padding, so 1005 becomes "1,005".
    unsigned g = m / 1000000000u, mil = (m / 1000000u) % 1000u, th = (m / 1000u) % 1000u,
             units = m % 1000u;
    // The longest result, "-2,147,483,648", has 14 characters, and the terminator makes 15.
    constexpr size_t kCapacity = 15;
    if (m >= 1000000000u)
        return std::snprintf(buf, kCapacity, "%s%u,%03u,%03u,%03u", sign, g, mil, th, units);
    if (m >= 1000000u)
        return std::snprintf(buf, kCapacity, "%s%u,%03u,%03u", sign, m / 1000000u, th, units);
    if (m < 1000u) return std::snprintf(buf, kCapacity, "%s%u", sign, m);
    return std::snprintf(buf, kCapacity, "%s%u,%03u", sign, m / 1000u, units);
}

// ---------------------------------------------------------------------------------------------
// UTF-8

int kx_isutf8(const char* text) {
    if (!text) return 1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        if (c < 0x80) {
            p += 1;
        } else if ((c & 0xF0) == 0xE0) {
            // A NUL is not a continuation byte, so the checks stop at the terminator.
            if (!isContinuation(p[1]) || !isContinuation(p[2])) return 0;
            p += 3;
        } else if ((c & 0xE0) == 0xC0) {
            if (!isContinuation(p[1])) return 0;
            p += 2;
        } else {
            // Reached by a stray continuation byte and by any lead from 0xF0 up, four-byte forms
            // included.
            return 0;
        }
    }
    return 1;
}

std::wstring kx_utf8_to_wchar(const std::string& str) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(str.data());
    const size_t n = str.size();
    std::wstring out;
    // Enough for any input: an element uses up at least one byte, and the two '?' of a four-byte
    // character stand for four.
    out.reserve(n);
    size_t i = 0;
    // How many continuation bytes follow s[i], up to want (stops at the end of the text).
    auto continuations = [&](size_t want) {
        size_t k = 0;
        while (k < want && i + 1 + k < n && isContinuation(s[i + 1 + k])) ++k;
        return k;
    };
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            i += 1;
            continue;
        }
        // Continuation bytes the lead asks for; 0 for a byte that cannot lead.
        size_t need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        size_t k = need ? continuations(need) : 0;
        // E4 B8 41 asks for two continuation bytes and finds one, so it gives one '?', and 'A' is
        // then decoded normally.
        if (need == 0 || k < need) {
            // Resume at the first byte that did not fit: it may lead a sequence of its own.
            out.push_back(L'?');
            i += k + 1;
            continue;
        }
        // The shift leaves the lead's payload bits: mask 0x1F, 0x0F or 0x07 for need 1, 2 or 3.
        // For E4 BD A0, u goes from 4 to 0x13D to 0x4F60.
        uint32_t u = c & (0x7Fu >> (need + 1));
        for (size_t j = 1; j <= need; ++j) u = u << 6 | (s[i + j] & 0x3F);
        // A four-byte form whose value is below 0x10000 or above 0x10FFFF is no character, so it
        // gets a single '?'.
        if (need == 3) {
            // A character beyond the BMP would take two UTF-16 units: one '?' for each.
            if (u >= 0x10000 && u <= 0x10FFFF) out.push_back(L'?');
            out.push_back(L'?');
        } else {
            // Surrogate values spelled as three bytes become '?', which keeps this decoder from
            // ever producing surrogate units.
            out.push_back(u >= 0xD800 && u <= 0xDFFF ? L'?' : static_cast<wchar_t>(u));
        }
        i += need + 1;
    }
    return out;
}

std::string kx_wchar_to_utf8(const std::wstring& wstr) {
    std::string out;
    out.reserve(wstr.size() * 3);
    auto put = [&out](unsigned char b) { out.push_back(static_cast<char>(b)); };
    const size_t n = wstr.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = unitOf(wstr[i]);
        if (u < 0xD800 || u > 0xDFFF) {
            utf8Bytes(u, put);
            continue;
        }
        // At the end of the text lo is 0, which fails the low-surrogate test, so a final high
        // surrogate counts as lone.
        uint32_t lo = i + 1 < n ? unitOf(wstr[i + 1]) : 0;
        if (u <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600,
            // written as F0 9F 98 80.
            uint32_t cp = ((u - 0xD800) << 10) + (lo - 0xDC00) + 0x10000;
            put(static_cast<unsigned char>(0xF0 | (cp >> 18)));
            put(static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
            // The low half is already used; without this step it would be met again and written as
            // U+FFFD.
            ++i;
        } else {
            // Only the lone unit is replaced. The one after it is examined on its own in the next
            // round.
            utf8Bytes(0xFFFD, put);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// GBK

std::wstring kx_gbk_to_wchar(const std::string& str) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(str.data());
    const size_t n = str.size();
    std::wstring out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = s[i];
        if (a < 0x80) {
            out.push_back(a);
        } else if (a == 0x80) {
            // 0x80 and 0xFF stand alone in this decoding. They must be handled before the
            // lead-byte branch, whose index formula covers leads 0x81 to 0xFE only.
            out.push_back(0x20AC);
        } else if (a == 0xFF) {
            out.push_back(0xF8F5);
        } else {
            // The trail byte is consumed whatever it is, even when it makes the pair invalid.
            if (++i >= n) {
                out.push_back(L'?');
                break;
            }
            unsigned char t = s[i];
            if (t <= 0x3F || t == 0x7F || t == 0xFF) {
                out.push_back(L'?');
            } else {
                // Each lead owns 190 slots, for trails 0x40-0x7E and 0x80-0xFE; trails above the
                // gap at 0x7F shift down by one. D6 D0 gives 85 * 190 + 143 = 16293. The highest
                // index, for FE FE, is 23939, so the table must have at least 23940 entries.
                unsigned index = (a - 0x81) * 190u + (t <= 0x7E ? t - 0x40u : t - 0x41u);
                out.push_back(__kx_cp936_decode[index]);
            }
        }
    }
    return out;
}

std::string kx_wchar_to_gbk(const std::wstring& wstr) {
    std::string out;
    out.reserve(wstr.size() * 2);
    for (wchar_t w : wstr) {
        uint32_t u = static_cast<uint32_t>(w);  // NOLINT(bugprone-signed-char-misuse): as above
        // The table is indexed by the unit itself and needs an entry for each value up to 0xFFFF.
        // An entry of 0 means there is no code.
        uint16_t e = u <= 0xFFFF ? __kx_cp936_encode[u] : 0;
        if (e == 0) {
            out.push_back('?');
        } else if (e <= 0x80 || e == 0xFF) {
            // Codes up to 0x80 and 0xFF are single bytes, mirroring the decoder; the rest are
            // written lead byte first.
            out.push_back(static_cast<char>(e));
        } else {
            out.push_back(static_cast<char>(e >> 8));
            out.push_back(static_cast<char>(e & 0xFF));
        }
    }
    return out;
}

std::string kx_utf8_to_gbk(const std::string& str) {
    return kx_wchar_to_gbk(kx_utf8_to_wchar(str));
}

std::string kx_gbk_to_utf8(const std::string& str) {
    return kx_wchar_to_utf8(kx_gbk_to_wchar(str));
}

// ---------------------------------------------------------------------------------------------
// URL

std::string kx_wchar_to_url_utf8(const std::wstring& wstr) {
    static const char kHex[] = "0123456789ABCDEF";
    // Everything outside this set is escaped, so a space becomes "%20" and '%' itself becomes
    // "%25".
    auto keptAsIs = [](uint32_t u) {
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
        switch (u) {
            case '_':
            case '!':
            case '$':
            case '\'':
            case '(':
            case ')':
            case '*':
            case '-':
            case '.': return true;
            default: return false;
        }
    };
    std::string out;
    out.reserve(wstr.size() * 3);
    auto putEscaped = [&out](unsigned char b) {
        out.push_back('%');
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    };
    for (wchar_t w : wstr) {
        uint32_t u = unitOf(w);
        // Kept units are ASCII, so the narrowing loses nothing. Others are escaped byte by byte:
        // U+4F60 becomes "%E4%BD%A0".
        if (keptAsIs(u)) out.push_back(static_cast<char>(u));
        else utf8Bytes(u, putEscaped);
    }
    return out;
}

std::string kx_gbk_to_url_utf8(const std::string& str) {
    return kx_wchar_to_url_utf8(kx_gbk_to_wchar(str));
}
