// kexovo adverts, server configuration and platform usage hooks: the entry points other parts
// of the framework call today.
//
// They are deliberately inert until the platform bridge is built: no advert network, no
// configuration server and no usage reporting exist yet, so each call returns at once (and the
// queries answer "no"). The bridge work replaces these bodies; the callers stay as they are.
#pragma once

// Advert set-up at start-up (runs the game's settings callback once, later).
void kx_init_ad();
// Posts the device and app facts to the configuration server (later).
void kx_manager_send();
// House promotion and periodic refresh when the app returns to the foreground (later).
void kx_show_my_multi_ad(int tryNetwork);
// The framework's foreground hook: kx_show_my_multi_ad(1).
void __doMyFGEvent();
// Whether the app runs from an expansion package; none exists on this platform.
bool kx_isApkUsingExtention();
// Usage report of a scene change; does nothing on this platform.
void kx_platform_log_scene_event(const char* sceneName);
// The advert opportunity at the start of every level (the argument is ignored).
void kx_show_ad_or_moreapps(int ignored);
// Shares a screenshot with a GBK text (null counts as empty).
void kx_share_screen_gbk(const char* text);
// Opens the publisher's page of more games.
void kx_show_moreapps();
