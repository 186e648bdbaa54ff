/*
 * Makes screens through one shared preamble, then pops to, replaces or pushes them; when the
 * factory's scene comes back null, the running screen stays.
 */
#include "screen_launch.h"

#include "kexovo.h"

void launchPreamble(const char* file, int line) {
    kx_init();
    g_last_scene_created_file = file;
    // A line without a file is dropped, so (null, 57) records 0.
    g_last_scene_created_fileline = file ? line : 0;
    kx_show_version(kGameFrameworkMajor, kGameFrameworkMinor);
}

KXScene* launchScreen(const char* file, int line, KXSceneCloneFunc factory) {
    launchPreamble(file, line);
    return kx_get_launch_scene(factory);
}

void goToScreen(const char* file, int line, const char* name, KXSceneCloneFunc factory,
                bool recreate) {
    // On this path the factory is not used and launchPreamble is not called here.
    if (__kx_can_pop_to(name)) {
        __kx_pop_to(file, line, name, recreate, nullptr, SLIDE_NORMAL, 0.f, 0.f);
        return;
    }
    if (KXScene* scene = launchScreen(file, line, factory)) kx_replace_scene_from_normal(scene);
}

void pushScreen(const char* file, int line, KXSceneCloneFunc factory) {
    if (KXScene* scene = launchScreen(file, line, factory)) kx_push_scene_from_normal(scene);
}
