// Inert until the platform bridge fills them in (see kx_ad.h).
#include "kx_ad.h"

void kx_init_ad() {}

void kx_manager_send() {}

void kx_show_my_multi_ad(int) {}

void __doMyFGEvent() { kx_show_my_multi_ad(1); }

bool kx_isApkUsingExtention() { return false; }

void kx_platform_log_scene_event(const char*) {}

void kx_show_ad_or_moreapps(int) {}

void kx_share_screen_gbk(const char*) {}

void kx_show_moreapps() {}
