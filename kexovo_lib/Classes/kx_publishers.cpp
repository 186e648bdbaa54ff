// The publisher table and the pages it opens.
#include "kx_log.h"
#include "kx_platform.h"
#include "kx_settings.h"
#include "kx_share.h"
#include "kx_text.h"

namespace {

// The application id as the table reads it: lower case, after the alias.
std::string lookupId(const std::string& appId) {
    std::string id = kx_stringToLower(appId);
    // The words are views into this text, so it stays in a named local for as long as they are
    // read.
    const std::string aliasSetting = kx_setting(kKXSettingPublisherAlias);
    // Only a setting of exactly two words acts as an alias: with "Old.App new.app", the id
    // "OLD.APP" becomes "new.app".
    const std::vector<std::string_view> alias = kx_string_words(aliasSetting);
    if (alias.size() == 2 && id == kx_stringToLower(std::string(alias[0])))
        id = kx_stringToLower(std::string(alias[1]));
    return id;
}

// The page of this application's publisher row, or null when no row matches.
const std::string* publisherPage(const std::vector<KXPublisher>& table, bool privacy) {
    const std::string appId = kx_wchar_to_utf8(kx_platform_get_app_id());
    const KXPublisher* row = kx_find_publisher(table, appId);
    if (!row) return nullptr;
    // The pointer leads into the caller's table, which must outlive it.
    return privacy ? &row->privacyPage : &row->moreAppsPage;
}

bool publisherPageIsSet(bool privacy) {
    const std::vector<KXPublisher> table = kx_publisher_table();
    const std::string* page = publisherPage(table, privacy);
    // A row whose page is not a web address counts as not set, the same test that
    // openPublisherPage applies before opening.
    return page && kx_url_is_web(*page);
}

void openPublisherPage(bool privacy) {
    const std::vector<KXPublisher> table = kx_publisher_table();
    const std::string* page = publisherPage(table, privacy);
    if (!page) {
        kx_msg_utf8("Invalid App ID");
        return;
    }
    if (!kx_url_check(privacy ? "kx_show_privacypolicy" : "kx_show_moreapps", *page)) return;
    const char* args[] = {page->c_str()};
    // Both kinds of page leave through this one Java method; only the address differs.
    __kx_platform_call_kxadmob_strings(kx_java::kGotoMoreApps, args);
}

}  // namespace

std::vector<KXPublisher> kx_publisher_table() {
    std::vector<KXPublisher> table;
    std::vector<std::string> rows;
    kx_string_split(kx_setting(kKXSettingPublishers), ";", rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string_view> fields = kx_string_words(rows[i]);
        if (fields.empty()) continue;
        if (fields.size() != 3) {
            __KXLOG(__FILE__, __LINE__)
            ("publishers row %zu: needs a fragment and two pages, left out", i + 1);
            continue;
        }
        // The fragment is lowered because lookupId lowers the id it is searched in; the pages keep
        // their case, since paths can depend on it.
        table.push_back({kx_stringToLower(std::string(fields[0])), std::string(fields[1]),
                         std::string(fields[2])});
    }
    return table;
}

const KXPublisher* kx_find_publisher(const std::vector<KXPublisher>& table,
                                     const std::string& appId) {
    // A fragment matches anywhere in the id and the first matching row wins, so row order matters:
    // with "game" before "game.pro", the id "com.game.pro" takes the "game" row.
    const std::string id = lookupId(appId);
    for (const KXPublisher& row : table)
        if (id.find(row.fragment) != std::string::npos) return &row;
    return nullptr;
}

void kx_show_moreapps() { openPublisherPage(false); }

bool kx_moreapps_is_set() { return publisherPageIsSet(false); }

bool kx_privacypolicy_is_set() { return publisherPageIsSet(true); }

void kx_show_privacypolicy() { openPublisherPage(true); }
