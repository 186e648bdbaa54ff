// kexovo advert rules: AdConfig (what the configuration server decides, kept in the
// user-default store across restarts), the house promotions of this process, and the two-entry
// network table helpers.
//
// Stored keys and their defaults (read on first use; a configuration answer replaces them):
//   server_ad (true), after_count (2), sec_between_ad (40), rate_count (1),
//   promote_always_with_ad (0), v2_chartboost_percent (5000), v2_chartboost_enable (1),
//   v2_admob_percent (500), v2_admob_enable (1), v2_inmobi_percent (0), v2_inmobi_enable (1).
// bootHappyTime (300 s) is never stored: only an answer of the same process changes it.
//
// Main thread only.
#pragma once

#include <span>
#include <string>
#include <vector>

struct AdConfig {
    bool serverAd = true;  // adverts may be shown at all
    int afterCount = 2;    // received and stored; no rule reads it
    int secBetweenAd = 40;
    int rateCount = 1;  // > 0: ask for a rating once in this process
    bool promoteAlwaysWithAd = false;
    int chartboostPercent = 5000;
    int chartboostEnable = 1;
    int admobPercent = 500;
    int admobEnable = 1;
    int inmobiPercent = 0;
    int inmobiEnable = 1;
    int bootHappyTime = 300;  // seconds of quiet after the process's first advert opportunity
};

// The integer rules and the key each is stored (and answered) under; server_ad and
// promote_always_with_ad are the two boolean ones.
struct AdConfigIntField {
    const char* key;
    int AdConfig::*field;
};
std::span<const AdConfigIntField> kx_ad_config_int_fields();

// The rules, loaded from the store on first use.
AdConfig& kx_ad_config();
// Writes the stored fields to the user-default store (without flushing).
void kx_ad_config_store(const AdConfig& config);
// Forgets the rules in memory: the next kx_ad_config() reads the store again (tests).
void __kx_ad_config_forget();

// One house promotion of another app.
struct PromoteInfo {
    std::string appId;
    std::string yesButton;
    std::string noButton;
    std::string title;
    std::string text;
    std::string url;
};

// The promotions of this process (empty at start; each answer with promotions replaces them).
std::vector<PromoteInfo>& kx_ad_promotions();

// ---------------------------------------------------------------------------------------------
// Network shares

bool kx_ad_get_admob_enable();
bool kx_ad_get_chartboost_enable();
// The shares; a negative one is corrected to 0 in memory and reported as 0.
int kx_ad_get_admob_percent();
int kx_ad_get_chartboost_percent();
int kx_ad_get_inmobi_percent();

struct KX_AD_INFO_ENTRY {
    int id;
    int percent;
    unsigned char enabled;
};
struct KX_AD_INFO {
    KX_AD_INFO_ENTRY entries[2];
};

// Entry i (0 or 1) of the two in order: enabled before disabled, then the larger percent first;
// a tie keeps the table order. Any i but 1 gives the first.
KX_AD_INFO_ENTRY kx_ad_sort_ad_info(const KX_AD_INFO& info, int i);
// The sum of the enabled entries' percents.
int kx_ad_info_get_total_percent(const KX_AD_INFO& info);
