#include "glint/decimal_text.h"

#include <locale.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace glint {

// ---------------------------------------------------------------------------------------------
// The C library's way, in its "C" locale

namespace decimal_c {
namespace {

locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

double parse(const char* s, char** end, double) { return strtod_l(s, end, cLocale()); }
float parse(const char* s, char** end, float) { return strtof_l(s, end, cLocale()); }

// from_chars's grammar on strtod: no space, no '+', no hexadecimal ("0x1" reads as 0).
template <class T>
size_t read(std::string_view text, T& out) {
    if (text.empty() || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
        return 0;
    std::string copy(text.substr(0, 512));
    const size_t sign = copy[0] == '-' ? 1 : 0;
    if (copy.size() > sign + 1 && copy[sign] == '0' &&
        (copy[sign + 1] == 'x' || copy[sign + 1] == 'X'))
        copy.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    T value = parse(copy.c_str(), &end, T{});
    if (end == copy.c_str()) return 0;
    // Out of range is an overflow or a number too small for any denormal; a denormal itself
    // (which the C library also flags) is a number.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return 0;
    out = value;
    return size_t(end - copy.c_str());
}

// The fewest significant digits that read back as the value.
template <class T>
std::string write(T value, int maxDigits) {
    locale_t previous = uselocale(cLocale());
    char buf[64] = {};
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        T back{};
        if (read(buf, back) && back == value) break;
    }
    uselocale(previous);
    return buf;
}

}  // namespace

size_t readDecimal(std::string_view text, double& out) { return read(text, out); }
size_t readDecimal(std::string_view text, float& out) { return read(text, out); }
std::string decimalText(double value) { return write(value, 17); }
std::string decimalText(float value) { return write(value, 9); }

}  // namespace decimal_c

// ---------------------------------------------------------------------------------------------
// The standard library's, where it has them

#if defined(__cpp_lib_to_chars)

namespace {

template <class T>
size_t read(std::string_view text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() ? size_t(r.ptr - text.data()) : 0;
}

template <class T>
std::string write(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace

size_t readDecimal(std::string_view text, double& out) { return read(text, out); }
size_t readDecimal(std::string_view text, float& out) { return read(text, out); }
std::string decimalText(double value) { return write(value); }
std::string decimalText(float value) { return write(value); }

#else

size_t readDecimal(std::string_view text, double& out) { return decimal_c::readDecimal(text, out); }
size_t readDecimal(std::string_view text, float& out) { return decimal_c::readDecimal(text, out); }
std::string decimalText(double value) { return decimal_c::decimalText(value); }
std::string decimalText(float value) { return decimal_c::decimalText(value); }

#endif

}  // namespace glint
