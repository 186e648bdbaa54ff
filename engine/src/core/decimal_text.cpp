#include "glint/decimal_text.h"

#include <charconv>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#endif

namespace glint {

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

#else

namespace {

locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// from_chars's grammar on strtod: no space, no '+', no hexadecimal ("0x1" reads as 0).
template <class T, class Parse>
size_t read(std::string_view text, T& out, Parse parse) {
    if (text.empty() || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
        return 0;
    std::string copy(text.substr(0, 512));
    size_t sign = copy[0] == '-' ? 1 : 0;
    if (copy.size() > sign + 1 && copy[sign] == '0' &&
        (copy[sign + 1] == 'x' || copy[sign + 1] == 'X'))
        copy.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    T value = parse(copy.c_str(), &end, cLocale());
    if (end == copy.c_str() || errno == ERANGE) return 0;
    out = value;
    return size_t(end - copy.c_str());
}

template <class T>
std::string write(T value, int maxDigits) {
    locale_t previous = uselocale(cLocale());
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        T back{};
        if (read(buf, back,
                 [](const char* s, char** e, locale_t l) {
                     return sizeof(T) == sizeof(float) ? T(strtof_l(s, e, l))
                                                       : T(strtod_l(s, e, l));
                 }) &&
            back == value)
            break;
    }
    uselocale(previous);
    return buf;
}

}  // namespace

#endif

size_t readDecimal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    return read(text, out);
#else
    return read(text, out, [](const char* s, char** e, locale_t l) { return strtod_l(s, e, l); });
#endif
}

size_t readDecimal(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    return read(text, out);
#else
    return read(text, out, [](const char* s, char** e, locale_t l) { return strtof_l(s, e, l); });
#endif
}

std::string decimalText(double value) {
#if defined(__cpp_lib_to_chars)
    return write(value);
#else
    return write(value, 17);
#endif
}

std::string decimalText(float value) {
#if defined(__cpp_lib_to_chars)
    return write(value);
#else
    return write(value, 9);
#endif
}

}  // namespace glint
