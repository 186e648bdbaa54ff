// Glint decimal text: reading and writing floating-point numbers as decimal text, the same in
// every build and locale (a decimal comma must never break an asset or a saved value).
//
// Depends on: the C++ standard library; where it has no floating-point <charconv> (the page's
// libc++), the C library in its "C" locale, which reads numbers exactly as well.
//
// Both behave as std::from_chars and std::to_chars do: reading takes no leading space or '+'
// and no hexadecimal form; writing gives the shortest text that reads back as the same value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glint {

// Reads a number at the start of `text`; the characters used, 0 (and `out` unchanged) when
// there is no number or it is out of range.
size_t readDecimal(std::string_view text, double& out);
size_t readDecimal(std::string_view text, float& out);
// The shortest decimal text that reads back as exactly `value`.
std::string decimalText(double value);
std::string decimalText(float value);

}  // namespace glint
