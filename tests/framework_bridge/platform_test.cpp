// The bridge's native entries and the calls the framework makes of the host.
#include <thread>

#include "bridge_fixture.h"
#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/user_default.h"

namespace {

// Tests calls in both directions between the game and its Java host: facts the game reads from the
// host, and native entries that call into the game. A typical test puts answers in host.strings,
// calls a bridge function, then compares the result with the text recorded in host.calls, the
// message boxes, the log or the director's state. Some state lives outside the test objects, such
// as the callback counter and the extension version, so the tests that change it set it back or
// start it from a known value.
class PlatformTest : public BridgeTest {};

// Nothing sets this back between tests, so a count means something only after the test has
// assigned 0 itself.
int g_callbackRuns = 0;
void countingCallback() { ++g_callbackRuns; }

// No answers are set for these facts, and the host then replies with the method's own name. A
// reader wired to the wrong method therefore fails on its value as well as on the recorded call:
// kx_platform_get_lang must give "getLanguage" and record "getLanguage()".
TEST_F(PlatformTest, EveryFactAsksItsOwnJavaMethod) {
    struct Fact {
        std::wstring (*read)();
        const char* method;
    } facts[] = {
        {kx_platform_get_app_id, "getAppID"},
        {kx_platform_get_device_id, "getDeviceID"},
        {kx_platform_get_app_version, "getAppVersionName"},
        {kx_platform_get_app_title, "getAppTitle"},
        {kx_platform_get_os_type, "getAndroidOSType"},
        {kx_platform_get_device_manufacturer, "getManufacturer"},
        {kx_platform_get_os_version, "getAndroidOSVersion"},
        {kx_platform_get_device_model, "getAndroidModelType"},
        {kx_platform_get_exe_file, "getExeFile"},
        {kx_platform_get_lang, "getLanguage"},
        {kx_platform_get_country, "getCountry"},
        {kx_platform_get_timezone_minute, "getTimezoneInMinute"},
        {kx_platform_get_localedate, "getLocaleDate"},
        {kx_platform_get_localetime, "getLocaleTime"},
        {kx_platform_get_localeweekday, "getLocaleWeekDay"},
    };
    for (const Fact& f : facts) {
        // Cleared in each round, so the one-element list below also proves that a reader makes
        // exactly one call and passes no arguments.
        host.calls.clear();
        EXPECT_EQ(f.read(), kx_utf8_to_wchar(f.method)) << f.method;
        EXPECT_EQ(host.calls, std::vector<std::string>{std::string(f.method) + "()"});
    }
    // Five bytes go in and three wide characters come out: e4 b8 ad becomes 4e2d, followed by the
    // blank and the A.
    host.strings["getAppTitle"] = "\xe4\xb8\xad A";  // UTF-8 arrives as wide text
    EXPECT_EQ(kx_platform_get_app_title(), L"\x4e2d A");
    // nullopt stands for a host that gives no string at all. The caller still gets an empty path,
    // and the file name has still been passed on.
    host.strings["getSDCardPath"] = std::nullopt;
    EXPECT_EQ(kx_platform_getSDCardPath("share.png"), "");
    EXPECT_EQ(host.calls.back(), "getSDCardPath(share.png)");
}

TEST_F(PlatformTest, WithoutAHostEveryCallAnswersNothing) {
    // With a host but no answer set, the first reader below would give "getAppID", so its empty
    // result comes from the missing host.
    kx_platform_set_host(nullptr);
    EXPECT_EQ(kx_platform_get_app_id(), L"");
    EXPECT_EQ(kx_platform_getSDCardPath("share.png"), "");
    EXPECT_FALSE(kx_osShowAnyAd());
    EXPECT_FALSE(kx_IsShowingAnyAd());
    __kx_platform_call_kxadmob_void("anything");
    EXPECT_FALSE(glint::Director::instance().isPaused());
}

TEST_F(PlatformTest, TheSettingsCallbackRunsOnceOnWhicheverEntryComesFirst) {
    struct Entry {
        const char* what;
        void (*call)();
    } entries[] = {
        {"init", [] { __kx_native_init(); }},
        {"getFlurryKey", [] { __kx_native_getFlurryKey(); }},
        {"getAdmobID", [] { __kx_native_getAdmobID(); }},
        {"getAdmobSign", [] { __kx_native_getAdmobSign(); }},
        {"nativeIsApkUsingExtention", [] { __kx_native_isApkUsingExtention(); }},
        {"nativeGetExtentionVersionCode", [] { __kx_native_getExtentionVersionCode(); }},
        {"advert set-up", [] { kx_init_ad(); }},
    };
    kx_set_settings_callback(countingCallback);
    for (const Entry& first : entries) {
        // Makes the next entry count as the first again. Without it the callback would run in the
        // first round only, and the later rounds would count 0.
        __kx_reset_settings_callback();
        g_callbackRuns = 0;
        first.call();
        EXPECT_EQ(g_callbackRuns, 1) << first.what;
        // Goes through all seven entries, the first one included. A count that stays at 1 shows
        // that they share one "already run" state and do not keep one each.
        for (const Entry& later : entries) later.call();
        EXPECT_EQ(g_callbackRuns, 1) << first.what;
    }
    // A callback registered late runs at the next entry.
    kx_set_settings_callback(nullptr);
    // Starts again with nothing registered. The entry below must not use up the single run, or the
    // callback set after it would not be called.
    __kx_reset_settings_callback();
    __kx_native_getAdmobID();
    kx_set_settings_callback(countingCallback);
    g_callbackRuns = 0;
    __kx_native_getAdmobID();
    EXPECT_EQ(g_callbackRuns, 1);
}

TEST_F(PlatformTest, NeverRateWritesAndFlushesTheFlagOnce) {
    // The app ID is part of the flag's key: "rate_never" followed by "org.orvanta.burst".
    host.strings["getAppID"] = "org.orvanta.burst";
    glint::UserDefault& store = glint::UserDefault::shared();
    __kx_native_neverRate();
    EXPECT_TRUE(store.getBool("rate_neverorg.orvanta.burst"));
    EXPECT_EQ(store.pendingCount(), 0u);
    // A second call neither writes nor flushes: the other change stays pending.
    store.setInt("other", 1);
    __kx_native_neverRate();
    // The one pending change is "other". A flush would have brought the count to 0.
    EXPECT_EQ(store.pendingCount(), 1u);
    // The flag is then read through a new shared() call, and store is not used past this point.
    glint::UserDefault::closeShared();
    EXPECT_TRUE(glint::UserDefault::shared().getBool(kx_rate_never_key()));
}

TEST_F(PlatformTest, AdmobSignAsksForTheIdentifiersWhileOneIsMissing) {
    EXPECT_EQ(__kx_native_getAdmobSign(), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"call kx_set_android_admob() first|"
                                                "call kx_set_android_admob() first"});
    __kx_set_admob_identifiers("unit", "companion");
    EXPECT_EQ(__kx_native_getAdmobSign(), "companion");
    EXPECT_EQ(__kx_native_getAdmobID(), "unit");
    // Still the one box from the first call: with both identifiers set, asking shows nothing more.
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(PlatformTest, AdmobIdentifiersAreDecodedOrEndTheGame) {
    const std::string unit = "ca-app-pub-0000000000000000/0000000000";
    const std::string companion = "companion-0123456789";
    // The setter takes encoded text, while the getters below return it decoded.
    kx_set_android_admob(kxBase64Encode(unit.data(), int(unit.size())).c_str(),
                         kxBase64Encode(companion.data(), int(companion.size())).c_str());
    EXPECT_EQ(kx_get_admob_id(), unit);
    EXPECT_EQ(kx_get_admob_sign(), companion);
    EXPECT_TRUE(boxes().empty());

    // Text that does not survive decoding and encoding again: the message names which one.
    kx_set_android_admob(kxBase64Encode(unit.data(), int(unit.size())).c_str(), "not base64!");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Orvanta Burst must close|"), std::string::npos) << boxes()[0];
    EXPECT_NE(boxes()[0].find("in the setting admob_sign is not valid"), std::string::npos)
        << boxes()[0];
    // The refused text has not replaced the companion identifier set by the first call.
    EXPECT_EQ(kx_get_admob_sign(), companion);
    glint::HeadlessRunner runner;
    // The end of the game is checked only after a frame has run.
    runner.runFrame();
    EXPECT_TRUE(glint::Director::instance().hasEnded());
}

TEST_F(PlatformTest, PauseAndResumeComeFromAnyThread) {
    // Joining before the check means the entry has returned, so there is no race with the test
    // thread. No frame runs in between: the pause must already be in effect.
    std::thread([] { __kx_native_pauseGame(); }).join();
    EXPECT_TRUE(glint::Director::instance().isPaused());
    std::thread([] { __kx_native_resumeGame(); }).join();
    EXPECT_FALSE(glint::Director::instance().isPaused());
}

TEST_F(PlatformTest, ExtensionVersion) {
    EXPECT_EQ(__kx_native_isApkUsingExtention(), 0);
    kx_set_apk_extention_version(7);
    EXPECT_EQ(__kx_native_isApkUsingExtention(), 1);
    EXPECT_EQ(__kx_native_getExtentionVersionCode(), 7);
    EXPECT_TRUE(kx_isApkUsingExtention());
    // The version outlives this test, and the first check above expects 0, so it is put back.
    kx_set_apk_extention_version(0);
}

TEST_F(PlatformTest, OnlyWebLinksPass) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://Example.org", true},
        {"http://127.0.0.1:8080/config", true},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(kx_url_is_web(c.url), c.web) << c.url;
    // The first argument is a label that opens the log line, so a refusal can be traced to its
    // caller.
    EXPECT_FALSE(kx_url_check("the test", "file:///x"));
    EXPECT_TRUE(logged("the test: a link that is not http or https was refused"));
}

}  // namespace
