// kexovo buttons: KXMenu, a menu holding one sprite item, and the guard that keeps buttons of
// an outgoing scene quiet.
#pragma once

#include "glint/scene.h"

// ---------------------------------------------------------------------------------------------
// Newest-scene guard

// Records the scene whose buttons may fire; the scene stack calls it after every change.
void kx_setNewestSceneForMenu(glint::Scene* scene);
// The recorded scene, or null before the first change.
glint::Scene* kx_getNewestSceneForMenu();

// ---------------------------------------------------------------------------------------------
// Touch counter

// Advances the counter (10 ... 99, then 10 again) and returns it as text (a static buffer).
const char* kx_get_touch_counter(glint::Touch* touch);
