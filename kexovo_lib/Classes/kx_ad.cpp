#include "kx_ad.h"

#include "glint/director.h"
#include "glint/user_default.h"
#include "kx_data.h"
#include "kx_fatal.h"
#include "kx_init.h"
#include "kx_log.h"
#include "kx_random.h"
#include "kx_settings.h"
#include "kx_share.h"
#include "kx_text.h"

namespace {

constexpr int64_t kMicros = 1000000;
// Refresh intervals of the configuration, without and with promotions.
constexpr int64_t kRefreshEmptySeconds = 300;
constexpr int64_t kRefreshPromotingSeconds = 21600;

int64_t g_lastAdTime = 0;
bool g_hadFirstChance = false;
int64_t g_firstChanceTime = 0;
int64_t g_lastRefreshTime = 0;
bool g_warnedNoServer = false;
bool g_warnedRefusedServer = false;

std::string gbk(const std::wstring& wide) { return kx_wchar_to_gbk(wide); }

bool farFromLastAd() {
    const int64_t since = kx_now() - g_lastAdTime;
    const int64_t gap = int64_t(kx_ad_config().secBetweenAd) * kMicros;
    return since > gap || since < -gap;
}

// A network advert on screen stops the game until the host resumes it.
bool pausedWhenShown(bool shown) {
    if (shown) glint::Director::instance().pause();
    return shown;
}

// Shows one promotion of another app, picked at random.
void showPromotion() {
    const std::vector<PromoteInfo>& promotions = kx_ad_promotions();
    if (promotions.empty()) return;
    kx_srand_now();
    const std::string self = kx_wchar_to_utf8(kx_platform_get_app_id());
    int count = 0;
    for (const PromoteInfo& p : promotions) count += p.appId != self ? 1 : 0;
    if (count == 0) return;
    int r = kx_rand_int(0, count - 1);
    for (const PromoteInfo& p : promotions) {
        if (p.appId == self || r-- != 0) continue;
        kx_platform_confirm_ad(p.title.c_str(), p.text.c_str(), p.url.c_str(), p.yesButton.c_str(),
                               p.noButton.c_str());
        return;
    }
}

void refreshWhenDue() {
    const int64_t now = kx_now();
    if (g_lastRefreshTime == 0) g_lastRefreshTime = now != 0 ? now : 1;
    const int64_t interval =
        kx_ad_promotions().empty() ? kRefreshEmptySeconds : kRefreshPromotingSeconds;
    if (now - g_lastRefreshTime < interval * kMicros) return;
    g_lastRefreshTime = now;
    kx_manager_send();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and the configuration post

void kx_init_ad() { __kx_init_ad(); }

void __kx_init_ad() { call_kx_callback(); }

KXHttpFields kx_manager_fields() {
    return {
        {"app_id", gbk(kx_platform_get_app_id())},
        {"device_id", gbk(kx_platform_get_device_id())},
        {"device_manufacturer", gbk(kx_platform_get_device_manufacturer())},
        {"device_model", gbk(kx_platform_get_device_model())},
        {"exe_file", gbk(kx_platform_get_exe_file())},
        {"app_title", gbk(kx_platform_get_app_title())},
        {"app_version", gbk(kx_platform_get_app_version())},
        {"os_type", gbk(kx_platform_get_os_type())},
        {"os_version", gbk(kx_platform_get_os_version())},
        {"os_lang", gbk(kx_platform_get_lang())},
        {"os_country", gbk(kx_platform_get_country())},
        {"os_timezone", gbk(kx_platform_get_timezone_minute())},
        {"os_localedate", gbk(kx_platform_get_localedate())},
        {"os_localetime", gbk(kx_platform_get_localetime())},
        {"os_localeweekday", gbk(kx_platform_get_localeweekday())},
        {"kx_major", std::to_string(kKXVersionMajor)},
        {"kx_minor", std::to_string(kKXVersionMinor)},
    };
}

void kx_manager_send() {
    const std::string url = kx_setting(kKXSettingConfigUrl);
    if (url.empty()) {
        if (!g_warnedNoServer)
            __KXLOG(__FILE__, __LINE__)("no configuration server is set: nothing is posted");
        g_warnedNoServer = true;
        return;
    }
    if (!kx_config_endpoint_allowed(url)) {
        // The address is a setting and may carry a secret: said without its text.
        if (!g_warnedRefusedServer) __KXLOG(__FILE__, __LINE__)
        ("the configuration address (setting %s) is refused: it must be https, or plain http to "
         "this computer only; nothing is posted",
         kKXSettingConfigUrl);
        g_warnedRefusedServer = true;
        return;
    }
    kx_http_send_post_gbk(url.c_str(), kx_manager_fields(), KXHttpManager::create(),
                          kxhttp_selector(KXHttpManager::onManagerPostDone), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Opportunities

void kx_show_ad_or_moreapps(int) {
    __KXLOG(__FILE__, __LINE__)("____showad____\n");
    const int64_t now = kx_now();
    if (!g_hadFirstChance) {
        g_hadFirstChance = true;
        g_firstChanceTime = now;
    }
    AdConfig& config = kx_ad_config();
    if (now - g_firstChanceTime < int64_t(config.bootHappyTime) * kMicros) return;

    if (config.rateCount > 0 && !glint::UserDefault::shared().getBool(kx_rate_never_key(), false)) {
        config.rateCount = 0;
        call_kx_callback();
        kx_platform_rate(kx_get_share_game_name().c_str(), kx_get_share_url().c_str());
        return;
    }
    if (config.serverAd && farFromLastAd()) {
        g_lastAdTime = now;
        const bool shown = __kx_show_ad(kx_now_sec());
        if (!shown || config.promoteAlwaysWithAd) __kx_show_my_multi_ad(false);
    }
}

void __kx_show_my_multi_ad(bool tryNetwork) {
    if (tryNetwork) {
        if (kx_IsShowingAnyAd()) return;
        if (kx_osShowAnyAd() && !kx_ad_config().promoteAlwaysWithAd) return;
    }
    showPromotion();
    refreshWhenDue();
}

void kx_show_my_multi_ad(int tryNetwork) { __kx_show_my_multi_ad(tryNetwork != 0); }

void __doMyFGEvent() { kx_show_my_multi_ad(1); }

bool kx_isCanShowPromote() { return farFromLastAd(); }

void kx_platform_confirm_ad(const char* title, const char* text, const char* url,
                            const char* yesButton, const char* noButton) {
    if (!kx_isCanShowPromote()) return;
    if (!kx_url_check("kx_platform_confirm_ad", url ? url : "")) return;
    const char* args[] = {title ? title : "", text ? text : "", url, yesButton ? yesButton : "",
                          noButton ? noButton : ""};
    __kx_platform_call_kxadmob_strings(kx_java::kShowAd, args);
}

// ---------------------------------------------------------------------------------------------
// Network adverts

bool __kx_show_ad(double) { return kx_osShowAnyAd(); }

bool kx_osShowAnyAd() {
    return pausedWhenShown(__kx_platform_call_kxadmob_boolean(kx_java::kShowAnyAdReal));
}

bool kx_cb_show_chartboost() {
    return pausedWhenShown(__kx_platform_call_kxadmob_boolean(kx_java::kShowChartboostAdReal));
}

bool kx_cb_show_admob() {
    return pausedWhenShown(__kx_platform_call_kxadmob_boolean(kx_java::kShowAdmobAdReal));
}

bool kx_IsShowingAnyAd() {
    return __kx_platform_call_kxadmob_boolean(kx_java::kIsShowingChartboost) ||
           __kx_platform_call_kxadmob_boolean(kx_java::kIsShowingAdmob);
}

// ---------------------------------------------------------------------------------------------
// Identifiers and inert queries

void kx_set_android_admob(const char* id, const char* sign) {
    const char* names[] = {kKXSettingAdmobId, kKXSettingAdmobSign};
    const std::string texts[] = {id ? id : "", sign ? sign : ""};
    std::string decoded[2];
    for (int i = 0; i < 2; ++i) {
        decoded[i] = kxBase64Decode(texts[i]);
        if (kxBase64Encode(decoded[i].data(), int(decoded[i].size())) != texts[i]) {
            __kx_fatal_gbk(
                "The advertising identifier in the setting %s is not valid shifted Base64 text, "
                "and the game cannot go on without it.",
                "kx_set_android_admob: %s", names[i]);
            return;
        }
    }
    __kx_set_admob_identifiers(decoded[0], decoded[1]);
}

bool kx_isApkUsingExtention() { return kx_get_apk_extention_version() != 0; }

void kx_platform_log_scene_event(const char*) {}

void __kx_ad_reset() {
    g_lastAdTime = 0;
    g_hadFirstChance = false;
    g_firstChanceTime = 0;
    g_lastRefreshTime = 0;
    g_warnedNoServer = false;
    g_warnedRefusedServer = false;
    kx_ad_promotions().clear();
    __kx_ad_config_forget();
    __kx_http_reset();
}
