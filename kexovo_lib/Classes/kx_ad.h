// kexovo adverts and server configuration: the configuration post, when an advert, a rating
// request or a house promotion is asked for, and which.
//
// Depends on: the platform bridge (kx_platform.h: the host shows adverts, dialogs and pages),
// the rules (kx_ad_config.h), form posts and KXHttpManager (kx_http.h), the share texts
// (kx_share.h), the clock and the generator.
//
// The configuration server's address is the setting config_url; with none, nothing is posted
// anywhere. Timers are kx_now() microseconds: lastAdTime (0 at start), the first advert
// opportunity of the process, the last refresh of the configuration.
//
// Main thread only.
#pragma once

#include "kx_ad_config.h"
#include "kx_http.h"
#include "kx_platform.h"

// ---------------------------------------------------------------------------------------------
// Set-up and the configuration post

// Advert set-up at start-up: runs the game's settings callback once.
void kx_init_ad();
void __kx_init_ad();
// Posts the facts form (app, device, system and locale facts, kx_major 2, kx_minor 168) to the
// configuration server; KXHttpManager applies the answer. Nothing when no address is set.
void kx_manager_send();
// The facts form kx_manager_send posts (GBK values).
KXHttpFields kx_manager_fields();

// ---------------------------------------------------------------------------------------------
// Opportunities

// The advert opportunity at the start of every level (the argument is not used): nothing during
// the quiet period after the first call, then a rating request once (while rate_count > 0 and
// the player did not choose never), else a network advert at most every sec_between_ad seconds,
// with a house promotion when none showed (or always, with promote_always_with_ad).
void kx_show_ad_or_moreapps(int ignored);
// House promotion and refresh of the configuration (every 300 s while there is no promotion,
// every 21,600 s while there are); with tryNetwork a network advert is tried first.
void __kx_show_my_multi_ad(bool tryNetwork);
void kx_show_my_multi_ad(int tryNetwork);
// The framework's foreground hook: kx_show_my_multi_ad(1).
void __doMyFGEvent();

// True when now is more than sec_between_ad seconds away from lastAdTime, either way.
bool kx_isCanShowPromote();
// Asks the host to show a house promotion, when kx_isCanShowPromote() and the link is http(s).
void kx_platform_confirm_ad(const char* title, const char* text, const char* url,
                            const char* yesButton, const char* noButton);

// ---------------------------------------------------------------------------------------------
// Network adverts (the host decides which network; an advert on screen pauses the director,
// the host's resumeGame resumes it)

// kx_osShowAnyAd(); the time is not used.
bool __kx_show_ad(double time);
bool kx_osShowAnyAd();
bool kx_cb_show_chartboost();
bool kx_cb_show_admob();
bool kx_IsShowingAnyAd();

// ---------------------------------------------------------------------------------------------
// Identifiers and inert queries

// Decodes the two identifiers (shifted Base64 text, kxBase64Decode) for the host. A text that
// does not come back unchanged from decoding and encoding again is a fatal configuration error
// (message naming which one, then the director ends); nothing is kept then.
void kx_set_android_admob(const char* id, const char* sign);
// Whether the app runs from an expansion package (kx_get_apk_extention_version() != 0).
bool kx_isApkUsingExtention();
// Usage report of a scene change; does nothing on this platform.
void kx_platform_log_scene_event(const char* sceneName);

// Returns timers, promotions and rules in memory to the state of a fresh process (tests).
void __kx_ad_reset();
