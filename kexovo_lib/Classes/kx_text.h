// kexovo text: byte-string helpers, the money formatter and the UTF-8 / GBK / wide / URL
// converters.
//
// Framework literals are GBK (code page 936) bytes; they are converted to UTF-8 before they reach
// labels and message boxes. A wide string holds one UTF-16 code unit (0-0xFFFF) per element.
//
// Every converter is total: any byte string in, a defined string out. Broken input becomes '?'
// (or U+FFFD where UTF-8 is written), never a read past the end. Elements above 0xFFFF, which
// no decoder here produces, encode as U+FFFD in UTF-8 and URL form and as '?' in GBK.
//
// Index: byte strings | money | UTF-8 | GBK | URL
#pragma once

#include <string>
#include <string_view>
#include <vector>

static_assert(sizeof(wchar_t) == 4, "wide strings hold one 32-bit element per UTF-16 unit");

// ---------------------------------------------------------------------------------------------
// Byte strings

// Replaces every occurrence of from by to, left to right; inserted text is not searched again.
// An empty from leaves str unchanged.
std::string kx_string_replace(std::string str, const std::string& from, const std::string& to);
// The same as kx_string_replace.
std::string kx_string_replace_all(std::string str, const std::string& from, const std::string& to);
// The same on a wide string; from and to are GBK bytes, decoded first.
std::wstring kx_string_replace_all(std::wstring str, const std::string& from,
                                   const std::string& to);
// Drops leading and trailing spaces, tabs, carriage returns and line feeds (only these four).
std::string kx_string_trim(const std::string& str);
// Appends the pieces of str between any of the separator characters to out. Returns 1 when no
// separator occurs (str is appended whole), else out's total size after appending.
int kx_string_split(const std::string& str, const std::string& separators,
                    std::vector<std::string>& out);
// The words of text: the runs between spaces and tabs, none empty; views into text.
std::vector<std::string_view> kx_string_words(std::string_view text);
// A copy with A-Z mapped to a-z; every other byte unchanged.
std::string kx_stringToLower(std::string str);

// ---------------------------------------------------------------------------------------------
// Money

// Writes value with thousands separators ("-2,147,483,648" at most) into buf, which must hold
// 15 bytes; returns the characters written (without the terminator).
int kx_printf_money(char* buf, int value);

// ---------------------------------------------------------------------------------------------
// UTF-8

// 1 when the NUL-terminated text uses only one-, two- and three-byte UTF-8 forms, else 0
// (a four-byte character gives 0). A null text counts as empty.
int kx_isutf8(const char* text);
// Decodes UTF-8; each broken sequence gives one '?', a four-byte character two (its UTF-16 length).
std::wstring kx_utf8_to_wchar(const std::string& str);
// Encodes UTF-16 units as UTF-8, joining surrogate pairs; a lone surrogate gives U+FFFD.
std::string kx_wchar_to_utf8(const std::wstring& wstr);

// ---------------------------------------------------------------------------------------------
// GBK (code page 936)

// Decodes GBK; a lead byte always takes the next byte as its trail, a bad pair gives one '?'.
std::wstring kx_gbk_to_wchar(const std::string& str);
// Encodes with the best-fit table; anything without a code (U+0000 included) gives '?'.
std::string kx_wchar_to_gbk(const std::wstring& wstr);
// kx_wchar_to_gbk(kx_utf8_to_wchar(str)).
std::string kx_utf8_to_gbk(const std::string& str);
// kx_wchar_to_utf8(kx_gbk_to_wchar(str)).
std::string kx_gbk_to_utf8(const std::string& str);

// ---------------------------------------------------------------------------------------------
// URL

// Percent-encodes the UTF-8 form of each unit (upper-case hex); letters, digits and _!$'()*-.
// stay as they are. Surrogates are encoded one by one, never joined.
std::string kx_wchar_to_url_utf8(const std::wstring& wstr);
// kx_wchar_to_url_utf8(kx_gbk_to_wchar(str)).
std::string kx_gbk_to_url_utf8(const std::string& str);
