/*
 * Routes calls by name from the game to an installed host object, and serves the native entries
 * from state kept here. Without a host, text calls give an empty result, boolean calls false, and
 * void calls do nothing. The native queries first run the settings callback, so that what it
 * stores is there when they read it. The host and the version are atomics, while the callback and
 * the identifiers each have a mutex. The link checks at the end use none of this state.
 */
#include "kx_platform.h"

#include <atomic>
#include <mutex>

#include "glint/director.h"
#include "glint/user_default.h"
#include "kx_log.h"
#include "kx_settings.h"
#include "kx_text.h"

namespace {

// Not owned: nothing here deletes the host, so it must outlive the calls made through it. Callers
// load the pointer once into a local, so the null check and the call see the same host even if
// another thread replaces it.
std::atomic<KXPlatformHost*> g_host{nullptr};

// Guards the callback and its ran flag together, so two threads cannot both find the flag down and
// run the callback twice.
std::mutex g_callbackMutex;
KXSettingsCallback g_callback = nullptr;
bool g_callbackRan = false;

// Guards the id and the sign as a pair; the version stands alone and needs no lock.
std::mutex g_idMutex;
std::string g_admobId;
std::string g_admobSign;
std::atomic<int> g_extentionVersion{0};

std::string callString(const char* name, const char* arg) {
    std::string utf8;
    if (KXPlatformHost* host = g_host.load()) host->callString(name, arg, &utf8);
    return utf8;
}

// Asks the host anew on each call, with a null argument; nothing is cached here. The host answers
// in UTF-8, and callers get wide text.
std::wstring fact(const char* name) { return kx_utf8_to_wchar(callString(name, nullptr)); }

}  // namespace

void kx_platform_set_host(KXPlatformHost* host) { g_host.store(host); }

KXPlatformHost* kx_platform_get_host() { return g_host.load(); }

// ---------------------------------------------------------------------------------------------
// Calls

std::wstring __kx_platform_call_kxadmob_string(const char* name) { return fact(name); }

void __kx_platform_call_kxadmob_void(const char* name) {
    __kx_platform_call_kxadmob_strings(name, {});
}

bool __kx_platform_call_kxadmob_boolean(const char* name) {
    KXPlatformHost* host = g_host.load();
    return host && host->callBoolean(name);
}

void __kx_platform_call_kxadmob_strings(const char* name, std::span<const char* const> args) {
    if (KXPlatformHost* host = g_host.load()) host->callVoid(name, args);
}

// ---------------------------------------------------------------------------------------------
// Platform facts

std::wstring kx_platform_get_app_id() { return fact(kx_java::kGetAppID); }
std::wstring kx_platform_get_device_id() { return fact(kx_java::kGetDeviceID); }
std::wstring kx_platform_get_app_version() { return fact(kx_java::kGetAppVersionName); }
std::wstring kx_platform_get_app_title() { return fact(kx_java::kGetAppTitle); }
std::wstring kx_platform_get_os_type() { return fact(kx_java::kGetAndroidOSType); }
std::wstring kx_platform_get_device_manufacturer() { return fact(kx_java::kGetManufacturer); }
std::wstring kx_platform_get_os_version() { return fact(kx_java::kGetAndroidOSVersion); }
std::wstring kx_platform_get_device_model() { return fact(kx_java::kGetAndroidModelType); }
std::wstring kx_platform_get_exe_file() { return fact(kx_java::kGetExeFile); }
std::wstring kx_platform_get_lang() { return fact(kx_java::kGetLanguage); }
std::wstring kx_platform_get_country() { return fact(kx_java::kGetCountry); }
std::wstring kx_platform_get_timezone_minute() { return fact(kx_java::kGetTimezoneInMinute); }
std::wstring kx_platform_get_localedate() { return fact(kx_java::kGetLocaleDate); }
std::wstring kx_platform_get_localetime() { return fact(kx_java::kGetLocaleTime); }
std::wstring kx_platform_get_localeweekday() { return fact(kx_java::kGetLocaleWeekDay); }

std::string kx_platform_getSDCardPath(const char* name) {
    // A null name reaches the host as the empty text, unlike the facts above, which pass a null
    // argument.
    return callString(kx_java::kGetSDCardPath, name ? name : "");
}

// ---------------------------------------------------------------------------------------------
// Settings callback

void kx_set_settings_callback(KXSettingsCallback callback) {
    std::lock_guard<std::mutex> lock(g_callbackMutex);
    // Does not lower the ran flag: a callback set after another one has run stays idle until
    // __kx_reset_settings_callback().
    g_callback = callback;
}

