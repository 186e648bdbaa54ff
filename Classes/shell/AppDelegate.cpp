/*
 * Brings the game up at launch and quiets or wakes it as the host moves it to the background and
 * back. Launch runs in a fixed order: view and layout, sprite sheets, framework, saved sound
 * setting, and then the first scene. The background and foreground hooks mirror each other for
 * frames and music, and both end by passing the event on to the framework.
 */
#include "AppDelegate.h"

#include "board/hNode.h"
#include "game_view.h"
#include "kexovo.h"
#include "record/PageData.h"
#include "screens/PageFirst.h"
#include "screens/screen_launch.h"
#include "screens/screen_parts.h"

#include "glint/audio.h"
#include "glint/director.h"
#include "glint/texture_cache.h"
#include "glint/view.h"

AppDelegate::~AppDelegate() {
    glint::AudioEngine::shared().stopAllEffects();
    glint::AudioEngine::shared().shutdown();
}

void AppDelegate::prefetchFirstScreen() { glint::TextureCache::shared().prefetch("map4.png"); }

bool AppDelegate::didFinishLaunching() {
    glint::Director& director = glint::Director::instance();
    // The layout limits set here must stand before kx_init() runs.
    setUpGameView(director.view());
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    kx_reg_plist("%d.plist", 1, 4);
    kx_reg_plist("map%d.plist", 1, 4);
    kx_init();
    g_last_scene_created_file = nullptr;
    g_last_scene_created_fileline = 0;
    kx_show_version(kGameFrameworkMajor, kGameFrameworkMinor);
    // Effects follow the player's saved setting from the first one on.
    hNode::s_soundOn = PageData::shareData()->sound != 0;
    director.runWithScene(kx_get_launch_scene(&PageFirst::kx_clone));
    kx_srand_now();
    return true;
}

void AppDelegate::didEnterBackground() {
    glint::AudioEngine& audio = glint::AudioEngine::shared();
    glint::Director::instance().stopAnimation();
    audio.stopAllEffects();
    if (audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
    __doMyBGEvent();
}

void AppDelegate::willEnterForeground() {
    glint::Director::instance().startAnimation();
    glint::AudioEngine::shared().resumeBackgroundMusic();
    __doMyFGEvent();
}
