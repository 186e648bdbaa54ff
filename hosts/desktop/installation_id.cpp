#include "installation_id.h"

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
    for (int i = 0; i < 4; ++i) std::snprintf(hex + 8 * i, 9, "%08x", unsigned(random()));
    id = hex;
    store.setString(kDeviceIdKey, id);
    store.flush();
    return id;
}

}  // namespace orvanta
