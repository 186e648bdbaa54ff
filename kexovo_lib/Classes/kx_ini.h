// kexovo INI files: read-only configuration, plain or "kxk!"-scrambled, loaded once and cached.
//
// Dialect: one entry per line, trimmed; "#" or ";" starts a comment; "[name]" opens a section;
// "key = value" (split at the first '='; key and value trimmed, value raw). Keys before any
// section go to "*default*". A repeated key keeps its first value. Names are case-sensitive.
// The first format problem or failed lookup of the process is shown in a message box (GBK texts);
// later ones stay silent. A file that cannot be read is reported every time.
//
// Blur: numeric lookups can be jittered deterministically, x -> a point in
// [scale*x*(1-spread), scale*x*(1+spread)] that depends only on x and the two parameters; the
// framework generator is saved and restored around the draw, so its sequence is untouched.
#pragma once

#include <map>
#include <string>

// Sections of one file: section name -> key -> value.
typedef std::map<std::string, std::map<std::string, std::string>> KXIniSections;

// Loads and parses a file into the cache unless it is there already; true when it is cached.
bool kx_ini_load(const char* name);
bool kx_ini_load(const std::string& name);
// The cached value (loading on demand), or the empty text when anything is missing.
const std::string& __kx_ini_load(const char* file, const char* section, const char* key);

// Text of key in section (null: "*default*") of file (null: "kx.ini"); stays valid for the process.
const char* kx_get_ini_char(const char* key, const char* section = nullptr,
                            const char* file = nullptr);
// The text as a decimal int (0 when it does not start with a number; clamped to the int range).
int kx_get_ini_int(const char* key, const char* section = nullptr, const char* file = nullptr);
// The text as a double, rounded to float (0 when it does not start with a number).
float kx_get_ini_float(const char* key, const char* section = nullptr, const char* file = nullptr);

// The same with the key given in GBK (converted to UTF-8 before the lookup).
const char* kx_get_ini_char_utf8(const char* key, const char* section = nullptr,
                                 const char* file = nullptr);
int kx_get_ini_int_utf8(const char* key, const char* section = nullptr, const char* file = nullptr);
float kx_get_ini_float_utf8(const char* key, const char* section = nullptr,
                            const char* file = nullptr);

// Lookups passed through kx_blur_int / kx_blur_float.
int kx_get_ini_int_blur(const char* key, const char* section = nullptr, const char* file = nullptr);
float kx_get_ini_float_blur(const char* key, const char* section = nullptr,
                            const char* file = nullptr);
int kx_get_ini_int_utf8_blur(const char* key, const char* section = nullptr,
                             const char* file = nullptr);
float kx_get_ini_float_utf8_blur(const char* key, const char* section = nullptr,
                                 const char* file = nullptr);

// Sets the blur scale (default 1) and relative spread (default 0); 1 and 0 turn blurring off.
void kx_set_blur_params(float scale, float spread);
float kx_blur_float(float x);
// kx_blur_float of n, truncated toward zero.
int kx_blur_int(int n);

// Parses INI text (already unscrambled) into sections, reporting problems as the loader does.
void __kx_ini_parse(const char* text, size_t length, KXIniSections& out);
// Forgets every cached file and re-arms the one-message warning switch (tests, tools).
void __kx_ini_reset();
// How far a lookup of key in section (null: "*default*") of the cached file gets, without
// loading or telling anyone: 0 the file is not cached, 1 no such section, 2 no such key, 3 found
// (tools that must tell a missing key from an empty value).
int __kx_ini_find(const char* file, const char* section, const char* key);
