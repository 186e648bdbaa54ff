// The facts the configuration form carries, on this computer.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "desktop_bridge.h"
#include "glint/file_utils.h"
#include "host_facts.h"

namespace orvanta::desktop {
namespace {

// The first line without trailing blanks or carriage returns. A file that cannot be read gives an
// empty string, the same as an empty file.
std::string firstLine(const char* path) {
    // A system file, but read by the same rules as every other: no waiting, a small cap.
    std::optional<std::vector<uint8_t>> bytes = glint::readFileBytes(path, nullptr, 4096);
    std::string line(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    // With no newline, find gives npos and substr keeps the whole text.
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// The locale the player runs under: "en_US.UTF-8" gives language "en" and country "US".
std::string localeName() {
    // The usual POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable
    // set to nothing counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

std::string language() {
    std::string locale = localeName();
    // Cut at the first separator: "pt_BR.UTF-8" gives "pt". "C.UTF-8" gives "C", which names no
    // language and so becomes "en".
    std::string lang = locale.substr(0, locale.find_first_of("_.@"));
    return lang.empty() || lang == "C" || lang == "POSIX" ? "en" : lang;
}

std::string country() {
    std::string locale = localeName();
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    // For "de_AT@euro" the underscore is at 2 and the "@" at 5, so 5 - 2 - 1 = 2 characters, "AT",
    // are taken. With no suffix the count comes from npos, is far too large, and substr stops at
    // the end.
    return locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
}

std::tm localNow(long* offsetMinutes) {
    // kx_now is scaled from microseconds to the whole seconds that time_t holds here.
    std::time_t t = std::time_t(kx_now() / 1000000);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds, positive east of UTC: 19800 gives 330 minutes, -18000 gives -300.
    if (offsetMinutes) *offsetMinutes = local.tm_gmtoff / 60;
    return local;
}

std::string formatted(const char* format) {
    std::tm local = localNow(nullptr);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string executableName() {
    char path[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "orvanta";
    std::string full(path, size_t(n));
    // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
    return full.substr(full.find_last_of('/') + 1);
}

}  // namespace

bool desktopFact(const std::string& method, std::string* utf8) {
    utsname system{};
    uname(&system);
    std::string& out = *utf8;
    // The shared answers come first; the branches below see only the methods commonHostFact
    // declined.
    if (orvanta::commonHostFact(method, kDefaultAppId, utf8)) {
        return true;
    } else if (method == kx_java::kGetAndroidOSType) {
        out = system.sysname;
    } else if (method == kx_java::kGetManufacturer) {
        out = firstLine("/sys/class/dmi/id/sys_vendor");
    } else if (method == kx_java::kGetAndroidOSVersion) {
        out = system.release;
    } else if (method == kx_java::kGetAndroidModelType) {
        out = firstLine("/sys/class/dmi/id/product_name");
        // A machine without a readable product name answers with its architecture, such as
        // "x86_64".
        if (out.empty()) out = system.machine;
    } else if (method == kx_java::kGetExeFile) {
        out = executableName();
    } else if (method == kx_java::kGetLanguage) {
        out = language();
    } else if (method == kx_java::kGetCountry) {
        out = country();
    } else if (method == kx_java::kGetTimezoneInMinute) {
        long minutes = 0;
        localNow(&minutes);
        out = std::to_string(minutes);
    } else if (method == kx_java::kGetLocaleDate) {
        out = formatted("%Y-%m-%d");
    } else if (method == kx_java::kGetLocaleTime) {
        out = formatted("%H:%M:%S");
    } else if (method == kx_java::kGetLocaleWeekDay) {
        out = std::to_string(localNow(nullptr).tm_wday + 1);  // 1 is Sunday, as on Android
    } else {
        return false;
    }
    return true;
}

}  // namespace orvanta::desktop
