// kexovo platform bridge: what the framework asks of the host application, and the entries
// through which the host calls the framework.
//
// Depends on: the director (pause, resume), the user-default store (the never-rate flag), the
// host settings (kx_settings.h), text conversion.
//
// The host is one object per process: on Android the Java object of class KXAdmob, reached
// through JNI (hosts/android); on the desktop the desktop bridge (hosts/desktop). The framework
// names every call by its Java method (kx_java::...) and its argument count; the host answers.
// With no host installed every call answers the empty text or false and does nothing, as a
// build without a Java side does.
//
// Threads: the framework calls the host on the engine's thread. The host calls the __kx_native_
// entries from any thread (Android's UI thread): they touch only the director's pause flag, the
// user-default store, the settings and the identifiers, all of which are safe from there.
//
// Links: only http and https addresses leave the framework for the host to open
// (kx_url_is_web); anything else is refused and logged.
//
// Index: host | Java methods | calls | platform facts | settings callback | identifiers |
//        natives | links | inert entries
#pragma once

#include <span>
#include <string>

// ---------------------------------------------------------------------------------------------
// Host

// What the host application answers.
class KXPlatformHost {
  public:
    virtual ~KXPlatformHost() = default;
    // A method of no argument (arg null) or one String argument that returns a String; false
    // when it answered null (utf8 is then empty).
    virtual bool callString(const char* method, const char* arg, std::string* utf8) = 0;
    // A method of String arguments (a null element passes null) that returns nothing.
    virtual void callVoid(const char* method, std::span<const char* const> args) = 0;
    // A method of no argument that returns a boolean.
    virtual bool callBoolean(const char* method) = 0;
};

// Installs the host (not owned; null removes it).
void kx_platform_set_host(KXPlatformHost* host);
KXPlatformHost* kx_platform_get_host();

// ---------------------------------------------------------------------------------------------
// Java methods of KXAdmob that the framework calls

namespace kx_java {
// ()Ljava/lang/String;
inline constexpr const char* kGetAppID = "getAppID";
inline constexpr const char* kGetDeviceID = "getDeviceID";
inline constexpr const char* kGetAppVersionName = "getAppVersionName";
inline constexpr const char* kGetAppTitle = "getAppTitle";
inline constexpr const char* kGetAndroidOSType = "getAndroidOSType";
inline constexpr const char* kGetManufacturer = "getManufacturer";
inline constexpr const char* kGetAndroidOSVersion = "getAndroidOSVersion";
inline constexpr const char* kGetAndroidModelType = "getAndroidModelType";
inline constexpr const char* kGetExeFile = "getExeFile";
inline constexpr const char* kGetLanguage = "getLanguage";
inline constexpr const char* kGetCountry = "getCountry";
inline constexpr const char* kGetTimezoneInMinute = "getTimezoneInMinute";
inline constexpr const char* kGetLocaleDate = "getLocaleDate";
inline constexpr const char* kGetLocaleTime = "getLocaleTime";
inline constexpr const char* kGetLocaleWeekDay = "getLocaleWeekDay";
// (Ljava/lang/String;)Ljava/lang/String;
inline constexpr const char* kGetSDCardPath = "getSDCardPath";
// (five Strings)V: title, text, url, yes button, no button
inline constexpr const char* kShowAd = "showAd";
// (Ljava/lang/String;Ljava/lang/String;)V: title, link
inline constexpr const char* kShowRate = "showRate";
// (three Strings)V: subject, message, picture path (null without a picture)
inline constexpr const char* kDoShare = "doShare";
// (Ljava/lang/String;)V
inline constexpr const char* kGotoMoreApps = "gotoMoreApps";
// ()Z
inline constexpr const char* kShowChartboostAdReal = "showChartboostAdReal";
inline constexpr const char* kShowAdmobAdReal = "showAdmobAdReal";
inline constexpr const char* kShowAnyAdReal = "ShowAnyAdReal";
inline constexpr const char* kIsShowingChartboost = "IsShowingChartboost";
inline constexpr const char* kIsShowingAdmob = "IsShowingAdmob";
}  // namespace kx_java

