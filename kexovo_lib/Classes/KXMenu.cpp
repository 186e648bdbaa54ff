#include "KXMenu.h"

#include <cstdio>

#include "glint/ref.h"

namespace {

// Held weakly: a scene that is gone can never be the newest one again, so its address is only
// compared, never followed.
glint::Scene* g_newestScene = nullptr;
int g_touchCounter = 9;

}  // namespace

void kx_setNewestSceneForMenu(glint::Scene* scene) { g_newestScene = scene; }

glint::Scene* kx_getNewestSceneForMenu() { return g_newestScene; }

const char* kx_get_touch_counter(glint::Touch*) {
    static char text[16];
    if (++g_touchCounter >= 100) g_touchCounter = 10;
    std::snprintf(text, sizeof text, "%d", g_touchCounter);
    return text;
}
