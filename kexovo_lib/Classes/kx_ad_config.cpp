/*
 * Keeps one in-memory copy of the advert rules in g_config, filled from the user-default store on
 * first access and handed out by reference. Changes made through that reference stay in memory
 * until kx_ad_config_store writes them back. Loading and storing walk the same key table, so the
 * two cannot drift apart. The two-entry helpers at the end work purely on the table passed in.
 */
#include "kx_ad_config.h"

#include <optional>

#include "glint/user_default.h"

namespace {

std::optional<AdConfig> g_config;

// One row covers loading, storing and the published list, so a new integer rule needs only its
// field and a row here.
constexpr AdConfigIntField kIntFields[] = {
    {"after_count", &AdConfig::afterCount},
    {"sec_between_ad", &AdConfig::secBetweenAd},
    {"rate_count", &AdConfig::rateCount},
    {"v2_chartboost_percent", &AdConfig::chartboostPercent},
    {"v2_chartboost_enable", &AdConfig::chartboostEnable},
    {"v2_admob_percent", &AdConfig::admobPercent},
    {"v2_admob_enable", &AdConfig::admobEnable},
    {"v2_inmobi_percent", &AdConfig::inmobiPercent},
    {"v2_inmobi_enable", &AdConfig::inmobiEnable},
};

// Takes a reference so the correction sticks: a stored -5 becomes 0 in g_config itself, and a
// later kx_ad_config_store writes 0.
int correctedShare(int& share) {
    if (share < 0) share = 0;
    return share;
}

}  // namespace

std::span<const AdConfigIntField> kx_ad_config_int_fields() { return kIntFields; }

AdConfig& kx_ad_config() {
    if (!g_config) {
        glint::UserDefault& store = glint::UserDefault::shared();
        // The member initialisers double as fallbacks for the reads below.
        AdConfig config;
        config.serverAd = store.getBool("server_ad", config.serverAd);
        config.promoteAlwaysWithAd =
            store.getInt("promote_always_with_ad", config.promoteAlwaysWithAd ? 1 : 0) != 0;
        for (const AdConfigIntField& f : kIntFields)
            config.*f.field = store.getInt(f.key, config.*f.field);
        g_config = config;
    }
    return *g_config;
}

void kx_ad_config_store(const AdConfig& config) {
    glint::UserDefault& store = glint::UserDefault::shared();
    store.setBool("server_ad", config.serverAd);
    store.setInt("promote_always_with_ad", config.promoteAlwaysWithAd ? 1 : 0);
    for (const AdConfigIntField& f : kIntFields) store.setInt(f.key, config.*f.field);
}

// Destroys the held AdConfig, so references taken from kx_ad_config() earlier must not be used
// afterwards.
void __kx_ad_config_forget() { g_config.reset(); }

std::vector<PromoteInfo>& kx_ad_promotions() {
    static std::vector<PromoteInfo> promotions;
    return promotions;
}

bool kx_ad_get_admob_enable() { return kx_ad_config().admobEnable != 0; }
bool kx_ad_get_chartboost_enable() { return kx_ad_config().chartboostEnable != 0; }
int kx_ad_get_admob_percent() { return correctedShare(kx_ad_config().admobPercent); }
int kx_ad_get_chartboost_percent() { return correctedShare(kx_ad_config().chartboostPercent); }
int kx_ad_get_inmobi_percent() { return correctedShare(kx_ad_config().inmobiPercent); }

KX_AD_INFO_ENTRY kx_ad_sort_ad_info(const KX_AD_INFO& info, int i) {
    const KX_AD_INFO_ENTRY& a = info.entries[0];
    const KX_AD_INFO_ENTRY& b = info.entries[1];
    // Percent counts only when both are enabled: 500 against 5000 swaps, while two disabled
    // entries keep their order whatever their percents.
    bool swap = a.enabled ? (b.enabled && b.percent > a.percent) : b.enabled != 0;
    const KX_AD_INFO_ENTRY& first = swap ? b : a;
    const KX_AD_INFO_ENTRY& second = swap ? a : b;
    return i == 1 ? second : first;
}

int kx_ad_info_get_total_percent(const KX_AD_INFO& info) {
    int total = 0;
    for (const KX_AD_INFO_ENTRY& e : info.entries)
        if (e.enabled) total += e.percent;
    return total;
}