void call_kx_callback() {
    KXSettingsCallback callback;
    {
        std::lock_guard<std::mutex> lock(g_callbackMutex);
        // With no callback set the flag stays down, so an early query does not use up the single
        // run and a callback set later still gets it.
        if (g_callbackRan || !g_callback) return;
        // Raised before the call, so a callback that itself reaches a native query returns from
        // here at once instead of recursing.
        g_callbackRan = true;
        callback = g_callback;
    }
    // Runs with the lock released. The mutex is not recursive, so a callback that called
    // kx_set_settings_callback() or a native query under it would deadlock.
    callback();
}

void __kx_reset_settings_callback() {
    std::lock_guard<std::mutex> lock(g_callbackMutex);
    g_callbackRan = false;
}

// ---------------------------------------------------------------------------------------------
// Identifiers

void __kx_set_admob_identifiers(const std::string& id, const std::string& sign) {
    std::lock_guard<std::mutex> lock(g_idMutex);
    g_admobId = id;
    g_admobSign = sign;
}

std::string kx_get_admob_id() {
    std::lock_guard<std::mutex> lock(g_idMutex);
    return g_admobId;
}

std::string kx_get_admob_sign() {
    std::lock_guard<std::mutex> lock(g_idMutex);
    return g_admobSign;
}

void kx_set_apk_extention_version(int version) { g_extentionVersion.store(version); }

int kx_get_apk_extention_version() { return g_extentionVersion.load(); }

std::string kx_rate_never_key() {
    // One key per app: the id "demo" gives "rate_neverdemo". Without a host the id is empty and
    // the key is plain "rate_never".
    return "rate_never" + kx_wchar_to_utf8(kx_platform_get_app_id());
}

// ---------------------------------------------------------------------------------------------
// Natives

void __kx_native_init() { call_kx_callback(); }

void __kx_native_pauseGame() { glint::Director::instance().pause(); }

void __kx_native_resumeGame() { glint::Director::instance().resume(); }

void __kx_native_neverRate() {
    glint::UserDefault& store = glint::UserDefault::shared();
    const std::string key = kx_rate_never_key();
    // Once the choice is stored, further calls write and flush nothing.
    if (store.getBool(key, false)) return;
    store.setBool(key, true);
    store.flush();
}

std::string __kx_native_getFlurryKey() {
    call_kx_callback();
    return kx_setting(kKXSettingAnalyticsKey);
}

std::string __kx_native_getAdmobID() {
    call_kx_callback();
    return kx_get_admob_id();
}

std::string __kx_native_getAdmobSign() {
    // Must come before the lock: a callback that stores the identifiers takes the same mutex in
    // __kx_set_admob_identifiers().
    call_kx_callback();
    std::lock_guard<std::mutex> lock(g_idMutex);
    // The message appears if either half of the pair is missing, but the sign is returned as it
    // is, possibly empty.
    if (g_admobId.empty() || g_admobSign.empty()) kx_msg_utf8("call kx_set_android_admob() first");
    return g_admobSign;
}

int __kx_native_isApkUsingExtention() {
    call_kx_callback();
    // Any version other than 0, a negative one included, counts as using the extension.
    return kx_get_apk_extention_version() != 0 ? 1 : 0;
}

int __kx_native_getExtentionVersionCode() {
    call_kx_callback();
    return kx_get_apk_extention_version();
}

// ---------------------------------------------------------------------------------------------
// Links

bool kx_url_is_web(const std::string& url) {
    // The lower-cased copy serves only the scheme test, which makes it case-insensitive; the
    // checks below read the link itself.
    const std::string lower = kx_stringToLower(url);
    size_t host = 0;
    if (lower.rfind("http://", 0) == 0) host = 7;
    if (lower.rfind("https://", 0) == 0) host = 8;
    if (host == 0 || host >= url.size() || url[host] == '/') return false;
    // Unsigned, because with a signed char the bytes from 0x80 up would be negative, compare below
    // the space and be refused. As written, spaces, control characters and 0x7F fail, and UTF-8
    // bytes pass.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool kx_url_check(const char* what, const std::string& url) {
    if (kx_url_is_web(url)) return true;
    // Logs the caller's label, not the refused link.
    __KXLOG(__FILE__, __LINE__)("%s: a link that is not http or https was refused", what);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Inert entries

void kx_set_iphone_admob(const char*, const char*) {}
void kx_set_collect_run_data_android(const char*) {}
void kx_set_collect_run_data_iphone(const char*) {}
void kx_platform_log_run_data_event(const char*) {}
