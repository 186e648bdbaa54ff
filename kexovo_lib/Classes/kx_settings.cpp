/*
 * Resolves settings by key from two maps that share one mutex. g_overrides holds values set by the
 * program and is searched first. g_values is filled once, on the first reading that no override
 * answers: loadOnce parses the shipped file, then the one in the data folder, then reads the
 * environment, each assignment replacing the one before it. A reload empties both maps and clears
 * the loaded flag, so the next such reading starts from the files again.
 */
#include "kx_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "glint/file_utils.h"
#include "kx_log.h"
#include "kx_text.h"

namespace {

std::mutex g_mutex;
bool g_loaded = false;
std::map<std::string, std::string> g_values;
std::map<std::string, std::string> g_overrides;

void parseFile(const std::string& path, const std::string& text) {
    size_t start = 0;
    int lineNumber = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        std::string line = kx_string_trim(text.substr(start, end - start));
        // Moving past the newline also ends the loop: on the last line end is text.size(), so
        // start becomes size + 1. A text that ends in a newline yields one more, empty, line,
        // which is skipped.
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : kx_string_trim(line.substr(0, eq));
        if (key.empty()) {
            __KXLOG(__FILE__, __LINE__)
            ("%s line %d: not a \"key = value\" line, skipped", path.c_str(), lineNumber);
            continue;
        }
        // The split is at the first '=', so a value may contain more of them: "a = b=c" stores
        // "b=c" under "a".
        g_values[key] = kx_string_trim(line.substr(eq + 1));
    }
}

void loadFile(const std::string& path) {
    std::string why;
    if (std::optional<std::vector<uint8_t>> bytes =
            glint::readFileBytes(path, &why, glint::kMaxTextFileBytes)) {
        parseFile(path, std::string(bytes->begin(), bytes->end()));
        return;
    }
    // No file is the usual case; one that is there and cannot be taken is worth a line.
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as present and is
    // reported.
    if (::lstat(path.c_str(), &st) == 0)
        __KXLOG(__FILE__, __LINE__)("settings: %s; the file is skipped", why.c_str());
}

std::string environmentName(const std::string& key) {
    std::string name = "ORVANTA_";
    for (char c : key) name += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return name;
}

// Called with g_mutex held.
void loadOnce() {
    if (g_loaded) return;
    // Set before the files are read, so a missing or rejected file is not tried again until a
    // reload.
    g_loaded = true;
    g_values.clear();
    glint::FileUtils& files = glint::FileUtils::shared();
    const std::string shipped = files.fullPathForName(kKXSettingsFile);
    const std::string own = files.writablePathFor(kKXSettingsFile);
    // When both lookups give the same path, the file is read only once, as the data folder's.
    if (shipped != own && glint::isAbsolutePath(shipped)) loadFile(shipped);
    loadFile(own);
    // Every key a source may name is looked up in the environment.
    for (const char* key :
         {kKXSettingStoreLink, kKXSettingAdmobId, kKXSettingAdmobSign, kKXSettingIphoneAdmobId,
          kKXSettingIphoneAdmobSign, kKXSettingAnalyticsKey, kKXSettingConfigUrl,
          kKXSettingConnectTimeoutMs, kKXSettingTimeoutMs, kKXSettingPublishers,
          kKXSettingPublisherAlias, kKXSettingAppId}) {
        // A variable that is set but empty still replaces the file's value, and the setting then
        // reads as unset.
        if (const char* value = std::getenv(environmentName(key).c_str())) g_values[key] = value;
    }
}

}  // namespace

std::string kx_setting(const char* key) {
    if (!key) return std::string();
    std::lock_guard<std::mutex> lock(g_mutex);
    auto own = g_overrides.find(key);
    if (own != g_overrides.end()) return own->second;
    loadOnce();
    auto it = g_values.find(key);
    return it == g_values.end() ? std::string() : it->second;
}

int kx_setting_int(const char* key, int def, int min, int max) {
    const std::string text = kx_setting(key);
    if (text.empty()) return def;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "30s" stops at 's' and gives def. Comparing as long long,
    // before the cast, keeps large values from wrapping into the range.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < min || value > max) {
        __KXLOG(__FILE__, __LINE__)
        ("setting %s: not a number from %d to %d, %d is used", key, min, max, def);
        return def;
    }
    return static_cast<int>(value);
}

void kx_setting_set(const char* key, const std::string& value) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_overrides[key] = value;
}

void kx_settings_reload() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_loaded = false;
    g_values.clear();
    g_overrides.clear();
}