// ---------------------------------------------------------------------------------------------
// Calls

// The named ()Ljava/lang/String; method's answer as a wide string (empty for null).
std::wstring __kx_platform_call_kxadmob_string(const char* name);
// The named ()V method.
void __kx_platform_call_kxadmob_void(const char* name);
// The named ()Z method; false without a host.
bool __kx_platform_call_kxadmob_boolean(const char* name);
// The named method of String arguments returning nothing.
void __kx_platform_call_kxadmob_strings(const char* name, std::span<const char* const> args);

// ---------------------------------------------------------------------------------------------
// Platform facts (the facts form of the configuration post)

std::wstring kx_platform_get_app_id();
std::wstring kx_platform_get_device_id();
std::wstring kx_platform_get_app_version();
std::wstring kx_platform_get_app_title();
std::wstring kx_platform_get_os_type();
std::wstring kx_platform_get_device_manufacturer();
std::wstring kx_platform_get_os_version();
std::wstring kx_platform_get_device_model();
std::wstring kx_platform_get_exe_file();
std::wstring kx_platform_get_lang();
std::wstring kx_platform_get_country();
std::wstring kx_platform_get_timezone_minute();
std::wstring kx_platform_get_localedate();
std::wstring kx_platform_get_localetime();
std::wstring kx_platform_get_localeweekday();
// The full path (UTF-8) under which a file of that name can be written for sharing; empty when
// the host has none.
std::string kx_platform_getSDCardPath(const char* name);

// ---------------------------------------------------------------------------------------------
// Settings callback

// The game's settings callback (kx_callback): it hands the framework the share texts and the
// advertising identifiers. Hosts register it before anything can need it.
typedef void (*KXSettingsCallback)();
void kx_set_settings_callback(KXSettingsCallback callback);
// Runs the registered callback, once per process (whichever entry needs it first).
void call_kx_callback();
// Lets the callback run again (tests).
void __kx_reset_settings_callback();

// ---------------------------------------------------------------------------------------------
// Identifiers

// The advert unit identifier and its companion (bytes as decoded; kx_set_android_admob fills
// them).
void __kx_set_admob_identifiers(const std::string& id, const std::string& sign);
std::string kx_get_admob_id();
std::string kx_get_admob_sign();
// The expansion-package version the application runs from (0: none, the only case here).
void kx_set_apk_extention_version(int version);
int kx_get_apk_extention_version();
// The user-default key of the never-rate flag: "rate_never" + the application id (UTF-8).
std::string kx_rate_never_key();

// ---------------------------------------------------------------------------------------------
// Natives: what the host calls (KXAdmob's native methods)

// The host is in place (after storing its object): runs the settings callback once.
void __kx_native_init();
void __kx_native_pauseGame();
void __kx_native_resumeGame();
// The player never wants to be asked to rate: sets and flushes the flag, once.
void __kx_native_neverRate();
// Each of these runs the settings callback once first.
std::string __kx_native_getFlurryKey();
std::string __kx_native_getAdmobID();
// Shows "call kx_set_android_admob() first" while either identifier is empty.
std::string __kx_native_getAdmobSign();
int __kx_native_isApkUsingExtention();
int __kx_native_getExtentionVersionCode();

// ---------------------------------------------------------------------------------------------
// Links

// True for an absolute http or https address (scheme in any case, a host part, no white space
// or control characters).
bool kx_url_is_web(const std::string& url);
// kx_url_is_web, logging "<what>: a link that is not http or https was refused" when false.
bool kx_url_check(const char* what, const std::string& url);

// ---------------------------------------------------------------------------------------------
// Inert entries: other platforms' settings and usage reports do nothing here

void kx_set_iphone_admob(const char* id, const char* sign);
void kx_set_collect_run_data_android(const char* id);
void kx_set_collect_run_data_iphone(const char* id);
void kx_platform_log_run_data_event(const char* text);
