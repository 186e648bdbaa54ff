/*
 * Parses a response body into a table of key and value views sorted by key, which lookups then
 * search by bisection. Reading runs in a fixed order: split into lines, sort, drop duplicates,
 * then insert the two transfer facts, whose text sits in the object's own buffers.
 */
#include "kx_http_answer.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Seconds beyond this are reported as this.
constexpr double kMaxSeconds = 120.0;
// What a clock that ran backwards reports.
constexpr double kBackwardsSeconds = 0.5;

// std::sort is not stable, so this tie-break is what lets std::unique keep the first occurrence of
// a key.
bool byKeyThenPosition(const KXHttpAnswer::Entry& a, const KXHttpAnswer::Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    // Keys point into the body, so the earlier line has the lower address.
    return std::less<const char*>()(a.key.data(), b.key.data());
}

}  // namespace

void KXHttpAnswer::read(std::string_view body, double seconds, int httpCode) {
    entries_.clear();
    longLines_ = 0;
    // An upper bound on the lines, plus two slots for the facts: "a=1\nb=2" reserves 4.
    const size_t lines = size_t(std::count(body.begin(), body.end(), '\n')) + 1;
    entries_.reserve(lines + 2);

    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.size() > kMaxLine) {
            ++longLines_;
            continue;
        }
        size_t eq = line.find('=');
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
        Entry entry{line.substr(0, eq),
                    eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1)};
        if (entry.key == kTimeKey || entry.key == kHttpCodeKey) continue;
        entries_.push_back(entry);
    }
    std::sort(entries_.begin(), entries_.end(), byKeyThenPosition);
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                   entries_.end());

    // Clamping also bounds the printed length: -3 becomes "0.500" and 500 becomes "120.000".
    if (seconds < 0) seconds = kBackwardsSeconds;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    int n = std::snprintf(time_, sizeof time_, "%.3f", seconds);
    Entry time{kTimeKey, std::string_view(time_, size_t(n))};
    n = std::snprintf(code_, sizeof code_, "%d", httpCode);
    Entry code{kHttpCodeKey, std::string_view(code_, size_t(n))};
    // Inserting at the lower bound keeps the order that find() relies on.
    for (const Entry& fact : {time, code})
        entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), fact, byKeyThenPosition),
                        fact);
}

// The returned view stays usable only until the next read() or the end of the body.
std::optional<std::string_view> KXHttpAnswer::find(std::string_view key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, std::string_view k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) return std::nullopt;
    return it->value;
}
