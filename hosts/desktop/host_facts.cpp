/*
 * Compares an asked method name with the facts it knows and writes the match into the caller's
 * string; the device id comes from the user-default store, which keeps the first one made.
 */
#include "host_facts.h"

#include "kexovo.h"

#include "glint/user_default.h"

#include <cstdio>
#include <random>

namespace orvanta {

namespace {
// The store key (named when only the desktop had it; the page keeps the same).
constexpr const char* kDeviceIdKey = "desktop_device_id";
}  // namespace

std::string installationId() {
    glint::UserDefault& store = glint::UserDefault::shared();
    std::string id = store.getString(kDeviceIdKey);
    if (id.size() == 32) return id;
    std::random_device random;
    char hex[33];
    // Passes write at offsets 0, 8, 16 and 24, each overwriting the terminator before it, so 32
    // digits and one final zero fill hex exactly.
    for (int i = 0; i < 4; ++i) std::snprintf(hex + 8 * i, 9, "%08x", unsigned(random()));
    id = hex;
    store.setString(kDeviceIdKey, id);
    store.flush();
    return id;
}

std::string shareFileName(const char* asked) {
    std::string name = asked ? asked : "";
    // Without a slash, npos + 1 wraps to 0 and the whole name stays; "a/b.png" gives "b.png", "a/"
    // an empty name.
    name = name.substr(name.find_last_of('/') + 1);
    return name == "." || name == ".." ? std::string() : name;
}

bool commonHostFact(const std::string& method, const char* defaultAppId, std::string* out) {
    if (method == kx_java::kGetAppID) {
        *out = kx_setting(kKXSettingAppId);
        if (out->empty()) *out = defaultAppId;
    } else if (method == kx_java::kGetDeviceID) {
        *out = installationId();
    } else if (method == kx_java::kGetAppVersionName) {
        *out = ORVANTA_VERSION;
    } else if (method == kx_java::kGetAppTitle) {
        *out = "Orvanta Burst";
    } else {
        return false;
    }
    return true;
}

}  // namespace orvanta
