// KXHttpManager: applying a configuration answer.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "glint/director.h"
#include "kx_ad_config.h"
#include "kx_data.h"
#include "kx_http.h"
#include "kx_log.h"
#include "kx_platform.h"
#include "kx_random.h"

namespace {

// The halt arrives 5 to 10 seconds after the answer.
constexpr float kHaltDelayMin = 5.f;
constexpr float kHaltDelaySpread = 5.f;

constexpr size_t kKeysPerPromotion = 6;

// Whether the player was told about a refused answer in this process.
bool g_toldRefusal = false;
constexpr std::string_view kPromotePrefix = "promote_";

std::string encodedThreeTimes(const std::string& word) {
    std::string text = word;
    for (int i = 0; i < 3; ++i) text = kxBase64Encode(text.data(), int(text.size()));
    return text;
}

// The system's decimal conversion (leading blanks, a sign, digits up to the first other
// character), clamped to the int range instead of overflowing.
int decimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return int(value);
}

// Applies the rules the answer carries; true when it carried any of the stored ones.
bool applyRules(const KXHttpAnswer& answer, AdConfig& config) {
    bool stored = false;
    if (auto v = answer.find("server_ad")) {
        config.serverAd = *v == "true";
        stored = true;
    }
    if (auto v = answer.find("promote_always_with_ad")) {
        config.promoteAlwaysWithAd = decimal(*v) != 0;
        stored = true;
    }
    for (const AdConfigIntField& rule : kx_ad_config_int_fields()) {
        if (auto v = answer.find(rule.key)) {
            config.*rule.field = decimal(*v);
            stored = true;
        }
    }
    if (auto v = answer.find("boothappytime")) config.bootHappyTime = decimal(*v);
    return stored;
}

// The indexes i, below count and in ascending order, of the "promote_<i>_appid" keys the answer
// holds (i written as %d writes it). Only these can start a complete promotion, so a count of
// billions, or a key with a huge index, costs no more than the answer's own keys.
std::vector<int> promotionIndexes(const KXHttpAnswer& answer, int count) {
    static constexpr std::string_view kAppIdSuffix = "_appid";
    std::vector<int> indexes;
    auto it = std::lower_bound(
        answer.entries().begin(), answer.entries().end(), kPromotePrefix,
        [](const KXHttpAnswer::Entry& e, std::string_view prefix) { return e.key < prefix; });
    for (; it != answer.entries().end() && it->key.starts_with(kPromotePrefix); ++it) {
        std::string_view rest = it->key.substr(kPromotePrefix.size());
        if (!rest.ends_with(kAppIdSuffix)) continue;
        const std::string_view digits = rest.substr(0, rest.size() - kAppIdSuffix.size());
        if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1) ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const long long index = std::stoll(std::string(digits));
        if (index < count) indexes.push_back(int(index));
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void applyPromotions(const KXHttpAnswer& answer) {
    auto alert = answer.find("alert_count");
    if (alert && *alert == "0") return;
    auto size = answer.find("promote_infos_size");
    const int n = size ? decimal(*size) : 0;
    if (n == 0) return;
    std::vector<PromoteInfo>& promotions = kx_ad_promotions();
    promotions.clear();
    for (int i : promotionIndexes(answer, n)) {
        static constexpr const char* kSuffixes[] = {"_appid", "_yesbtn", "_nobtn",
                                                    "_title", "_text",   "_url"};
        std::optional<std::string_view> values[kKeysPerPromotion];
        bool complete = true;
        for (size_t k = 0; k < kKeysPerPromotion && complete; ++k) {
            char key[48];
            std::snprintf(key, sizeof key, "promote_%d%s", i, kSuffixes[k]);
            values[k] = answer.find(key);
            complete = values[k].has_value();
        }
        if (!complete) continue;
        PromoteInfo info{std::string(*values[0]), std::string(*values[1]), std::string(*values[2]),
                         std::string(*values[3]), std::string(*values[4]), std::string(*values[5])};
        if (!kx_url_check("promotion", info.url)) continue;
        promotions.push_back(std::move(info));
    }
}

}  // namespace

void __kx_http_reset() { g_toldRefusal = false; }

const std::string& KXHttpManager::haltKey() {
    static const std::string key = encodedThreeTimes("halt");
    return key;
}

const std::string& KXHttpManager::haltFalseValue() {
    static const std::string value = encodedThreeTimes("false");
    return value;
}

void KXHttpManager::onManagerPostDone(void*, const KXHttpAnswer& answer) {
    const std::string_view status = answer.find(KXHttpAnswer::kHttpCodeKey).value_or("0");
    if (status != "200") {
        __KXLOG(__FILE__, __LINE__)
        ("the configuration answer is refused (HTTP status %.*s, %zu lines): nothing of it is "
         "applied",
         int(status.size()), status.data(),
         answer.entries().size() >= 2 ? answer.entries().size() - 2 : 0);
        // No answer at all (status 0) is only logged: a player off line needs no message.
        if (status != "0" && !g_toldRefusal) {
            g_toldRefusal = true;
            kx_msg_utf8(kRefusedTitle, "%s",
                        "The game could not update its online settings: the server sent an "
                        "answer it cannot use. It goes on with the settings it has.");
        }
        return;
    }
    if (auto halt = answer.find(haltKey()); halt && *halt != haltFalseValue()) {
        __KXLOG(__FILE__, __LINE__)("the configuration server stops the application");
        const float delay = kx_rand_float(0.f, kHaltDelaySpread) + kHaltDelayMin;
        glint::RefPtr<KXHttpManager> self(this);
        glint::Director::instance().scheduler()->scheduleOnce(
            this, &KXHttpManager::onManagerPostDoneHalt,
            [self](float dt) { self->onManagerPostDoneHalt(dt); }, delay);
        return;
    }
    AdConfig& config = kx_ad_config();
    // An answer without any rule (a failed post, a page that is not an answer) leaves the
    // store as it was.
    if (applyRules(answer, config)) kx_ad_config_store(config);
    applyPromotions(answer);
}

void KXHttpManager::onManagerPostDoneHalt(float) { glint::Director::instance().end(); }
