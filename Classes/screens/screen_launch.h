// screen_launch: how the screens make one another and switch between them.
//
// Every screen is made by one fixed preamble (the framework's start-up, the caller's source
// position for diagnostics, the version check) and its own scene factory; the caller then pushes
// it or puts it in place of the running screen. Going "to" a screen pops back to it when it is
// on the scene stack (shown as it was, or rebuilt when asked) and otherwise replaces the running
// screen with a new one.
#pragma once

#include "KXPositionsOfPlist.h"
#include "KXScene.h"
#include "kx_scene_stack.h"

// The framework version the game was written against (checked at launch and by the preamble).
inline constexpr int kGameFrameworkMajor = 2;
inline constexpr int kGameFrameworkMinor = 168;

// The preamble: kx_init(), the caller's file and line recorded as the last scene change (null
// and 0 clear them), the version check.
void launchPreamble(const char* file, int line);
// The preamble, then the scene the factory builds (autoreleased).
KXScene* launchScreen(const char* file, int line, KXSceneCloneFunc factory);

// Pops to the screen called name when it is on the stack (a fresh copy when recreate), else
// replaces the running screen with a new one from the factory.
void goToScreen(const char* file, int line, const char* name, KXSceneCloneFunc factory,
                bool recreate = false);

// Covers the running screen with a new one from the factory.
void pushScreen(const char* file, int line, KXSceneCloneFunc factory);

// A page's scene factory: the sheets no longer used are unloaded, the page is made and wrapped
// in a scene-stack entry called name whose clone function is clone, registered as the stack's
// first entry when the stack is empty, and built (init). Autoreleased.
template <class Page>
KXScene* makeScreenScene(const char* name, KXSceneCloneFunc clone) {
    Page* page = new Page();
    glint::autoreleased(page);
    kx_plist_remove_unused_png1(page);
    KXScene* scene = KXScene::create(name, page, clone);
    kx_set_first_scene_stack_item(scene);
    scene->addChild(page);
    page->init();
    return scene;
}
