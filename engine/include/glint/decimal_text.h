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

// The same through the C library (what the page's build uses), compiled in every build so that
// the tests hold both ways to the same numbers. The text it writes may differ from the standard
// library's in form ("1e+05" against "1e5"), never in the value it reads back as.
namespace decimal_c {
size_t readDecimal(std::string_view text, double& out);
size_t readDecimal(std::string_view text, float& out);
std::string decimalText(double value);
std::string decimalText(float value);
}  // namespace decimal_c

}  // namespace glint
