/*
 * Hands the framework the share title, store link and advertising identifiers, reading host
 * settings when it runs, so values set later are not picked up.
 */
#include "kx_callback.h"

#include "kexovo.h"

namespace {

// Usage reports are not collected: their identifiers stay the placeholder.
constexpr const char* kNoUsageReports = "XXXXXX";

}  // namespace

void kx_callback() {
    kx_set_share_url_android(kOrvantaShareTitle, kx_setting(kKXSettingStoreLink).c_str());
    kx_set_android_admob(kx_setting(kKXSettingAdmobId).c_str(),
                         kx_setting(kKXSettingAdmobSign).c_str());
    kx_set_iphone_admob(kx_setting(kKXSettingIphoneAdmobId).c_str(),
                        kx_setting(kKXSettingIphoneAdmobSign).c_str());
    // No host setting reaches these two calls.
    kx_set_collect_run_data_android(kNoUsageReports);
    kx_set_collect_run_data_iphone(kNoUsageReports);
}
