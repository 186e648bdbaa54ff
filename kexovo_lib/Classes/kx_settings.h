// kexovo host settings: the values no build carries in its code. The game's store link, the
// advertising identifiers, the analytics key, the configuration server's address, the
// publisher table and the network time-outs belong to whoever ships the game.
//
// Sources, a later one winning over an earlier one for each key:
//   1. "settings.ini" on the search paths (a file shipped with the application's assets),
//   2. "settings.ini" in the data folder (the writable directory),
//   3. the environment: ORVANTA_<KEY> with the key in upper case (ORVANTA_CONFIG_URL),
//   4. kx_setting_set (hosts and tests).
// The file holds "key = value" lines; blank lines and lines starting with '#' or ';' are
// skipped, key and value are trimmed, and a repeated key keeps its last value. A line without
// '=' is reported (its number, never its text) and skipped.
//
// Values are never logged: some of them are secrets. With no value a feature stays off (no
// configuration address: nothing is posted anywhere; no publisher table: "Invalid App ID").
//
// Thread-safe: the host's bridge reads settings from its own thread.
#pragma once

#include <string>

// ---------------------------------------------------------------------------------------------
// Keys

// The game's store page: the share message and the rating dialog.
inline constexpr const char* kKXSettingStoreLink = "store_link";
// The Android advertising identifiers, as shifted Base64 text (kx_set_android_admob decodes it).
inline constexpr const char* kKXSettingAdmobId = "admob_id";
inline constexpr const char* kKXSettingAdmobSign = "admob_sign";
// The same pair for the other mobile platform (accepted and unused on this one).
inline constexpr const char* kKXSettingIphoneAdmobId = "iphone_admob_id";
inline constexpr const char* kKXSettingIphoneAdmobSign = "iphone_admob_sign";
// The analytics key the Java side asks for.
inline constexpr const char* kKXSettingAnalyticsKey = "analytics_key";
// The configuration server's address (http or https).
inline constexpr const char* kKXSettingConfigUrl = "config_url";
// Time-outs of the configuration post in milliseconds: connecting, and the whole transfer.
inline constexpr const char* kKXSettingConnectTimeoutMs = "http_connect_timeout_ms";
inline constexpr const char* kKXSettingTimeoutMs = "http_timeout_ms";
// The publisher table: rows "fragment more-apps-page privacy-page" separated by ';'.
inline constexpr const char* kKXSettingPublishers = "publishers";
// "from to": an application id that the publisher lookup reads as another one.
inline constexpr const char* kKXSettingPublisherAlias = "publisher_alias";
// The application id where the platform has none of its own (the desktop).
inline constexpr const char* kKXSettingAppId = "app_id";

// The settings file's name, on the search paths and in the data folder.
inline constexpr const char* kKXSettingsFile = "settings.ini";

// ---------------------------------------------------------------------------------------------
// Reading

// The value of key, or the empty text when no source sets it. Loads the sources on first use.
std::string kx_setting(const char* key);
// The value as a decimal int within [min, max]; def when unset or not a number in range.
int kx_setting_int(const char* key, int def, int min, int max);

// ---------------------------------------------------------------------------------------------
// Changing

// Sets a value that wins over every source (an empty value unsets nothing: it is a value).
void kx_setting_set(const char* key, const std::string& value);
// Forgets everything, kx_setting_set values included; the next reading loads the sources again.
void kx_settings_reload();
