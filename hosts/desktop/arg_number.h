// The desktop host's number arguments: the whole text must be a number within [min, max].
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

template <class T>
bool parseNumber(std::string_view text, T min, T max, T* out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    *out = value;
    return true;
}
