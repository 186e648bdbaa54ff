// kexovo server answers: the body of an HTTP answer read as key=value lines.
//
// Rules: a line ends at '\n' (a '\r' before it is dropped); empty lines are skipped; the text
// before the first '=' is the key and the rest the value, or the whole line is the key with an
// empty value when it has no '='. The first occurrence of a key wins. A line longer than
// kMaxLine bytes is skipped whole (never split into pieces that would read as lines of their
// own). The transfer facts "__time__" (seconds from sending to the answer, 0-120; 0.5 for a
// clock that went backwards) and "__httpcode__" (the status, 0 when no answer arrived) are
// always the client's: lines of the body with those keys are ignored.
//
// Reading allocates once (the table of lines, sized by counting them) and copies no text: the
// answer refers to the body it was given, which must outlive it. Lookups are binary searches.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class KXHttpAnswer {
  public:
    static constexpr size_t kMaxLine = 1024;
    static constexpr const char* kTimeKey = "__time__";
    static constexpr const char* kHttpCodeKey = "__httpcode__";

    KXHttpAnswer() = default;
    // Refers to its own buffers: neither copied nor moved.
    KXHttpAnswer(const KXHttpAnswer&) = delete;
    KXHttpAnswer& operator=(const KXHttpAnswer&) = delete;

    // Reads body (kept by reference) and the transfer facts; replaces what was read before.
    void read(std::string_view body, double seconds, int httpCode);

    // The value of key, or nullopt when the answer has no such key.
    std::optional<std::string_view> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // Keys in the answer (the two transfer facts included).
    size_t size() const { return entries_.size(); }
    // Lines skipped for their length.
    size_t longLinesSkipped() const { return longLines_; }

    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    // The entries in key order.
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    size_t longLines_ = 0;
    char time_[24] = {};
    char code_[16] = {};
};
