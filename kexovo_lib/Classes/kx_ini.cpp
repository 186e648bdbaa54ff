#include "kx_ini.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "glint/file_utils.h"
#include "kx_data.h"
#include "kx_log.h"
#include "kx_random.h"
#include "kx_text.h"

namespace {

// Message texts are GBK bytes, as every framework text; the comment gives each in UTF-8.
#define KX_GBK_NO_DATA \
    "\xc8\xa1\xb2\xbb\xb5\xbdINI\xce\xc4\xbc\xfe\xca\xfd\xbe\xdd"  // 取不到INI文件数据
#define KX_GBK_NEEDS_SCRAMBLE \
    "\xca\xd6\xbb\xfa\xc9\xcf\xd0\xe8\xd2\xaa\xbc\xd3\xc3\xdcINI"        // 手机上需要加密INI
#define KX_GBK_BAD_FORMAT "\xb2\xbb\xb7\xc7\xb7\xa8INI\xb8\xf1\xca\xbd"  // 不非法INI格式
#define KX_GBK_DUPLICATE "\xd6\xd8\xb8\xb4\xbc\xfckey"                   // 重复键key
#define KX_GBK_NO_SECTION "\xd5\xd2\xb2\xbb\xb5\xbd\xbd\xdasection"      // 找不到节section
#define KX_GBK_NO_KEY "\xd5\xd2\xb2\xbb\xb5\xbd\xbc\xfckey"              // 找不到键key

const char kDefaultSection[] = "*default*";
const char kDefaultFile[] = "kx.ini";

// Map nodes do not move when other files are added, so references to cached values last until
// __kx_ini_reset() clears the cache.
std::map<std::string, KXIniSections>& cache() {
    static std::map<std::string, KXIniSections> files;
    return files;
}

// Shared by the parser and the lookups: the first warning of either kind silences the later ones
// until __kx_ini_reset().
bool g_warn = true;
float g_blurScale = 1.0f;
float g_blurSpread = 0.0f;

// Lookups return references, so a miss needs an empty string that outlives the call.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

// Shows a warning only while no warning has been shown in this process.
template <typename... Args>
void warnOnce(const char* title, const char* format, Args... args) {
    if (!g_warn) return;
    g_warn = false;
    kx_msg_gbk(title, format, args...);
}

// strtol stops at the first non-digit, so "12abc" gives 12 and "abc" gives 0. The limits matter
// where long is wider than int: "3000000000" becomes INT_MAX there.
long clampedLong(const char* text) {
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

// Rounds to the nearest float: a value just above the largest float (such as "3.4028235e38",
// its 8-digit text) still rounds down to it; only from halfway to the next power of two on is
// the result infinite.
float toFloat(double d) {
    constexpr double kHalfwayPastMax = 0x1.ffffffp+127;
    if (std::isnan(d)) return NAN;
    // Converting a double outside the float range is undefined, so the result is chosen by hand:
    // 3.5e38 lies past the halfway point and gives infinity.
    if (std::fabs(d) > FLT_MAX) {
        float limit = std::fabs(d) < kHalfwayPastMax ? FLT_MAX : INFINITY;
        return d < 0 ? -limit : limit;
    }
    return static_cast<float>(d);
}

// The integer part of v as a 32-bit seed (low 32 bits), without the undefined conversion of a
// value outside the integer range.
uint32_t seedFrom(double v) {
    // The negated comparison also catches NaN, and 9.2e18 lies just under the int64 limit. A value
    // of -1.5 truncates to -1 and wraps to 4294967295.
    if (!(std::fabs(v) < 9.2e18)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

// Truncates toward zero, saturating at the int range (NaN counts as 0).
int truncateToInt(float v) {
    if (std::isnan(v)) return 0;
    // INT_MAX has no exact float, so the test uses 2147483648, the first float beyond it.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

std::string utf8Key(const char* key) { return kx_gbk_to_utf8(key ? key : ""); }

}  // namespace

// Adds the text's entries to out, so existing sections are extended and the first value of a key
// stays. Keys before any header go to the default section, which is created at once so that it
// exists even for an empty text.
void __kx_ini_parse(const char* text, size_t length, KXIniSections& out) {
    std::string current = kDefaultSection;
    out[current];
    size_t pos = 0;
    bool first = true;
    while (text && pos < length) {
        const char* lineStart = text + pos;
        const void* nl = std::memchr(lineStart, '\n', length - pos);
        size_t lineLength =
            nl ? static_cast<size_t>(static_cast<const char*>(nl) - lineStart) : length - pos;
        // Steps past the newline; on a last line without one, pos ends beyond length and the loop
        // stops.
        pos += lineLength + 1;
        std::string raw(lineStart, lineLength);
        std::string_view view(raw);
        // A UTF-8 byte order mark can only open the text; left in place it would become part of
        // the first key or hide a section header.
        if (first && view.size() > 2 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
        first = false;
        std::string line = kx_string_trim(std::string(view));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // At least one character must stand between the brackets: "[a]" selects "a", while
            // "[]" is reported. After a rejected header the previous section stays current and
            // receives the keys that follow.
            if (line.size() >= 3 && line.back() == ']') {
                current = line.substr(1, line.size() - 2);
                out[current];
            } else {
                warnOnce(KX_GBK_BAD_FORMAT, KX_GBK_BAD_FORMAT ", line=\"%s\"", raw.c_str());
            }
            continue;
        }
        size_t eq = line.find('=');
        std::string key =
            eq == std::string::npos ? std::string() : kx_string_trim(line.substr(0, eq));
        // Catches both a line without '=' and one with nothing before it, such as "=5".
        if (key.empty()) {
            warnOnce(KX_GBK_BAD_FORMAT, KX_GBK_BAD_FORMAT ", line=\"%s\"", raw.c_str());
            continue;
        }
        auto& section = out[current];
        // emplace does not overwrite, so with "a=1" then "a=2" the value stays "1" and the second
        // line only triggers the warning.
        if (!section.emplace(key, kx_string_trim(line.substr(eq + 1))).second)
            warnOnce(KX_GBK_DUPLICATE, KX_GBK_DUPLICATE ", section=%s, key=%s, line=\"%s\"",
                     current.c_str(), key.c_str(), raw.c_str());
    }
}

void __kx_ini_reset() {
    cache().clear();
    g_warn = true;
}

bool kx_ini_load(const char* name) {
    if (!name) return false;
    if (cache().count(name)) return true;
    int size = 0;
    std::unique_ptr<unsigned char[]> data(kx_bin_load(name, &size, glint::kMaxTextFileBytes));
    if (!data) {
        kx_msg_gbk(KX_GBK_NO_DATA, KX_GBK_NO_DATA ", ini file name=%s", name);
        return false;
    }
    if (size <= 4) {
        kx_msg_gbk(KX_GBK_NEEDS_SCRAMBLE, KX_GBK_NEEDS_SCRAMBLE ", ini file name=%s", name);
        return false;
    }
    const char* text = reinterpret_cast<const char*>(data.get());
    size_t length = static_cast<size_t>(size);
    if (__kx_is_encrypted(data.get(), size)) {
        __kx_decrypt(data.get() + 4, size - 4);
        text += 4;
        length -= 4;
    }
    KXIniSections sections;
    __kx_ini_parse(text, length, sections);
    cache()[name] = std::move(sections);
    return true;
}

bool kx_ini_load(const std::string& name) { return kx_ini_load(name.c_str()); }

// Looks up file, section and key in turn, loading the file if it is not cached. A missing file is
// reported on each call, whereas a missing section or key goes through the one-time warning.
const std::string& __kx_ini_load(const char* file, const char* section, const char* key) {
    if (!file || !section || !key) return emptyText();
    auto found = cache().find(file);
    if (found == cache().end()) {
        kx_ini_load(file);
        found = cache().find(file);
        if (found == cache().end()) {
            kx_msg_gbk(KX_GBK_NO_DATA, KX_GBK_NO_DATA ", file=%s", file);
            return emptyText();
        }
    }
    auto sec = found->second.find(section);
    if (sec == found->second.end()) {
        warnOnce(KX_GBK_NO_SECTION, KX_GBK_NO_SECTION ", ini=%s, section=%s", file, section);
        return emptyText();
    }
    auto value = sec->second.find(key);
    if (value == sec->second.end()) {
        warnOnce(KX_GBK_NO_KEY, KX_GBK_NO_KEY ", ini=%s, section=%s, key=%s", file, section, key);
        return emptyText();
    }
    return value->second;
}

int __kx_ini_find(const char* file, const char* section, const char* key) {
    auto found = file ? cache().find(file) : cache().end();
    if (found == cache().end()) return 0;
    auto sec = found->second.find(section ? section : kDefaultSection);
    if (sec == found->second.end()) return 1;
    return sec->second.count(key ? kx_string_trim(key) : std::string()) ? 3 : 2;
}

// Null section and file select the defaults. The pointer refers to cached or static text, so the
// caller must not free it and must not keep it across __kx_ini_reset().
const char* kx_get_ini_char(const char* key, const char* section, const char* file) {
    if (!section) section = kDefaultSection;
    if (!file) file = kDefaultFile;
    if (!key || !*key) {
        kx_msg_gbk("Error", "invalid ini key=%s", key ? key : "");
        return emptyText().c_str();
    }
    // The parser stores trimmed keys, so the requested one must be trimmed to match.
    std::string trimmed = kx_string_trim(key);
    return __kx_ini_load(file, section, trimmed.c_str()).c_str();
}

int kx_get_ini_int(const char* key, const char* section, const char* file) {
    return static_cast<int>(clampedLong(kx_get_ini_char(key, section, file)));
}

float kx_get_ini_float(const char* key, const char* section, const char* file) {
    return toFloat(std::strtod(kx_get_ini_char(key, section, file), nullptr));
}

// The converted key is a temporary that dies on return; the result does not point into it.
const char* kx_get_ini_char_utf8(const char* key, const char* section, const char* file) {
    return kx_get_ini_char(utf8Key(key).c_str(), section, file);
}

int kx_get_ini_int_utf8(const char* key, const char* section, const char* file) {
    return kx_get_ini_int(utf8Key(key).c_str(), section, file);
}

float kx_get_ini_float_utf8(const char* key, const char* section, const char* file) {
    return kx_get_ini_float(utf8Key(key).c_str(), section, file);
}

int kx_get_ini_int_blur(const char* key, const char* section, const char* file) {
    return kx_blur_int(kx_get_ini_int(key, section, file));
}

float kx_get_ini_float_blur(const char* key, const char* section, const char* file) {
    return kx_blur_float(kx_get_ini_float(key, section, file));
}

int kx_get_ini_int_utf8_blur(const char* key, const char* section, const char* file) {
    return kx_blur_int(kx_get_ini_int_utf8(key, section, file));
}

float kx_get_ini_float_utf8_blur(const char* key, const char* section, const char* file) {
    return kx_blur_float(kx_get_ini_float_utf8(key, section, file));
}

void kx_set_blur_params(float scale, float spread) {
    g_blurScale = scale;
    g_blurSpread = spread;
}

// Picks a value between (1 - spread) and (1 + spread) times the scaled input. With scale 2, spread
// 0.1 and x 10, y is 20 and the range is about 18 to 22. The default parameters return x unchanged
// without touching the generator.
float kx_blur_float(float x) {
    if (g_blurScale == 1.0f && g_blurSpread == 0.0f) return x;
    float y = g_blurScale * x;
    float a = (1.0f + g_blurSpread) * y;
    float b = (1.0f - g_blurSpread) * y;
    // A negative y, or a negative spread, reverses the two bounds, so they are ordered before the
    // draw.
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    // Saving must come before kx_srand and restoring after the draw, or the blur would disturb the
    // random sequence used elsewhere. The seed depends only on the upper bound, not on earlier
    // draws: 22 gives 2716032.
    kx_save_rand_seed();
    kx_srand(seedFrom(hi * 123456.0f));
    float v = kx_rand_float(lo, hi);
    kx_restore_rand_seed();
    return v;
}

// The fraction is cut off toward zero, so a blurred 9.9 gives 9 and -9.9 gives -9.
int kx_blur_int(int n) { return truncateToInt(kx_blur_float(static_cast<float>(n))); }
