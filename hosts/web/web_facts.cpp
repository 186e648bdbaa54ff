// The facts the configuration form carries, in this browser.
#include <cstdio>
#include <random>

#include "glint/user_default.h"
#include "web_bridge.h"

extern "C" {
// The browser's answer for one fact ("language", "country", ...), in a buffer of `size` bytes.
void orvanta_web_fact(const char* name, char* out, int size);
}

namespace orvanta::web {
namespace {

constexpr const char* kDeviceIdKey = "desktop_device_id";

std::string browserFact(const char* name) {
    char text[256] = {};
    orvanta_web_fact(name, text, sizeof text);
    return text;
}

// A random id made once per installation (per browser profile and origin).
std::string installationId() {
    glint::UserDefault& store = glint::UserDefault::shared();
    std::string id = store.getString(kDeviceIdKey);
    if (id.size() == 32) return id;
    std::random_device random;
    char hex[33];
    for (int i = 0; i < 4; ++i) std::snprintf(hex + 8 * i, 9, "%08x", unsigned(random()));
    id = hex;
    store.setString(kDeviceIdKey, id);
    store.flush();
    return id;
}

}  // namespace

bool webFact(const std::string& method, std::string* utf8) {
    std::string& out = *utf8;
    if (method == kx_java::kGetAppID) {
        out = kx_setting(kKXSettingAppId);
        if (out.empty()) out = kDefaultAppId;
    } else if (method == kx_java::kGetDeviceID) {
        out = installationId();
    } else if (method == kx_java::kGetAppVersionName) {
        out = ORVANTA_VERSION;
    } else if (method == kx_java::kGetAppTitle) {
        out = "Orvanta Burst";
    } else if (method == kx_java::kGetAndroidOSType) {
        out = "Web";
    } else if (method == kx_java::kGetManufacturer) {
        out = browserFact("vendor");
    } else if (method == kx_java::kGetAndroidOSVersion) {
        out = browserFact("platform");
    } else if (method == kx_java::kGetAndroidModelType) {
        out = browserFact("browser");
    } else if (method == kx_java::kGetExeFile) {
        out = "index.html";
    } else if (method == kx_java::kGetLanguage) {
        out = browserFact("language");
    } else if (method == kx_java::kGetCountry) {
        out = browserFact("country");
    } else if (method == kx_java::kGetTimezoneInMinute) {
        out = browserFact("timezone");
    } else if (method == kx_java::kGetLocaleDate) {
        out = browserFact("date");
    } else if (method == kx_java::kGetLocaleTime) {
        out = browserFact("time");
    } else if (method == kx_java::kGetLocaleWeekDay) {
        out = browserFact("weekday");
    } else {
        return false;
    }
    return true;
}

}  // namespace orvanta::web
